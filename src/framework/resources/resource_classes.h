#pragma once

namespace qel {

class Classes;

/// The loaders, and the members of ResManager, ResCache and SceneUtils that load from bundles.
void DeclareResourceClasses(Classes& classes);

/// Its part on shaders, atlases, captures and the attach calls for graphics.
void DeclareGraphicsResourceClasses(Classes& classes);

}  // namespace qel
