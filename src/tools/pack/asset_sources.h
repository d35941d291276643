#pragma once

#include "engine/assets/bundle_file.h"

#include <map>

namespace qel {

/// A source file that has passed its type's checks.
struct AssetSource {
    std::string File;     ///< Where it lies, for messages.
    BundleRecord Record;  ///< Its references have their paths, in lower case, but no bundles.
    std::string Bytes;
    bool IsOfBase = false;  ///< The first folder has its path, whether or not a later one overrides it.
};

/// By their path in lower case.
using AssetSources = std::map<std::string, AssetSource>;

/// Imports the files below the folders, of which later ones override earlier ones, and checks every
/// reference. Names that begin with a dot are passed over. Throws a Failure with the file and the reason.
AssetSources ImportAssets(const std::vector<std::string>& folders);

}  // namespace qel
