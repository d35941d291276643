/*
 * Plays a GPU-skinned character once its template has loaded, and keeps objects with the same
 * default clip in phase. SkinningAnimation stores the clip, speed and pause it is asked for and
 * passes them on when it has a player, so OnLoaded can apply the latest of them. SyncAnimation
 * keeps its members in static lists keyed by clip name. Joining a list clears mSync, and the next
 * LateUpdate gives the first member's phase to the rest of the list.
 */
#include "framework/scene/animation/crowd_animation.h"

#include "framework/core/qel_log.h"
#include "framework/resources/attach/object_calls.h"

namespace qel {

void SkinningAnimation::Init(const std::string& uniqueKey, const std::string& cameraName) {
    UniqueKey = uniqueKey;
    CameraName = cameraName;
    const Ref<SkinningAnimation> self(this);
    ResCache::AddSceneObjectAsync(&GetSceneObject(), UniqueKey,
                                  [self](bool success, Object* made, AbstractLoader*) {
                                      if (self && success) self->OnLoaded(dynamic_cast<SceneObject*>(made));
                                  });
    // While the load is still pending _anim is null, so this only stores its arguments, and
    // OnLoaded reads the name and mode from the fields.
    PlayAnim(_animName, ESAWrapMode::LOOP, true);
}

void SkinningAnimation::OnLoaded(SceneObject*) {
    const auto players =
        GetSceneObject().GetComponents<BoneTexPlayerComponent>(SceneObject::Reach::Children, true);
    if (players.empty()) return;
    _anim = players.front();
    _anim->Init(UniqueKey, CameraName);
    _anim->SetAnimationSpeed(_speed);
    _anim->SetAnimationPause(_pause);
    _anim->PlayAnimationFroceWrap(_animName, ForcedMode(), false, 0, false);
    const Ref<SkinningAnimation> self(this);
    _anim->AnimNotifyStr = [self](const std::string& name) {
        if (self && self->animNotifyStr) self->animNotifyStr(name);
    };
}

void SkinningAnimation::PlayAnim(const std::string& animName, ESAWrapMode mode, bool random) {
    PlayAnim(animName, false, mode, random);
}

void SkinningAnimation::PlayAnim(const std::string& animName, bool crossFade, ESAWrapMode mode, bool random) {
    _animName = animName;
    _random = random;
    _mode = mode;
    if (_anim) _anim->PlayAnimationFroceWrap(animName, ForcedMode(), crossFade, 0.2f, random);
}

void SkinningAnimation::SetSpeed(float speed) {
    _speed = speed;
    if (_anim) _anim->SetAnimationSpeed(speed);
}

void SkinningAnimation::SetPause(bool pause) {
    _pause = pause;
    if (_anim) _anim->SetAnimationPause(pause);
}

Animation* SyncAnimation::Anim() {
    if (!mAnim) mAnim = GetSceneObject().GetComponent<Animation>();
    return mAnim;
}

// The key is worked out on first use and then kept, even when that fails: objects without a named
// default clip share the group "error". The failure is logged once per process, with up to five
// ancestors in the path.
const std::string& SyncAnimation::Key() {
    if (std::exchange(_keyFound, true)) return mKey;
    Animation* anim = Anim();
    mKey = anim && anim->clip ? anim->clip->Name() : "";
    if (!mKey.empty()) return mKey;
    mKey = "error";
    if (!std::exchange(SendError, true)) {
        std::string path = GetSceneObject().Name();
        Transform* up = GetTransform().Parent();
        for (int i = 0; i < 5 && up; ++i, up = up->Parent()) path = up->GetSceneObject().Name() + "/" + path;
        QelLog::Error("SyncAnimation", "mKey is null:  {}", path);
    }
    return mKey;
}

AnimationState* SyncAnimation::State() {
    if (!mState) {
        Animation* anim = Anim();
        if (anim) mState = anim->GetState(Key());
    }
    return mState.get();
}

std::vector<Ref<SyncAnimation>>& SyncAnimation::GetList(const std::string& key) {
    return AnimationDict[key];
}

void SyncAnimation::AddToList(const std::string& key, SyncAnimation& member) {
    auto& list = GetList(key);
    if (std::ranges::none_of(list, [&](const auto& m) { return m.Get() == &member; }))
        list.emplace_back(&member);
}

// Entries whose object has gone are dropped as well. Leaving twice, as on a disable followed by a
// destroy, finds nothing to remove the second time.
void SyncAnimation::RemoveFromList(const std::string& key, SyncAnimation& member) {
    std::erase_if(GetList(key), [&](const auto& m) { return !m || m.Get() == &member; });
}

void SyncAnimation::Start() {
    if (!GetSceneObject().GetComponent<Renderer>()) GetSceneObject().AddComponent<MeshRenderer>();
}

// New members go to the end, so the one that has been in the list longest stays in front and sets
// the phase.
void SyncAnimation::Join() {
    mSync = false;
    AddToList(Key(), *this);
}

void SyncAnimation::Leave() {
    RemoveFromList(Key(), *this);
}

void SyncAnimation::OnEnable() {
    Join();
}

void SyncAnimation::OnDisable() {
    mSync = false;
    Leave();
}

void SyncAnimation::OnDestroy() {
    Leave();
}

void SyncAnimation::OnVisibilityChanged(bool visible) {
    if (visible) {
        Join();
    } else {
        mSync = false;
        Leave();
    }
}

// mSync is set before the early returns, so each join gets one attempt. A lone member need not
// retry, because the next to join aligns the whole list: phases 0.2, 0.7 and 0.5 all become 0.2.
void SyncAnimation::LateUpdate() {
    if (std::exchange(mSync, true)) return;
    const auto list = GetList(Key());
    if (list.size() < 2 || !list.front()) return;
    AnimationState* lead = list.front()->State();
    if (!lead) return;
    for (size_t i = 1; i < list.size(); ++i) {
        if (AnimationState* state = list[i] ? list[i]->State() : nullptr)
            state->SetNormalizedTime(lead->NormalizedTime());
    }
}

}  // namespace qel
