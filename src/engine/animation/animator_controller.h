#pragma once

#include "engine/animation/animation_clip.h"

#include <map>

namespace qel {

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int32_t defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

/// "If" holds for a bool or trigger that is set, "IfNot" for one that is not; the others compare a number
/// with the threshold.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

/// A way out of a state, taken when all its conditions hold and, with an exit time, once the state has
/// played that far. A transition needs either conditions or an exit time.
struct AnimatorTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  ///< Normalized time of the state; below 1, it recurs in each loop.
    float duration = 0.25f;
    bool hasFixedDuration = true;     ///< `duration` in seconds, otherwise in the source state's lengths.
    float offset = 0;                 ///< Normalized time at which the destination starts.
    bool canTransitionToSelf = true;  ///< For transitions from any state.
};

struct AnimatorStateDefinition {
    std::string name;
    std::string tag;
    Ref<AnimationClip> motion;
    float speed = 1;
    WrapMode wrapMode = WrapMode::Default;  ///< Default takes the clip's; a clip's Default holds its end.
    std::string speedParameter;             ///< A float parameter that multiplies the speed, when named.
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayerDefinition {
    std::string name;
    float defaultWeight = 1;  ///< The first layer is always at full weight.
    std::vector<std::string>
        mask;                  ///< Paths of the objects, with what lies below them, that the layer moves.
    std::string defaultState;  ///< The first state when empty.
    std::vector<AnimatorStateDefinition> states;
    std::vector<AnimatorTransition> anyStateTransitions;
};

/// What an Animator runs: a state machine, or another one with some clips replaced.
class RuntimeAnimatorController : public Object {
public:
    /// The state machine underneath; null when there is none.
    virtual const class AnimatorController* Machine() const = 0;

    /// The clip that plays where the machine names `clip`.
    virtual AnimationClip* ClipFor(AnimationClip* clip) const { return clip; }

    /// Every clip that its states play, once each.
    std::vector<AnimationClip*> AnimationClips() const;
};

/// A state machine of clips in layers, driven by parameters. Written as a ".asset" file.
class AnimatorController final : public RuntimeAnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDefinition> layers;

    const AnimatorController* Machine() const override { return this; }
};

/// Another controller's machine with some of its clips replaced, by the replaced clip's name.
class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    Ref<RuntimeAnimatorController> runtimeAnimatorController;
    std::map<std::string, Ref<AnimationClip>> overrides;

    const AnimatorController* Machine() const override;
    AnimationClip* ClipFor(AnimationClip* clip) const override;

    /// Null gives the original back. Throws for a name that the machine does not play.
    void SetClip(const std::string& original, AnimationClip* clip);
    AnimationClip* GetClip(const std::string& original) const;
};

}  // namespace qel
