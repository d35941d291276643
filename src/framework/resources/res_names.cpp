/*
 * Maps asset addresses to the names of the bundles that hold them, and finds paths that match the
 * disk only once letter case is ignored. Single names go through a cache kept per address; the
 * list calls build on that look-up and end by dropping repeats. The case check climbs from a file
 * through its directories, two methods calling each other until a level is found misspelled or the
 * climb stops.
 */
#include "engine/assets/asset_path.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/base/files.h"
#include "engine/base/text.h"
#include "framework/core/qel_conf.h"
#include "framework/core/qel_def.h"
#include "framework/resources/bundle_name.h"
#include "framework/resources/loaders/bundle_loader.h"
#include "framework/resources/res_module.h"

#include <unordered_set>

namespace qel {
namespace {

ResModule::Names WithoutRepeats(ResModule::Names names) {
    std::unordered_set<std::string> seen;
    // A failed insert marks a name already seen, so the first of equal names stays and the order
    // holds: a, b, a becomes a, b.
    std::erase_if(names, [&](const std::string& name) { return !seen.insert(name).second; });
    return names;
}

/// Whether its directory has the name in another letter case only.
bool IsSpelledDifferently(const std::string& path) {
    // The slash is kept, so "/x" is looked up in "/" and not in an empty path.
    const std::string directory = path.find('/') == path.npos ? "." : path.substr(0, path.rfind('/') + 1);
    if (!Files::IsDirectory(directory)) return false;
    const std::string_view name = AssetPath::FileName(path);
    const std::vector<std::string> names = Files::List(directory);
    // An exact match rules out a misspelling, even where the directory also holds a variant in
    // another case.
    return std::ranges::count(names, name) == 0 &&
           std::ranges::any_of(names, [&](auto& other) { return Text::EqualsIgnoringCase(other, name); });
}

}  // namespace

std::string ResModule::GetBundleName(const std::string& url) {
    if (url.empty()) return "";
    std::string& name = _bundleNames[url];
    // An empty entry counts as not yet computed, so an empty result is worked out again on the
    // next call.
    if (name.empty()) {
        name = BundleNameOf(url, QelConf::ABDirs);
        if (const BundleManifest* manifest = BundleLoader::Manifest()) name = manifest->FullName(name);
    }
    return name;
}

std::string ResModule::GetABUrl(const std::string& url, bool isAB) {
    return isAB ? url : GetBundleName(url);
}

ResModule::Names ResModule::GetABUrls(const Names& urls, bool isAB) {
    Names names;
    for (const std::string& url : urls) {
        if (!url.empty()) names.push_back(GetABUrl(url, isAB));
    }
    return WithoutRepeats(std::move(names));
}

// Each bundle is followed by its dependencies. If A and B both need C, the list A, C, B, C is
// returned as A, C, B.
ResModule::Names ResModule::GetAllABUrls(const Names& urls, bool isAB) {
    Names names;
    for (const std::string& url : urls) {
        const Names dependencies =
            BundleLoader::GetAllABDependencies(names.emplace_back(GetABUrl(url, isAB)));
        names.insert(names.end(), dependencies.begin(), dependencies.end());
    }
    return WithoutRepeats(std::move(names));
}

std::string ResModule::GetResName(std::string_view url) {
    return Text::ToLower(AssetPath::Name(url));
}

bool ResModule::IsFileExistsWithDifferentCase(const std::string& filePath) {
    const std::string path = Text::Replace(filePath, "\\", "/");
    return IsSpelledDifferently(path) ||
           IsDirExistsWithDifferentCase(std::string(AssetPath::Directory(path)));
}

bool ResModule::IsDirExistsWithDifferentCase(const std::string& dirPath) {
    const std::string path = Text::Replace(dirPath, "\\", "/");
    const std::string_view name = AssetPath::FileName(path);
    // The climb ends at an empty path or at a directory with one of these two exact names; what
    // lies above them is not checked.
    return !path.empty() && name != "Lua" && name != QelDef::HotResDir && IsFileExistsWithDifferentCase(path);
}

}  // namespace qel
