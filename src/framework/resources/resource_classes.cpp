/*
 * Declares the names under which scripts reach loading, caching, releasing and scene changes. The
 * single public function passes one registry through the helpers in turn, and each adds its
 * classes or static members to it. Entries bind an existing function where its signature fits;
 * small adapters fill in where a call needs the running resource module, a fixed type or a check
 * for absent arguments. Adapters fetch the module when a script calls them, so these declarations
 * do not need it to be running.
 */
#include "framework/resources/resource_classes.h"

#include "engine/reflect/classes.h"
#include "framework/resources/attach/animation_calls.h"
#include "framework/resources/attach/camera_calls.h"
#include "framework/resources/attach/object_calls.h"
#include "framework/resources/attach/release_on_destroy.h"
#include "framework/resources/res_cache.h"
#include "framework/resources/res_module.h"
#include "framework/resources/scene_loading.h"

namespace qel {
namespace {

using namespace ResManager;
using Name = const std::string&;

// Shared by the calls whose callback may be left out; they then receive null. A callback declared
// by its bare name has no default.
const Arg noCallback("callback", nullptr);

// Adapters go through here instead of using the instance directly, so a script that calls while no
// module exists gets a Failure with a message and not a null dereference.
ResModule& Module() {
    if (!ResModule::Instance()) throw Failure("the resource module is not running");
    return *ResModule::Instance();
}

// The loader's four properties are bound to getters alone, so what a script is given here to act
// on a loader is Release, which leaves gcNow false unless told otherwise.
void DeclareLoaders(Classes& classes) {
    using L = AbstractLoader;
    classes.Add<L>("AbstractLoader")
        .WithoutGlobal()
        .Property<&L::Url>("Url")
        .Property<&L::RefCount>("RefCount")
        .Property<&L::IsSuccess>("IsSuccess")
        .Property<&L::IsDisposed>("IsDisposed")
        .Method<&L::Release>("Release", Arg("gcNow", false));
    classes.Add<CacheNoClear, Component>("CacheNoClear").WithoutGlobal().WithoutFactory();
}

// Both preload entries end in PreloadABsAsync and differ by overload: PreloadABsAsync passes only
// the callback, while PreloadCustomABsAsync adds a group and its paths. The lambdas settle which
// overload is meant and look the module up per call.
void DeclareManager(Classes& classes) {
    const Arg asGroup("downloadAsGroup", false);
    // GetAllABUrls leaves isAB false by default, so its paths are taken as asset addresses and
    // turned into bundle names; with true they are taken as bundle names already.
    classes.Static("ResManager")
        .Function<&IsLocalAsset>("IsLocalAsset", Arg("path", ""))
        .Function<&IsLocalAssets>("IsLocalAssets", "paths")
        .Function<&IsLocalRes>("IsLocalRes", Arg("abUrl", ""), Arg("noNeedCheckAllDependencies", false))
        .Function<&ResModule::GetAllABUrls>("GetAllABUrls", "paths", Arg("isAB", false))
        .Function<&LoadScene>("LoadScene", "path", "callback")
        .Function<&LoadSceneAsync>("LoadSceneAsync", "path", "callback")
        .Function<&TryLoadAsset>("TryLoadAsset", "url", noCallback, asGroup)
        .Function<&TryLoadRes>("TryLoadRes", "url", noCallback, asGroup)
        .Function<[](LoadDelegate callback) { Module().PreloadABsAsync(callback); }>("PreloadABsAsync",
                                                                                     "callback")
        .Function<[](Name group, Paths paths, LoadDelegate callback) {
            Module().PreloadABsAsync(group, paths, callback);
        }>("PreloadCustomABsAsync", "group", "paths", "callback")
        .Function<&AbstractLoader::ForceGCCollect>("ForceGCCollect")
        .Function<&AbstractLoader::DisposeUnusedLoaders>("DisposeUnusedLoaders")
        .Function<[](LowMemoryDelegate callback) { Module().SetLowMemoryCallback(callback); }>(
            "SetLowMemoryCallback", "callback")
        .Function<&ResPriority>("ResPriority", "js", "path");
    // A delegate type is registered under the dotted name of the static it belongs to, the full
    // text being its name.
    classes.DelegateType("ResManager.LoadDelegate");
    classes.DelegateType("ResManager.LoadAllDelegate");
    classes.DelegateType("ResManager.LoadSceneDelegate");
    classes.DelegateType("ResManager.DownloadGroupProgressDelegate");
    classes.DelegateType("ResManager.LowMemoryDelegate");
}

// Fixes the asset type to SceneObject, so a script passes only the path and an optional callback.
void PreloadTemplate(Name path, LoadDelegate callback) {
    ResCache::PreloadAsset(path, ClassOf<SceneObject>(), callback);
}

// The async variants take an optional callback, while LoadInstanceSceneObject requires one.
// AddChild passes layer -1 when the script names none.
void DeclareObjectCalls(Classes& classes) {
    using namespace ResCache;
    classes.Static("ResCache")
        .Function<&AddChild>("AddChild", "parent", "go", Arg("layer", -1))
        .Function<&LoadInstanceSceneObject>("LoadInstanceSceneObject", "path", "callback")
        .Function<&AddSceneObject>("AddSceneObject", "parent", "path")
        .Function<&AddSceneObjectAsync>("AddSceneObjectAsync", "parent", "path", noCallback)
        .Function<&CacheSceneObject>("CacheSceneObject", "parent", "path")
        .Function<&CacheSceneObjectAsync>("CacheSceneObjectAsync", "parent", "path", noCallback)
        .Function<&PreloadTemplate>("PreloadSceneObject", "path", noCallback)
        .Function<&PreloadTemplate>("PreloadSpriteAtlas", "path", noCallback);
}

// Adds to the same static name as the object and group calls, so a member name chosen here must
// not clash with theirs unless an overload is intended.
void DeclareAnimationCalls(Classes& classes) {
    using namespace ResCache;
    classes.Static("ResCache")
        .Function<&AddAnimationClip>("AddAnimationClip", "anim", "path")
        .Function<&AddAnimationClipAsync>("AddAnimationClipAsync", "anim", "path", noCallback)
        .Function<&LoadAnimationClip>("LoadAnimationClip", "go", "path")
        .Function<&LoadAnimationClipAsync>("LoadAnimationClipAsync", "go", "path", noCallback)
        .Function<&LoadCameraBlend>("LoadCameraBlend", "brain", "path")
        .Function<&SetAnimatorController>("SetAnimatorController", "anim", "path")
        .Function<&SetAnimatorControllerAsync>("SetAnimatorControllerAsync", "anim", "path", noCallback);
}

// The flag is a template argument so that each instance is a plain function that can be bound
// under its own script name. False maps asset paths to bundle names first, true takes them as
// bundle names. Either way the module receives the dependencies as well, without repeats.
template <bool IsAB>
void PreloadGroup(Name group, const Paths& paths, LoadDelegate callback) {
    Module().PreloadABsAsync(group, ResModule::GetAllABUrls(paths, IsAB), callback);
}

// Widens the list as PreloadGroup does: two assets in one bundle that needs a second bundle make a
// download of two entries, not four. The progress callback and interval are passed on unchanged.
template <bool IsAB>
void DownloadGroup(Name group, const Paths& paths, DownloadDelegate callback,
                   DownloadGroupProgressDelegate progressCallback, float interval) {
    Module().DownloadABsAsync(group, ResModule::GetAllABUrls(paths, IsAB), callback, progressCallback,
                              interval);
}

// Both lists have to be present. If either is absent nothing is released, so an omitted type list
// does not mean assets of every type.
void ReleaseListedAssets(std::optional<Paths> paths, std::optional<std::vector<const ClassInfo*>> types) {
    if (paths && types) ResCache::ReleaseAssets(*paths, *types);
}

void DeclareGroupCalls(Classes& classes) {
    // Shared by both download entries, which pass 0 when the script gives no interval.
    const Arg interval("interval", 0);
    // Two script names differ from the methods behind them: ReleasePreload calls
    // ReleasePreloadLoaders, and CancelDownload calls RemoveDownloadCallback. Search for the C++
    // name when tracing a script call.
    classes.Static("ResCache")
        .Function<&ResCache::CheckAssetsLoaded>("CheckAssetsLoaded", "paths")
        .Function<&ReleaseListedAssets>("ReleaseAssets", "paths", "types")
        .Function<&ResCache::ReleaseABs>("ReleaseABs", "paths")
        .Function<&PreloadGroup<false>>("PreloadAssets", "group", "paths", "callback")
        .Function<&PreloadGroup<true>>("PreloadABs", "group", "abUrls", "callback")
        .Function<[](Name group) { Module().ReleasePreloadLoaders(group); }>("ReleasePreload", "group")
        .Function<&DownloadGroup<false>>("DownloadAssets", "group", "paths", "callback", "progressCallback",
                                         interval)
        .Function<&DownloadGroup<true>>("DownloadABs", "group", "abUrls", "callback", "progressCallback",
                                        interval)
        .Function<[](Name group) { Module().RemoveDownloadCallback(group); }>("CancelDownload", "group");
}

/// One that is not loaded is only its name, and not valid.
std::shared_ptr<Scene> GetSceneByName(Name sceneName) {
    const auto scene = SceneManager::FindByName(sceneName);
    return scene ? scene : Scene::Invalid(sceneName);
}

bool SetActiveScene(Scene& scene) {
    // Compared by address and not by name, so another Scene object that merely carries the name of
    // a loaded scene is refused: the active scene stays as it was and the script gets false.
    const bool isLoaded =
        std::ranges::any_of(SceneManager::LoadedScenes(), [&](auto& s) { return s.get() == &scene; });
    if (isLoaded) SceneManager::SetActiveScene(scene);
    return isLoaded;
}

// Backs the overload that takes a name. When no loaded scene has that name the object stays where
// it is, and the script is not told.
void MoveToNamedScene(SceneObject& object, Name sceneName) {
    if (const auto scene = SceneManager::FindByName(sceneName)) scene->Adopt({&object});
}

// LoadScene has two overloads, so a cast to OfBuild or OfBundle picks the one to bind; both appear
// under one script name and differ by the path argument. The SceneUtils qualifier is needed
// because ResManager, also opened in this namespace, has a LoadScene and LoadSceneAsync of its
// own.
void DeclareSceneCalls(Classes& classes) {
    using namespace SceneUtils;
    using OfBuild = void (*)(Name, SceneLoadMode, LoadedDelegate);
    using OfBundle = void (*)(Name, Name, SceneLoadMode, LoadedDelegate);
    classes.Static("SceneUtils")
        .Field<&SceneLoadedCallback>("SceneLoadedCallback")
        .Field<&SceneUnloadedCallback>("SceneUnloadedCallback")
        .Function<&SceneUtils::Reset>("Reset")
        .Function<&SceneLoaded>("SceneLoaded", "scene", "mode")
        .Function<&SceneUnloaded>("SceneUnloaded", "scene")
        .Function<OfBuild(&SceneUtils::LoadScene)>("LoadScene", "sceneName", "mode", noCallback)
        .Function<OfBundle(&SceneUtils::LoadScene)>("LoadScene", "sceneName", "path", "mode", noCallback)
        .Function<&SceneUtils::LoadSceneAsync>("LoadSceneAsync", "sceneName", "path", "mode", noCallback)
        .Function<&UnloadScene>("UnloadScene", "sceneName", noCallback)
        .Function<&SceneManager::Create>("CreateScene", "sceneName")
        .Function<&SetActiveScene>("SetActiveScene", "scene")
        .Function<&GetSceneByName>("GetSceneByName", "sceneName")
        .Function<[] { return SceneManager::LoadedScenes().size(); }>("GetSceneCount")
        .Function<&SceneManager::At>("GetSceneAt", "index")
        .Function<[](SceneObject& object, Scene& scene) { scene.Adopt({&object}); }>("MoveSceneObjectToScene",
                                                                                     "object", "scene")
        .Function<&MoveToNamedScene>("MoveSceneObjectToScene", "object", "sceneName")
        .Function<[](Name sceneName) { return SceneManager::FindByName(sceneName) != nullptr; }>(
            "HasLoadedScene", "sceneName");
}

}  // namespace

// The single entry point, so a new group of declarations has to be called from here to reach the
// registry.
void DeclareResourceClasses(Classes& classes) {
    DeclareLoaders(classes);
    DeclareManager(classes);
    DeclareObjectCalls(classes);
    DeclareAnimationCalls(classes);
    DeclareGroupCalls(classes);
    DeclareSceneCalls(classes);
    DeclareGraphicsResourceClasses(classes);
}

}  // namespace qel
