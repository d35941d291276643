#pragma once

namespace qel {

class Classes;

/// Clips, the two animation players and their controllers, and their place in the frame.
void DeclareAnimationClasses(Classes& classes);

}  // namespace qel
