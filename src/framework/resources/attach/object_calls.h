#pragma once

#include "framework/resources/attach/attach.h"

/// The attach calls on object templates. An instance has its template's name.
namespace qel::ResCache {

/// Puts `go` under `parent` with a plain local placement, and activates it. A layer of -1 takes the parent's,
/// and any other outside 0 to 31 leaves it alone.
SceneObject* AddChild(Target<SceneObject> parent, Target<SceneObject> go, int32_t layer = -1);

/// A blocking load of an instance at the root of the active scene, which holds its own reference.
void LoadInstanceSceneObject(const std::string& path, LoadDelegate callback);

/// An instance under `parent` that holds its own reference.
SceneObject* AddSceneObject(Target<SceneObject> parent, const std::string& path);
void AddSceneObjectAsync(Target<SceneObject> parent, const std::string& path,
                         LoadDelegate callback = nullptr);

/// The same, but `parent` holds one reference for all its instances of the template.
SceneObject* CacheSceneObject(Target<SceneObject> parent, const std::string& path);
void CacheSceneObjectAsync(Target<SceneObject> parent, const std::string& path,
                           LoadDelegate callback = nullptr);

}  // namespace qel::ResCache
