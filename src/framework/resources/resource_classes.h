#pragma once

namespace qel {

class Classes;

/// The loaders, and the members of ResManager, ResCache and SceneUtils that load from bundles.
void DeclareResourceClasses(Classes& classes);

}  // namespace qel
