/*
 * Keeps built-in resources by class and path, and works through lists of paths for callers that
 * preload, check or release. The loading itself is left to BuiltIn, ResManager and the loaders;
 * only the two maps hold anything here.
 */
#include "framework/resources/res_cache.h"

#include "engine/assets/built_in.h"
#include "framework/resources/loaders/asset_loaders.h"
#include "framework/resources/loaders/bundle_loader.h"
#include "framework/resources/res_module.h"

namespace qel::ResCache {
namespace {

using Key = std::pair<const ClassInfo*, std::string>;

std::map<Key, Ref<Object>> defaultRes;
std::map<Key, std::vector<Ref<Object>>> defaultAllRes;

}  // namespace

Object* LoadDefaultAsset(const std::string& path, const ClassInfo& type) {
    const Key key{&type, path};
    // A null result is stored too, so a resource that does not exist is looked for only once.
    if (!defaultRes.contains(key)) defaultRes.emplace(key, BuiltIn::Load(path, type));
    return defaultRes[key];
}

const std::vector<Ref<Object>>& LoadDefaultAllAssets(const std::string& path, const ClassInfo& type) {
    const Key key{&type, path};
    if (!defaultAllRes.contains(key)) {
        const std::vector<Object*> assets = BuiltIn::LoadAll(path, type);
        defaultAllRes.try_emplace(key, assets.begin(), assets.end());
    }
    return defaultAllRes[key];
}

void PreloadAsset(const std::string& path, const ClassInfo& type, ResManager::LoadDelegate callback) {
    ResManager::Load(path, type, LoaderMode::Async, [callback](bool, Object* asset, AbstractLoader* loader) {
        // The release comes after the callback, so the asset is still held while the callback
        // runs.
        callback(asset != nullptr, asset, loader);
        if (loader) loader->Release();
    });
}

bool CheckAssetsLoaded(const Paths& paths) {
    return std::ranges::all_of(ResModule::GetAllABUrls(paths), [](const std::string& bundle) {
        return BundleLoader::Cached(bundle) != nullptr;
    });
}

void ReleaseAssets(const Paths& paths, const std::vector<const ClassInfo*>& types) {
    for (size_t i = 0; i < std::min(paths.size(), types.size()); ++i) {
        if (!types[i]) continue;
        if (const auto loader = AbstractLoader::GetCacheLoader<AssetLoader>(paths[i], *types[i]))
            loader->Release();
    }
}

void ReleaseABs(const Paths& paths) {
    // The entries go to BundleLoader unchanged, so they must be bundle names, not asset paths.
    for (const std::string& bundle : paths) {
        if (const auto loader = BundleLoader::Cached(bundle)) loader->Release();
    }
}

}  // namespace qel::ResCache
