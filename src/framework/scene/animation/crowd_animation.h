#pragma once

#include "engine/animation/animation.h"
#include "engine/base/delegate.h"
#include "engine/gfx/renderer.h"
#include "framework/scene/animation/bone_tex_player.h"
#include "framework/scene/animation/sheet_anim.h"

#include <map>

namespace qel {

/// Loads a GPU-skinned character by the path of its template, which is also the key its resources are shared
/// under, and plays its clips by name. What is asked before the load is done applies when it is.
class SkinningAnimation final : public Component {
public:
    using AnimNotifyStr = Delegate<const std::string&>;

    AnimNotifyStr animNotifyStr;  ///< Called with a clip's name when it finishes.
    std::string UniqueKey, CameraName;

    void Init(const std::string& uniqueKey, const std::string& cameraName);
    void PlayAnim(const std::string& animName, ESAWrapMode mode, bool random);
    void PlayAnim(const std::string& animName, bool crossFade, ESAWrapMode mode, bool random);
    void SetSpeed(float speed);
    void SetPause(bool pause);
    bool IsPlaying() const { return _anim && _anim->IsPlaying(); }
    float Speed() const { return _speed; }
    bool Paused() const { return _pause; }

    BoneTexPlayerComponent* Player() const { return _anim; }

private:
    void OnDestroy() override { animNotifyStr = nullptr; }
    void OnLoaded(SceneObject* instance);
    BoneTexWrapMode ForcedMode() const {
        return _mode == ESAWrapMode::LOOP ? BoneTexWrapMode::Loop : BoneTexWrapMode::Once;
    }

    Ref<BoneTexPlayerComponent> _anim;
    std::string _animName = "idle";
    ESAWrapMode _mode = ESAWrapMode::ONCE;
    bool _random = false;
    float _speed = 1;
    bool _pause = false;
};

/// Keeps objects that play the same default clip in step: one that appears or is enabled takes over the
/// phase of the first member of its group.
class SyncAnimation final : public Component, public VisibilityListener {
public:
    static inline bool SendError = false;
    static inline std::map<std::string, std::vector<Ref<SyncAnimation>>> AnimationDict;

    Animation* Anim();
    AnimationState* State();
    const std::string& Key();

    static void AddToList(const std::string& key, SyncAnimation& member);
    static void RemoveFromList(const std::string& key, SyncAnimation& member);
    static std::vector<Ref<SyncAnimation>>& GetList(const std::string& key);

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnVisibilityChanged(bool visible) override;
    void Join();
    void Leave();

    Ref<Animation> mAnim;
    std::string mKey;
    bool _keyFound = false;
    std::shared_ptr<AnimationState> mState;
    bool mSync = false;
};

}  // namespace qel
