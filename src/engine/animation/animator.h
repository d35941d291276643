#pragma once

#include "engine/animation/animator_controller.h"
#include "engine/world/component.h"

namespace qel {

/// Where a layer of an Animator stands in one of its states.
struct AnimatorStateInfo {
    std::string name;
    int32_t shortNameHash = 0;
    int32_t tagHash = 0;
    float normalizedTime = 0;  ///< Counts the loops in its whole part.
    float length = 0;
    float speed = 1;
    bool loop = false;

    bool IsName(const std::string& name) const;
    bool IsTag(const std::string& tag) const;
};

struct AnimatorClipInfo {
    Ref<AnimationClip> clip;
    float weight = 0;
};

/// Runs a controller's state machine on its object: each layer plays a state, moves on by the transitions
/// whose conditions its parameters meet, and cross-fades as it does. Layers above the first override it
/// by their weight. Clip events call the methods of the object's components.
class Animator final : public Component {
public:
    float speed = 1;
    /// Moves the object by how far the root's own position curves travel on the first layer, turned by its
    /// rotation, instead of setting its position to them; so a walk goes on walking across its loops.
    bool applyRootMotion = false;

    RuntimeAnimatorController* Controller() const { return _controller; }
    /// Starts every layer over in its default state; null stops the animator.
    void SetController(RuntimeAnimatorController* controller);

    static int32_t StringToHash(std::string_view name);

    /// These throw for a parameter that the controller does not have, or of another type.
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    int32_t GetInteger(const std::string& name) const;
    void SetInteger(const std::string& name, int32_t value);
    bool GetBool(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    std::vector<AnimatorParameter> Parameters() const;
    int32_t ParameterCount() const { return int32_t(_values.size()); }

    int32_t LayerCount() const { return int32_t(_layers.size()); }
    std::string GetLayerName(int32_t layer) const;
    int32_t GetLayerIndex(const std::string& name) const;
    float GetLayerWeight(int32_t layer) const;
    void SetLayerWeight(int32_t layer, float weight);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layer) const;
    bool IsInTransition(int32_t layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int32_t layer) const;
    bool HasState(int32_t layer, const std::string& name) const;

    /// Jumps to a state; layer -1 is the first layer that has it. Throws when none has.
    void Play(const std::string& state, int32_t layer = -1, float normalizedTime = 0);
    /// Cross-fades to a state over a part of its own length, or over seconds.
    void CrossFade(const std::string& state, float normalizedDuration, int32_t layer = -1,
                   float normalizedTime = 0);
    void CrossFadeInFixedTime(const std::string& state, float seconds, int32_t layer = -1,
                              float normalizedTime = 0);

    /// Finds the animated objects again, after the hierarchy changed, and starts the layers over.
    void Rebind();

    /// Moves the machine by `seconds` times `speed`, poses the hierarchy and sends the passed events.
    void Update(float seconds);

    /// Every enabled Animator, each frame.
    static void StepAll(float deltaTime);

private:
    struct Value {
        std::string Name;
        AnimatorParameterType Type;
        float Number = 0;  ///< Bools and triggers are 0 or 1.
    };
    struct Playing {
        int32_t State = -1;
        float Time = 0;      ///< Seconds into the state.
        float Previous = 0;  ///< The same before the last step.
        AnimationClip::Binding Binding;
    };
    struct Layer {
        const AnimatorLayerDefinition* Definition = nullptr;
        float Weight = 1;
        Playing Current, Next;
        float FadeTime = 0, FadeLength = 0;  ///< While Next plays.
        std::vector<Ref<Transform>> Mask;
    };

    void Wake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Build();
    Value& Find(const std::string& name, AnimatorParameterType type);
    const Value& Find(const std::string& name, AnimatorParameterType type) const;
    const Value* FindValue(const std::string& name) const;
    const AnimatorLayerDefinition& Definition(const Layer& layer) const { return *layer.Definition; }
    const AnimatorStateDefinition* StateOf(const Layer& layer, int32_t index) const;
    AnimationClip* ClipOf(const Layer& layer, int32_t index) const;
    float StateSpeed(const Layer& layer, int32_t index) const;
    float Length(const Layer& layer, int32_t index) const;
    int32_t IndexOf(const Layer& layer, std::string_view name) const;
    int32_t ResolveLayer(const std::string& state, int32_t layer) const;
    bool Holds(const AnimatorTransition& transition) const;
    bool ExitReached(const Layer& layer, const AnimatorTransition& transition, float before,
                     float after) const;
    void Begin(Layer& layer, int32_t state, float fadeSeconds, float normalizedTime);
    void Consume(const AnimatorTransition& transition);
    void Transit(Layer& layer, float before, float after);
    void Advance(Layer& layer, Playing& playing, float seconds, std::vector<AnimationEvent>& passed);
    AnimatorStateInfo InfoOf(const Layer& layer, const Playing& playing) const;
    Vector3 RootTravel(const Layer& layer, const Playing& playing) const;
    const Layer& At(int32_t layer) const;

    Ref<RuntimeAnimatorController> _controller;
    Ref<AnimatorController> _machine;  ///< What the layers point into: an override's base may go first.
    std::vector<Value> _values;
    std::vector<Layer> _layers;
    bool _built = false;
    int32_t _listIndex = -1;
};

}  // namespace qel
