/*
 * Keeps the registered scene sources, the loaded scenes, the active one and the persistent one in
 * file-level variables. Load builds a scene's root objects while they are still detached, lists
 * the new scene, unloads the ones it replaces and then adopts the roots, which wakes them. The
 * asynchronous forms post the same work to the main thread. Callbacks and listeners can call back
 * into the manager in the middle of these steps, so the order of the steps and the copies of the
 * lists matter.
 */
#include "engine/world/scene.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/base/text.h"
#include "engine/world/scene_object.h"

namespace qel {
namespace {

using ScenePointer = SceneManager::ScenePointer;

struct Source {
    std::string Name, Path;
    SceneManager::Builder Build;
    int32_t BuildIndex;
};

std::vector<Source> sources;
std::vector<ScenePointer> loaded;
ScenePointer active, persistent;

const Source& FindSource(std::string_view nameOrPath) {
    // A path match anywhere wins over a name match. Among sources of equal name, the one
    // registered first is taken.
    for (const auto key : {&Source::Path, &Source::Name}) {
        for (const Source& source : sources) {
            if (Text::EqualsIgnoringCase(source.*key, nameOrPath)) return source;
        }
    }
    throw Failure("there is no scene '{}' in the program or in a loaded bundle", nameOrPath);
}

template <class Test>
ScenePointer FindLoaded(Test test) {
    // LoadedScenes returns `loaded` itself, after making sure that it is not empty, so the result
    // can be compared with loaded.end().
    const auto found =
        std::ranges::find_if(SceneManager::LoadedScenes(), [&](auto& scene) { return test(*scene); });
    return found == loaded.end() ? nullptr : *found;
}

// Turns a reference into the shared pointer that the manager holds, by address. The persistent
// scene and unloaded ones are refused.
ScenePointer RequireLoaded(const Scene& scene) {
    const ScenePointer found = FindLoaded([&](const Scene& candidate) { return &candidate == &scene; });
    if (!found) throw Failure("'{}' is not among the loaded scenes", scene.Name);
    return found;
}

// The posted work shares ownership of the operation, so a caller may drop the result.
std::shared_ptr<Operation> NextFrame(std::function<void()> work) {
    auto operation = std::make_shared<Operation>();
    MainThread::Post([operation, work = std::move(work)] {
        try {
            work();
        } catch (const std::exception& failure) {
            operation->Error = failure.what();
            Log::Exception(failure);
        }
        // Set before the listeners are called, so that they see a finished operation, with Error
        // filled in if it failed. The exchange drops the listeners once they have been called.
        operation->IsDone = true;
        std::exchange(operation->Completed, nullptr)();
    });
    return operation;
}

}  // namespace

ScenePointer Scene::Invalid(std::string name) {
    // It never enters `loaded`, and with _loaded off it refuses to adopt objects.
    const auto scene = std::make_shared<Scene>(std::move(name), "", -1);
    scene->_loaded = false;
    return scene;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> objects;
    for (Transform* root = FirstRoot(); root; root = root->NextSibling())
        objects.push_back(&root->GetSceneObject());
    return objects;
}

void Scene::Adopt(const std::vector<SceneObject*>& roots) {
    if (!_loaded) throw Failure("the scene '{}' is not loaded", Name);
    for (SceneObject* root : roots) {
        Transform& transform = root->GetTransform();
        // A root that is here already is skipped before the checks, so a pinned one does not
        // throw.
        if (transform._scene == this) continue;
        if (transform.Parent()) throw Failure("'{}' is not a root object", root->Name());
        root->RequireMovable();
        transform.Relink(nullptr, this);
    }
    // Waits until all roots are linked, so that a callback which one of them sets off finds the
    // others in place.
    SceneObject::RefreshActivity(roots);
}

void SceneManager::Register(std::string path, Builder builder, int32_t buildIndex) {
    Unregister(path);
    // "levels/Intro.scene" gives the file "Intro.scene" and the name "Intro". Without a slash,
    // rfind gives npos, and npos + 1 wraps to 0, which takes the whole path.
    const std::string file = path.substr(path.rfind('/') + 1);
    sources.push_back({file.substr(0, file.rfind('.')), std::move(path), std::move(builder), buildIndex});
}

void SceneManager::Unregister(std::string_view path) {
    std::erase_if(sources, [&](const Source& source) { return source.Path == path; });
}

ScenePointer SceneManager::Load(std::string_view nameOrPath, SceneLoadMode mode) {
    // A copy, so that Build and the callbacks may register or unregister sources meanwhile.
    const Source source = FindSource(nameOrPath);
    // Build runs before any scene state changes: if it throws, the loaded scenes stay as they
    // were.
    const std::vector<SceneObject*> roots = source.Build();
    const auto scene = std::make_shared<Scene>(source.Name, source.Path, source.BuildIndex);
    const std::vector<ScenePointer> replaced =
        mode == SceneLoadMode::Single ? loaded : std::vector<ScenePointer>();
    // An additive scene does not become active. If there is no active scene yet, this puts an
    // "Untitled" one in the list first.
    if (mode == SceneLoadMode::Additive) ActiveScene();
    // Listed, and in single mode made active, before the old scenes go: Unload needs a scene to
    // remain, and objects created by its callbacks then land in the new one.
    loaded.push_back(scene);
    if (mode == SceneLoadMode::Single) active = scene;
    for (const ScenePointer& old : replaced) Unload(old);
    if (scene->_loaded) {
        scene->Adopt(roots);
        SceneLoaded(scene, mode);
    } else {
        // A listener of the unloading has replaced this scene in turn.
        for (SceneObject* root : roots) DestroyNow(root);
    }
    return scene;
}

std::shared_ptr<Operation> SceneManager::LoadAsync(std::string nameOrPath, SceneLoadMode mode) {
    return NextFrame([nameOrPath = std::move(nameOrPath), mode] { Load(nameOrPath, mode); });
}

std::shared_ptr<Operation> SceneManager::UnloadAsync(ScenePointer scene) {
    return NextFrame([scene = std::move(scene)] {
        // Checked when the work runs and not when it is posted, since the scenes may change in
        // between.
        RequireLoaded(*scene);
        if (loaded.size() == 1)
            throw Failure("'{}' is the last loaded scene, and cannot be unloaded", scene->Name);
        Unload(scene);
    });
}

void SceneManager::Unload(ScenePointer scene) {
    // Clearing the flag first makes a repeated or nested unload of the same scene return at once.
    if (!std::exchange(scene->_loaded, false)) return;
    std::erase(loaded, scene);
    // Needs another scene in the list. Load has added its new one by then, UnloadAsync refuses the
    // last one, and Merge keeps its target.
    if (active == scene) active = loaded.front();
    // The callbacks may make new roots of children, or be destroying a root already.
    while (Transform* root = scene->FirstRoot()) {
        DestroyNow(&root->GetSceneObject());
        // A root still in front after DestroyNow is unlinked by hand, or the loop would not end.
        if (root == scene->FirstRoot()) scene->Release(*root);
    }
    SceneUnloaded(scene);
}

ScenePointer SceneManager::Create(std::string name) {
    if (name.empty()) throw Failure("a scene needs a name");
    if (FindByName(name)) throw Failure("a scene named '{}' is loaded already", name);
    return loaded.emplace_back(std::make_shared<Scene>(std::move(name), "", -1));
}

void SceneManager::Merge(Scene& source, Scene& target) {
    const ScenePointer from = RequireLoaded(source), to = RequireLoaded(target);
    if (from == to) return;
    // RootObjects returns a separate list, which Adopt needs because it relinks the very roots
    // that it goes through.
    target.Adopt(source.RootObjects());
    // Done before Unload, which would otherwise make the first loaded scene active in place of the
    // target.
    if (active == from) active = to;
    Unload(from);
}

const ScenePointer& SceneManager::ActiveScene() {
    // Made on first need, so there is an active scene even before anything was loaded.
    if (!active) active = loaded.emplace_back(std::make_shared<Scene>("Untitled", "", -1));
    return active;
}

void SceneManager::SetActiveScene(Scene& scene) {
    active = RequireLoaded(scene);
}

const ScenePointer& SceneManager::PersistentScene() {
    if (!persistent) persistent = std::make_shared<Scene>("Persistent", "", -1);
    return persistent;
}

const std::vector<ScenePointer>& SceneManager::LoadedScenes() {
    ActiveScene();
    return loaded;
}

ScenePointer SceneManager::FindByName(std::string_view name) {
    return FindLoaded([&](const Scene& scene) { return Text::EqualsIgnoringCase(scene.Name, name); });
}

ScenePointer SceneManager::FindByPath(std::string_view path) {
    // Created scenes have an empty path, so an empty argument must not match them. The index -1 is
    // refused below for the same reason.
    return FindLoaded(
        [&](const Scene& scene) { return !path.empty() && Text::EqualsIgnoringCase(scene.Path, path); });
}

ScenePointer SceneManager::FindByBuildIndex(int32_t buildIndex) {
    return FindLoaded([&](const Scene& scene) { return buildIndex >= 0 && scene.BuildIndex == buildIndex; });
}

ScenePointer SceneManager::At(int32_t position) {
    const auto count = std::ssize(LoadedScenes());
    if (position < 0 || position >= count) throw Failure("there is no scene {} among {}", position, count);
    return loaded[position];
}

void SceneManager::Clear() {
    sources.clear();
    loaded.clear();
    active = persistent = nullptr;
    SceneLoaded = nullptr;
    SceneUnloaded = nullptr;
}

}  // namespace qel
