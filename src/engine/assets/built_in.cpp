/*
 * Finds built-in assets by comparing the lower-cased request with each file path in one bundle,
 * then loads the matches through that bundle, which keeps them. Open has to come first: until then
 * lookups find nothing.
 */
#include "engine/assets/built_in.h"

#include "engine/assets/asset_path.h"
#include "engine/assets/bundle.h"
#include "engine/base/text.h"
#include "engine/world/application.h"

namespace qel::BuiltIn {
namespace {

Ref<Bundle> bundle;

std::vector<Object*> LoadMatching(std::string_view path, const ClassInfo& type, bool withDirectory) {
    std::vector<Object*> assets;
    if (!bundle) return assets;
    const std::string wanted = Text::ToLower(std::string(Folder).append(path));
    // The closing slash makes "ui" cover "builtin/ui/a.png" but not "builtin/ui2/a.png".
    const std::string directory = wanted.ends_with('/') ? wanted : wanted + '/';
    for (const std::string& candidate : bundle->AssetPaths()) {
        const std::string file = Text::ToLower(candidate);
        const bool matches = file == wanted || AssetPath::WithoutExtension(file) == wanted ||
                             (withDirectory && file.starts_with(directory));
        // The file's whole path is passed on, and a file without an asset of that class is
        // skipped, so a file adds at most one asset.
        if (Object* asset = matches ? bundle->Load(file, type) : nullptr) assets.push_back(asset);
    }
    return assets;
}

}  // namespace

void Open() {
    bundle = &Bundle::Open(Application::StreamingAssetsPath() + '/' + BundleName);
}

Object* Load(std::string_view path, const ClassInfo& type) {
    const std::vector<Object*> assets = LoadMatching(path, type, false);
    return assets.empty() ? nullptr : assets.front();
}

std::vector<Object*> LoadAll(std::string_view path, const ClassInfo& type) {
    return LoadMatching(path, type, true);
}

}  // namespace qel::BuiltIn
