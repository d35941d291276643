#pragma once

#include "engine/base/delegate.h"
#include "engine/world/transform.h"

#include <functional>

namespace qel {

enum class SceneLoadMode { Single, Additive };

/// A set of root objects that are loaded and unloaded together. Once unloaded, it is only its name.
class Scene final : public Shared {
public:
    Scene(std::string name, std::string path, int32_t buildIndex)
        : Name(std::move(name)), Path(std::move(path)), BuildIndex(buildIndex) {}

    /// Stands for a scene that is not there.
    static std::shared_ptr<Scene> Invalid(std::string name);

    const std::string Name;
    const std::string Path;    ///< Empty for a scene that was created, not loaded.
    const int32_t BuildIndex;  ///< -1 unless the scene is part of the program.

    bool IsLoaded() const { return _loaded; }
    Transform* FirstRoot() const { return _roots.First(); }
    std::vector<SceneObject*> RootObjects() const;

    /// Moves root objects here. Detached ones wake, once all of them have arrived.
    void Adopt(const std::vector<SceneObject*>& roots);

private:
    friend class SceneManager;
    friend class Transform;

    static void Release(Transform& root) { root.Relink(nullptr, nullptr); }

    TransformList _roots;
    bool _loaded = true;
};

/// Work that ends in a later frame. A Lua routine waits for it with Routine.Yield.
class Operation : public Shared {
public:
    bool IsDone = false;
    std::string Error;  ///< Empty unless it failed.
    Delegate<> Completed;
};

/// The loaded scenes. There is always at least one, and new objects go into the active one.
class SceneManager {
public:
    using ScenePointer = std::shared_ptr<Scene>;

    /// Makes a scene's root objects, detached. It may throw.
    using Builder = std::function<std::vector<SceneObject*>()>;

    static inline Delegate<ScenePointer, SceneLoadMode> SceneLoaded;
    static inline Delegate<ScenePointer> SceneUnloaded;

    /// Makes a scene loadable by its path and by its name, which is the file name without its extension.
    static void Register(std::string path, Builder builder, int32_t buildIndex = -1);
    static void Unregister(std::string_view path);

    /// Throws for an unknown or broken scene, and then unloads nothing. Letter case does not count.
    static ScenePointer Load(std::string_view nameOrPath, SceneLoadMode mode);

    /// These two do their work at the start of the next frame, and log a failure.
    static std::shared_ptr<Operation> LoadAsync(std::string nameOrPath, SceneLoadMode mode);
    static std::shared_ptr<Operation> UnloadAsync(ScenePointer scene);

    static ScenePointer Create(std::string name);

    /// Moves all of `source` into `target`, and unloads `source`.
    static void Merge(Scene& source, Scene& target);

    static const ScenePointer& ActiveScene();
    static void SetActiveScene(Scene& scene);

    /// Holds what is kept across scene loads. It is not among the loaded scenes.
    static const ScenePointer& PersistentScene();

    static const std::vector<ScenePointer>& LoadedScenes();

    /// Null when no loaded scene matches.
    static ScenePointer FindByName(std::string_view name);
    static ScenePointer FindByPath(std::string_view path);
    static ScenePointer FindByBuildIndex(int32_t buildIndex);

    /// Throws for a position outside the loaded scenes.
    static ScenePointer At(int32_t position);

    /// Forgets every scene, source and listener, once all objects are gone.
    static void Clear();

private:
    static void Unload(ScenePointer scene);
};

}  // namespace qel
