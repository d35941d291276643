/*
 * Loads scenes from the build or from a bundle and ties each bundle's loader to the scene that
 * came out of it. A load stores the callback, raises the upload time slice and, once any bundle is
 * ready, hosts a coroutine that enters the scene a frame later. The loader is then kept under the
 * scene's address until the unload event releases it.
 */
#include "framework/resources/scene_loading.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/world/application.h"
#include "framework/resources/loaders/asset_loaders.h"
#include "framework/resources/res_manager.h"
#include "framework/resources/res_module.h"

namespace qel::SceneUtils {
namespace {

constexpr int32_t UploadTimeSliceLoadScene = 8;

/// Raises the upload time slice while it exists. The loads that overlap share one, and each lets go of it
/// however it ends.
class RaisedSlice {
public:
    using Pointer = std::shared_ptr<RaisedSlice>;

    // The weak pointer lets overlapping loads share one object without keeping it alive. With a
    // slice of 2, the first load saves 2; a second object would save the raised 8 and could
    // restore that last.
    static Pointer Share() {
        static std::weak_ptr<RaisedSlice> current;
        Pointer raised = current.lock();
        if (!raised) current = raised = std::make_shared<RaisedSlice>();
        return raised;
    }

    ~RaisedSlice() { Application::UploadTimeSlice = _backup; }

private:
    const int32_t _backup = std::exchange(Application::UploadTimeSlice, UploadTimeSliceLoadScene);
};

/// By scene and not by name, which a script may spell in any letter case.
std::unordered_map<const Scene*, AbstractLoader::Pointer> loaderRefs;

// Parameters are taken by value because the coroutine outlives its caller's arguments.
Routine Enter(std::string sceneName, SceneLoadMode mode, AbstractLoader::Pointer loader,
              RaisedSlice::Pointer raised) {
    co_await Wait::NextFrame();
    // Gives up this load's share before the scene is entered; the old slice returns once no other
    // load holds one.
    raised = nullptr;
    std::shared_ptr<Scene> scene;
    // A load that throws is logged and leaves the scene null, so the loader is still released
    // below.
    Log::Guard([&] { scene = SceneManager::Load(sceneName, mode); });
    if (!loader) co_return;
    scene && scene->IsLoaded() ? void(loaderRefs[scene.get()] = loader) : loader->Release();
}

ResManager::LoadSceneDelegate EnterWhenReady(const std::string& sceneName, SceneLoadMode mode) {
    return [sceneName, mode, raised = RaisedSlice::Share()](bool success, AbstractLoader* loader) {
        // Nothing is entered on failure; the slice share goes when the delegate does.
        if (!success) return;
        ResModule::Host(
            Enter(static_cast<SceneLoader*>(loader)->PathOf(sceneName), mode, loader->Holder(), raised));
    };
}

}  // namespace

void LoadScene(const std::string& sceneName, SceneLoadMode mode, LoadedDelegate callback) {
    SceneLoadedCallback = std::move(callback);
    ResModule::Host(Enter(sceneName, mode, nullptr, RaisedSlice::Share()));
}

void LoadScene(const std::string& sceneName, const std::string& path, SceneLoadMode mode,
               LoadedDelegate callback) {
    SceneLoadedCallback = std::move(callback);
    ResManager::LoadScene(path, EnterWhenReady(sceneName, mode));
}

void LoadSceneAsync(const std::string& sceneName, const std::string& path, SceneLoadMode mode,
                    LoadedDelegate callback) {
    SceneLoadedCallback = std::move(callback);
    ResManager::LoadSceneAsync(path, EnterWhenReady(sceneName, mode));
}

void UnloadScene(const std::string& sceneName, UnloadedDelegate callback) {
    const auto scene = SceneManager::FindByName(sceneName);
    // Thrown before the callback is replaced, so a failed call leaves the earlier one in place.
    if (!scene) throw Failure("no scene named '{}' is loaded", sceneName);
    SceneUnloadedCallback = std::move(callback);
    SceneManager::UnloadAsync(scene);
}

void SceneLoaded(std::shared_ptr<Scene> scene, SceneLoadMode mode) {
    SceneLoadedCallback(scene, mode);
}

void SceneUnloaded(std::shared_ptr<Scene> scene) {
    SceneUnloadedCallback(scene);
    // Released after the callback, which thus still runs with the bundle held. Taking the entry
    // out makes this happen once; scenes of the build have none.
    if (const auto entry = loaderRefs.extract(scene.get())) entry.mapped()->Release();
}

void Reset() {
    SceneLoadedCallback = nullptr;
    SceneUnloadedCallback = nullptr;
    loaderRefs.clear();
}

}  // namespace qel::SceneUtils
