#pragma once

#include "engine/world/scene.h"

/// Loading scenes from bundles. A scene holds its bundle until it is unloaded. Main thread only.
namespace qel::SceneUtils {

using LoadedDelegate = Delegate<std::shared_ptr<Scene>, SceneLoadMode>;
using UnloadedDelegate = Delegate<std::shared_ptr<Scene>>;

/// For every scene, whoever loads or unloads it. The calls below replace them.
inline LoadedDelegate SceneLoadedCallback;
inline UnloadedDelegate SceneUnloadedCallback;

/// In all three the scene enters in a later frame; a failure calls nothing back. The first takes a scene of
/// the build, the second opens the bundle of `path` at once, and the third in the background.
void LoadScene(const std::string& sceneName, SceneLoadMode mode, LoadedDelegate callback);
void LoadScene(const std::string& sceneName, const std::string& path, SceneLoadMode mode,
               LoadedDelegate callback);
void LoadSceneAsync(const std::string& sceneName, const std::string& path, SceneLoadMode mode,
                    LoadedDelegate callback);

/// In the next frame. Throws when no such scene is loaded.
void UnloadScene(const std::string& sceneName, UnloadedDelegate callback);

/// The listeners of the scene manager's two events.
void SceneLoaded(std::shared_ptr<Scene> scene, SceneLoadMode mode);
void SceneUnloaded(std::shared_ptr<Scene> scene);

/// Drops both callbacks, and forgets the scenes' references.
void Reset();

}  // namespace qel::SceneUtils
