#pragma once

#include "framework/resources/bundle_name.h"
#include "tools/pack/asset_sources.h"

namespace qel {

struct PackedBundle {
    std::string Bytes;
    bool IsLazy = false;
};

/// Sorts the sources into bundles, and gives those by name: among them the built-in one, and the dependency
/// manifest under `manifestName`. Throws a Failure with the file and the reason.
std::map<std::string, PackedBundle> MakeBundles(AssetSources sources, const BundleDirectories& directories,
                                                const std::vector<std::string>& lazyPatterns,
                                                const std::string& manifestName);

}  // namespace qel
