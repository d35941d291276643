/*
 * Derives a bundle name from path segments alone, without touching the disk.
 */
#include "framework/resources/bundle_name.h"

#include "engine/assets/asset_path.h"
#include "engine/base/text.h"
#include "framework/core/qel_def.h"

namespace qel {

std::string BundleNameOf(std::string_view path, const BundleDirectories& directories) {
    const std::string_view directory = AssetPath::Directory(path), parent = AssetPath::Directory(directory);
    // For "ui/a/b/c.png" the tested segment is "ui", so its whole directory names the bundle.
    const bool isShared = !directory.empty() && directories.contains(parent.substr(0, parent.find('/')));
    return Text::ToLower(isShared ? directory : path) + QelDef::ABExt;
}

}  // namespace qel
