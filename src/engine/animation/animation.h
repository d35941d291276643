#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/world/component.h"

#include <memory>

namespace qel {

class Animation;

enum class PlayMode { StopSameLayer = 0, StopAll = 4 };
enum class QueueMode { CompleteOthers = 0, PlayNow = 2 };
/// How a state joins the pose: shared by weight with the other states, or added on top of them.
enum class AnimationBlendMode { Blend = 0, Additive = 1 };

/// One clip of an Animation component as it plays: its time, speed and weight, and what it does past its
/// end. It lives as long as its clip stays in the component.
class AnimationState final : public Shared {
public:
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1;
    float weight = 0;
    WrapMode wrapMode = WrapMode::Default;  ///< Default takes the clip's, then the component's.
    int32_t layer = 0;
    /// An additive state takes none of its layer's weight: it adds how far its clip has moved from its
    /// first frame, times its weight, to what the blended states give.
    AnimationBlendMode blendMode = AnimationBlendMode::Blend;

    float Time() const { return _time; }
    void SetTime(float seconds);
    float NormalizedTime() const;
    void SetNormalizedTime(float fraction);
    float Length() const { return clip ? clip->Length() : 0; }
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    /// Restricts the state to `transform`, and with `recursive` to what lies below it too. Without any,
    /// it moves the whole hierarchy.
    void AddMixingTransform(Transform& transform, bool recursive);
    void RemoveMixingTransform(Transform& transform);

private:
    friend class Animation;

    /// The wrap mode in force.
    WrapMode Mode() const;
    /// The time within the clip that `_time` stands for.
    float ClipTime(float time) const;
    void FadeTo(float target, float seconds, bool stopWhenFaded);

    float _time = 0;
    bool _enabled = false;
    float _fadeTarget = 0, _fadeSpeed = 0;
    bool _fading = false, _stopWhenFaded = false;
    bool _queued = false;  ///< Waits for the others of its layer to finish.
    bool _isQueuedCopy = false;
    Animation* _owner = nullptr;
    std::vector<Ref<Transform>> _mask;
    AnimationClip::Binding _binding;
};

/// Plays clips on its object and what lies below it, by name: alone, cross-faded, blended by weight and in
/// layers, or queued one after another. Clip events call the methods of the object's components.
class Animation final : public Component {
public:
    /// Played at the start when `playAutomatically` is set. A clip that is put here or in `clips` later gets its
    /// state, named like the clip, at the next call that looks at the states.
    Ref<AnimationClip> clip;
    std::vector<Ref<AnimationClip>> clips;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;

    /// The state of a clip, or null. Throws for no name.
    std::shared_ptr<AnimationState> GetState(const std::string& name);
    std::vector<std::shared_ptr<AnimationState>> States() const {
        const_cast<Animation*>(this)->EnsureStates();
        return _states;
    }
    int32_t GetClipCount() const;
    AnimationClip* GetClip(const std::string& name) const;

    /// Adds the clip under `name`, replacing the clip of that name.
    void AddClip(AnimationClip& clip, const std::string& name);
    void RemoveClip(const std::string& name);

    /// Plays the default clip, or the named one, at full weight. Throws when there is no such clip. A clip
    /// that is already playing goes on from where it is.
    bool Play();
    bool Play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);

    /// Fades the clip in over `fadeLength` seconds and the others of its layer (or all) out.
    void CrossFade(const std::string& name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);

    /// Fades the clip's weight towards `targetWeight`, leaving the others alone.
    void Blend(const std::string& name, float targetWeight = 1, float fadeLength = 0.3f);

    /// Plays a copy of the clip once the others of its layer are done, or at once.
    std::shared_ptr<AnimationState> PlayQueued(const std::string& name,
                                               QueueMode queue = QueueMode::CompleteOthers,
                                               PlayMode mode = PlayMode::StopSameLayer);
    std::shared_ptr<AnimationState> CrossFadeQueued(const std::string& name, float fadeLength = 0.3f,
                                                    QueueMode queue = QueueMode::CompleteOthers,
                                                    PlayMode mode = PlayMode::StopSameLayer);

    void Stop();
    void Stop(const std::string& name);
    void Rewind();
    void Rewind(const std::string& name);

    /// Poses the hierarchy as the playing states stand, without moving their time.
    void Sample();

    /// Every enabled Animation, each frame.
    static void StepAll(float deltaTime);

    /// Advances the states by `seconds`, poses the hierarchy and then sends the events that were passed.
    void Advance(float seconds);

private:
    void Wake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::shared_ptr<AnimationState> Require(const std::string& name);
    std::shared_ptr<AnimationState> MakeState(AnimationClip& clip, const std::string& name);
    /// Gives the clips on the fields that are new since the last look their states.
    void EnsureStates();
    std::shared_ptr<AnimationState> FindState(const std::string& name) const;
    void StopOthers(const AnimationState& kept, PlayMode mode, float fadeLength);
    void StartQueued();
    void Pose(bool advanceEvents, float seconds);

    std::vector<std::shared_ptr<AnimationState>> _states;
    bool _statesMade = false;
    Ref<AnimationClip> _seenClip;
    std::vector<Ref<AnimationClip>> _seenClips;
    int32_t _listIndex = -1;
};

}  // namespace qel
