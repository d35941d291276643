#pragma once

namespace qel {

class Classes;

/// Clips, with their asset type; sources and the listener.
void DeclareSoundClasses(Classes& classes);

}  // namespace qel
