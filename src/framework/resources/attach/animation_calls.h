#pragma once

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "framework/resources/attach/attach.h"

/// The attach calls on animation clips and controllers.
namespace qel::ResCache {

/// Adds the clip to `anim` under the clip's own name; `anim` holds the reference.
AnimationClip* AddAnimationClip(Target<Animation> anim, const std::string& path);
void AddAnimationClipAsync(Target<Animation> anim, const std::string& path, LoadDelegate callback = nullptr);

/// Hands the clip back, and `go` only holds it.
AnimationClip* LoadAnimationClip(Target<SceneObject> go, const std::string& path);
void LoadAnimationClipAsync(Target<SceneObject> go, const std::string& path, LoadDelegate callback = nullptr);

/// Any kind of controller, an override one too, becomes what the animator runs; the animator holds it.
RuntimeAnimatorController* SetAnimatorController(Target<Animator> anim, const std::string& path);
void SetAnimatorControllerAsync(Target<Animator> anim, const std::string& path,
                                LoadDelegate callback = nullptr);

}  // namespace qel::ResCache
