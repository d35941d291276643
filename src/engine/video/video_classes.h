#pragma once

namespace qel {

class Classes;

/// Video clips, with their asset type, and the player.
void DeclareVideoClasses(Classes& classes);

}  // namespace qel
