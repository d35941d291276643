#pragma once

namespace qel {

class Classes;

/// Sprite animation, spring bones, particle controllers and the components that call Lua.
void DeclareSceneEffectClasses(Classes& classes);

}  // namespace qel
