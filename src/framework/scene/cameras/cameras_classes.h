#pragma once

namespace qel {

class Classes;

/// The battle cameras and the kill-cam.
void DeclareSceneCameraClasses(Classes& classes);

}  // namespace qel
