#pragma once

#include <set>
#include <string>

namespace qel {

/// The top directories whose subdirectories each become one bundle.
using BundleDirectories = std::set<std::string, std::less<>>;

/// The naming rule that the packer and the client share. With "ui" among the directories, "ui/icons/gold.png"
/// lies in "ui/icons.bytes"; "ui/gold.png" and every other file has a bundle of its own, "ui/gold.png.bytes".
std::string BundleNameOf(std::string_view path, const BundleDirectories& directories);

}  // namespace qel
