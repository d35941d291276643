/*
 * Starts loaders for outside callers and passes their results on. The loads with a callback go
 * through Begin, which hands each handler the loader that holds the reference, or null, and the
 * handler puts that into the form its delegate takes. LoadAsset instead reads the result straight
 * after Start. The IsLocal checks look at pending bundles and at files, and ResPriority turns
 * asset paths into a Lua table of bundle names.
 */
#include "framework/resources/res_manager.h"

#include "engine/assets/object_content.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "framework/core/file_utils.h"
#include "framework/resources/lazy_bundles.h"
#include "framework/resources/loaders/asset_loaders.h"
#include "framework/resources/loaders/bundle_loader.h"
#include "framework/resources/res_module.h"

namespace qel::ResManager {
namespace {

/// Starts the loader, and at its end gives `handler` the loader that holds the reference, or null.
template <class Handler>
void Begin(const AbstractLoader::Pointer& loader, bool downloadAsGroup, Handler handler) {
    // AutoNew gives null for an empty url, and the handler still has to hear of it.
    if (!loader) return handler(nullptr);
    // The flag and the callback must be set before Start, which may finish the load and call back
    // before it returns.
    loader->UseDownloadGroup = downloadAsGroup;
    // Capturing the owning pointer would make the loader hold itself through its own callback.
    loader->AddCallback([started = loader.get(), handler = std::move(handler)](bool, Object*) {
        handler(started->Holder().get());
    });
    loader->Start();
}

void LoadSceneIn(LoaderMode mode, const std::string& path, LoadSceneDelegate callback) {
    Begin(SceneLoader::Loader(path, ClassOf<SceneAsset>(), mode), false,
          [callback](AbstractLoader* loader) { callback(loader, loader); });
}

}  // namespace

void Load(const std::string& path, const ClassInfo& type, LoaderMode mode, LoadDelegate callback,
          bool downloadAsGroup) {
    Begin(AssetLoader::Loader(path, type, mode), downloadAsGroup, [callback](AbstractLoader* loader) {
        callback(loader, loader ? loader->ResultObject() : nullptr, loader);
    });
}

void LoadAll(const std::string& path, const ClassInfo& type, LoaderMode mode, LoadAllDelegate callback,
             bool downloadAsGroup, bool isSingleFile) {
    const auto started = AssetsLoader::Loader(path, type, mode);
    // Set before Begin, which may run the whole load.
    if (started) started->IsSingleFile = isSingleFile;
    Begin(started, downloadAsGroup, [callback](AbstractLoader* loader) {
        callback(loader, loader ? loader->GetResultObjects<Object>() : std::nullopt, loader);
    });
}

Object* LoadAsset(const std::string& path, const ClassInfo& type) {
    const auto loader = AssetLoader::Loader(path, type, LoaderMode::Sync);
    if (!loader) return nullptr;
    loader->Start();
    return loader->ResultObject();
}

AbstractLoader::Pointer LoadAllBlocking(const std::string& path, const ClassInfo& type,
                                        bool downloadAsGroup) {
    LoadAll(path, type, LoaderMode::Sync, nullptr, downloadAsGroup);
    // The load has ended by now, so the cache has the finished loader, or nothing after a failure.
    return AbstractLoader::GetCacheLoader<AssetsLoader>(path, type);
}

void LoadScene(const std::string& path, LoadSceneDelegate callback) {
    LoadSceneIn(LoaderMode::Sync, path, std::move(callback));
}

void LoadSceneAsync(const std::string& path, LoadSceneDelegate callback) {
    LoadSceneIn(LoaderMode::Async, path, std::move(callback));
}

void TryLoadAsset(const std::string& url, LoadDelegate callback, bool downloadAsGroup) {
    TryLoadRes(ResModule::GetABUrl(url), std::move(callback), downloadAsGroup);
}

void TryLoadRes(const std::string& url, LoadDelegate callback, bool downloadAsGroup) {
    Begin(BundleLoader::Loader(url, LoaderMode::Async), downloadAsGroup, [callback](AbstractLoader* loader) {
        // The reference is gone before the callback runs, so the callback must not release the
        // loader that it gets.
        if (loader) loader->Release();
        callback(loader, nullptr, loader);
    });
}

bool IsLocalAsset(const std::string& path) {
    return IsLocalRes(ResModule::GetABUrl(path));
}

bool IsLocalAssets(const Paths& paths) {
    // The list already has the dependencies in it, so each name is checked alone.
    return std::ranges::all_of(ResModule::GetAllABUrls(paths),
                               [](auto& name) { return IsLocalRes(name, true); });
}

bool IsLocalRes(const std::string& abUrl, bool noNeedCheckAllDependencies) {
    // A pending bundle does not count as local, even if a file of that name exists.
    if (abUrl.empty() || LazyBundles::IsPending(abUrl)) return false;
    if (!FileUtils::IsResInApp(abUrl) && !FileUtils::IsResInData(abUrl)) return false;
    return noNeedCheckAllDependencies ||
           std::ranges::none_of(BundleLoader::GetAllABDependencies(abUrl), LazyBundles::IsPending);
}

void ResPriority(std::string_view js, const std::string& path) {
    const Json groups = Json::Parse(js);
    std::string lua = "priority_res = {\n";
    for (const Json& group : groups.Elements()) {
        Paths paths;
        for (const Json& asset : group.Elements()) {
            if (asset.AsString()) paths.push_back(*asset.AsString());
        }
        lua += "    {";
        for (const std::string& bundle : ResModule::GetAllABUrls(paths)) {
            // A group whose only "_web" bundle is "ui_web" gives the row { "ui_web", }, and one
            // without any still gets an empty row, so rows and groups match by position.
            if (Text::Contains(bundle, "_web")) lua += ' ' + Json(bundle).ToString() + ',';
        }
        lua += " },\n";
    }
    lua += "}\n";
    FileUtils::WriteFile("AssetConfig/Editor/" + path, lua);
    Log::Message(lua);
}

}  // namespace qel::ResManager
