#pragma once

#include "framework/resources/res_delegates.h"

/// How everything outside the loaders asks for resources. Main thread only.
///
/// A load that succeeds gives its caller one reference on the cached loader, to give back with Release or to
/// bind to an object (see attach/attach.h). A blocking load calls back inside the call, and so does a
/// background load of what is loaded already. The downloads are in download/download_calls.h.
namespace qel::ResManager {

using Paths = std::vector<std::string>;

/// These two are the loads below, for a class and a mode that are known only at run time.
void Load(const std::string& path, const ClassInfo& type, LoaderMode mode, LoadDelegate callback,
          bool downloadAsGroup = false);
void LoadAll(const std::string& path, const ClassInfo& type, LoaderMode mode, LoadAllDelegate callback,
             bool downloadAsGroup = false, bool isSingleFile = false);

/// The reference stays on the loader that AbstractLoader::GetCacheLoader finds.
Object* LoadAsset(const std::string& path, const ClassInfo& type);

template <class T>
T* LoadAsset(const std::string& path) {
    return static_cast<T*>(LoadAsset(path, ClassOf<T>()));
}

template <class T>
void LoadAsset(const std::string& path, LoadDelegate callback, bool downloadAsGroup = false) {
    Load(path, ClassOf<T>(), LoaderMode::Sync, std::move(callback), downloadAsGroup);
}

template <class T>
void LoadAssetAsync(const std::string& path, LoadDelegate callback, bool downloadAsGroup = false) {
    Load(path, ClassOf<T>(), LoaderMode::Async, std::move(callback), downloadAsGroup);
}

/// The finished loader of a blocking load of a whole bundle's assets, or null.
AbstractLoader::Pointer LoadAllBlocking(const std::string& path, const ClassInfo& type, bool downloadAsGroup);

/// The assets of exactly the class T in the path's bundle, or with `isSingleFile` in its file.
template <class T>
std::optional<std::vector<T*>> LoadAllAssets(const std::string& path, bool downloadAsGroup = false) {
    const auto loader = LoadAllBlocking(path, ClassOf<T>(), downloadAsGroup);
    return loader ? loader->template GetResultObjects<T>() : std::nullopt;
}

template <class T>
void LoadAllAssets(const std::string& path, LoadAllDelegate callback, bool downloadAsGroup = false,
                   bool isSingleFile = false) {
    LoadAll(path, ClassOf<T>(), LoaderMode::Sync, std::move(callback), downloadAsGroup, isSingleFile);
}

template <class T>
void LoadAllAssetsAsync(const std::string& path, LoadAllDelegate callback, bool downloadAsGroup = false,
                        bool isSingleFile = false) {
    LoadAll(path, ClassOf<T>(), LoaderMode::Async, std::move(callback), downloadAsGroup, isSingleFile);
}

/// These two make the scene loadable by name. SceneUtils also loads it.
void LoadScene(const std::string& path, LoadSceneDelegate callback);
void LoadSceneAsync(const std::string& path, LoadSceneDelegate callback);

/// These two fetch and open a bundle, by an asset's path or by its name, and keep no reference.
void TryLoadAsset(const std::string& url, LoadDelegate callback = nullptr, bool downloadAsGroup = false);
void TryLoadRes(const std::string& url, LoadDelegate callback = nullptr, bool downloadAsGroup = false);

/// Whether a blocking load needs no download.
bool IsLocalAsset(const std::string& path);
bool IsLocalAssets(const Paths& paths);
bool IsLocalRes(const std::string& abUrl, bool noNeedCheckAllDependencies = false);

/// For a game's developers. `js` is a JSON array of arrays of asset paths. Writes the bundles that each needs
/// and that have "_web" in their name, as the Lua table `priority_res`, to `path` below "AssetConfig/Editor"
/// in the data directory.
void ResPriority(std::string_view js, const std::string& path);

}  // namespace qel::ResManager
