/*
 * Each call hands a small step to Attach or AttachAsync, which load the asset, run the step if the
 * target is still there, and then tie the loader's reference to the target's object. The blocking
 * and the async call of a pair share one step, so both attach in the same way. No step here uses
 * its Binding, so the reference stays with the target.
 */
#include "framework/resources/attach/animation_calls.h"

namespace qel::ResCache {
namespace {

AnimationClip* PutClip(Animation& target, AnimationClip& clip, Binding&) {
    target.AddClip(clip, clip.Name());
    return &clip;
}

RuntimeAnimatorController* PutController(Animator& target, RuntimeAnimatorController& controller, Binding&) {
    target.SetController(&controller);
    return &controller;
}

}  // namespace

AnimationClip* AddAnimationClip(Target<Animation> anim, const std::string& path) {
    return Attach<AnimationClip>(anim, path, &PutClip);
}

void AddAnimationClipAsync(Target<Animation> anim, const std::string& path, LoadDelegate callback) {
    AttachAsync<AnimationClip>(anim, path, &PutClip, std::move(callback));
}

// HandBack changes nothing on `go`, which serves only to bound the life of the reference.
AnimationClip* LoadAnimationClip(Target<SceneObject> go, const std::string& path) {
    return Attach<AnimationClip>(go, path, HandBack);
}

void LoadAnimationClipAsync(Target<SceneObject> go, const std::string& path, LoadDelegate callback) {
    AttachAsync<AnimationClip>(go, path, HandBack, std::move(callback));
}

RuntimeAnimatorController* SetAnimatorController(Target<Animator> anim, const std::string& path) {
    return Attach<RuntimeAnimatorController>(anim, path, &PutController);
}

void SetAnimatorControllerAsync(Target<Animator> anim, const std::string& path, LoadDelegate callback) {
    AttachAsync<RuntimeAnimatorController>(anim, path, &PutController, std::move(callback));
}

}  // namespace qel::ResCache
