#pragma once

namespace qel {

class Classes;

/// Bundles, and the asset types that need nothing above this folder.
void DeclareAssetClasses(Classes& classes);

}  // namespace qel
