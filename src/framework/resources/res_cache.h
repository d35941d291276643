#pragma once

#include "framework/resources/res_manager.h"

/// Built-in resources, preloads and download groups. The attach calls are in attach/. Main thread only.
namespace qel::ResCache {

using ResManager::Paths;

/// A built-in resource, loaded once and kept for the process; null when there is none.
Object* LoadDefaultAsset(const std::string& path, const ClassInfo& type);
const std::vector<Ref<Object>>& LoadDefaultAllAssets(const std::string& path, const ClassInfo& type);

template <class T>
T* LoadDefaultAsset(const std::string& path) {
    return static_cast<T*>(LoadDefaultAsset(path, ClassOf<T>()));
}

/// Loads in the background, calls back, and then gives the reference back, which leaves the asset warm.
void PreloadAsset(const std::string& path, const ClassInfo& type,
                  ResManager::LoadDelegate callback = nullptr);

/// Whether every bundle that the paths need is open, held or warm.
bool CheckAssetsLoaded(const Paths& paths);

/// These two give back one reference each, and pass over what is not cached or has no type.
void ReleaseAssets(const Paths& paths, const std::vector<const ClassInfo*>& types);
void ReleaseABs(const Paths& paths);

}  // namespace qel::ResCache
