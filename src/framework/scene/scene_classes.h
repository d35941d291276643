#pragma once

namespace qel {

class Classes;

/// The scene components that games build their characters and effects from: animation players, spring bones,
/// particle controllers and the components that forward events to Lua.
void DeclareSceneClasses(Classes& classes);

}  // namespace qel
