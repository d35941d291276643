#pragma once

namespace qel {

class Classes;

/// The virtual-camera brain, virtual cameras, lens settings and blends.
void DeclareCameraClasses(Classes& classes);

}  // namespace qel
