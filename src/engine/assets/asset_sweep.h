#pragma once

#include "engine/assets/asset_entry.h"

namespace qel {

/// Of all the built entries, those that cannot be reached from a request, nor from the stored fields of an
/// object that is no asset.
std::vector<AssetEntry::Pointer> FindUnused(std::vector<AssetEntry::Pointer> built);

}  // namespace qel
