/*
 * Registers the animation enums, structs, assets and components under the names that scripts and
 * content use, and hooks the animation step into the frame loop. DeclareAnimationClasses is the
 * entry point; it runs the helpers in the anonymous namespace, where a type held by another is
 * declared before its holder, such as curves before clips and conditions before transitions. The
 * registered members and the per-frame lambda lead straight into the clip, player and culling
 * code, which does the work. The strings stand apart from the C++ identifiers, so renaming a
 * member leaves scripts alone, while changing a string does not.
 */
#include "engine/animation/animation_classes.h"

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/animation/culling_group.h"
#include "engine/animation/gltf_clips.h"
#include "engine/base/log.h"
#include "engine/reflect/classes.h"
#include "engine/reflect/script_assets.h"
#include "engine/world/frame_loop.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"

namespace qel {
namespace {

void DeclareClips(Classes& classes) {
    classes.Enum<WrapMode>("WrapMode", {{"Default", WrapMode::Default},
                                        {"Once", WrapMode::Once},
                                        {"Loop", WrapMode::Loop},
                                        {"PingPong", WrapMode::PingPong},
                                        {"ClampForever", WrapMode::ClampForever}});
    // At most one of the three parameters reaches the called method, picked by SendAnimationEvent
    // in the order text, number, integer. An empty string or a zero counts as not set: with
    // floatParameter 2 and intParameter 5 the call gets 2.
    classes.Add<AnimationEvent>("AnimationEvent")
        .Field<&AnimationEvent::time>("time")
        .Field<&AnimationEvent::functionName>("functionName")
        .Field<&AnimationEvent::stringParameter>("stringParameter")
        .Field<&AnimationEvent::floatParameter>("floatParameter")
        .Field<&AnimationEvent::intParameter>("intParameter");
    // ClipCurve::Evaluate finds its segment by binary search, so `keys` has to be in ascending
    // time order.
    classes.Add<ClipCurve>("ClipCurve")
        .WithoutGlobal()
        .Field<&ClipCurve::path>("path")
        .Field<&ClipCurve::property>("property")
        .Field<&ClipCurve::keys>("keys")
        .Field<&ClipCurve::stepped>("stepped");
    // The list of events is registered twice: Stored names the vector itself, while the property
    // goes through the two lambdas. The getter returns a copy, so changing the returned list
    // leaves the clip as it was until the list is assigned back.
    classes.Add<AnimationClip, Object>("AnimationClip")
        .Function<&ScriptAssets::Create<AnimationClip>>("New")
        .Field<&AnimationClip::frameRate>("frameRate")
        .Field<&AnimationClip::wrapMode>("wrapMode")
        .Field<&AnimationClip::legacy>("legacy")
        .Stored<&AnimationClip::curves>("curves")
        .Stored<&AnimationClip::events>("events")
        .Property<&AnimationClip::Length>("length")
        .Property<&AnimationClip::Empty>("empty")
        .Property<[](const AnimationClip& clip) { return clip.events; },
                  [](AnimationClip& clip, std::vector<AnimationEvent> events) {
                      clip.events = std::move(events);
                      // AddEvent places a new event by binary search, which works only on a sorted
                      // list, so an assigned list is put in order first. Events given at 2 s and 1
                      // s end up as 1 s, 2 s.
                      clip.SortEvents();
                  }>("events")
        .Method<&AnimationClip::SetCurve>("SetCurve", "relativePath", "property", "curve")
        .Method<&AnimationClip::ClearCurves>("ClearCurves")
        .Method<&AnimationClip::AddEvent>("AddEvent", "event")
        .Method<[](const AnimationClip& clip, SceneObject& object, float time) {
            // Scripts hand over a scene object, but the clip resolves its curve paths from a
            // transform, so the lambda converts between them.
            clip.SampleAnimation(object.GetTransform(), time);
        }>("SampleAnimation", "object", "time");
}

void DeclareLegacy(Classes& classes) {
    classes.Enum<PlayMode>("PlayMode",
                           {{"StopSameLayer", PlayMode::StopSameLayer}, {"StopAll", PlayMode::StopAll}});
    classes.Enum<QueueMode>("QueueMode",
                            {{"CompleteOthers", QueueMode::CompleteOthers}, {"PlayNow", QueueMode::PlayNow}});
    classes.Enum<AnimationBlendMode>("AnimationBlendMode", {{"Blend", AnimationBlendMode::Blend},
                                                            {"Additive", AnimationBlendMode::Additive}});
    // Members with two accessors can be written from scripts; `name`, `clip` and `length` have a
    // getter only. For `speed`, `weight` and the like the same data member serves as both getter
    // and setter, whereas time, normalized time and the enabled flag go through setter functions,
    // so that the state can react to a change.
    classes.Add<AnimationState>("AnimationState")
        .Property<&AnimationState::name>("name")
        .Property<&AnimationState::clip>("clip")
        .Property<&AnimationState::speed, &AnimationState::speed>("speed")
        .Property<&AnimationState::weight, &AnimationState::weight>("weight")
        .Property<&AnimationState::wrapMode, &AnimationState::wrapMode>("wrapMode")
        .Property<&AnimationState::layer, &AnimationState::layer>("layer")
        .Property<&AnimationState::blendMode, &AnimationState::blendMode>("blendMode")
        .Property<&AnimationState::Time, &AnimationState::SetTime>("time")
        .Property<&AnimationState::NormalizedTime, &AnimationState::SetNormalizedTime>("normalizedTime")
        .Property<&AnimationState::IsEnabled, &AnimationState::SetEnabled>("enabled")
        .Property<&AnimationState::Length>("length")
        .Method<&AnimationState::AddMixingTransform>("AddMixingTransform", "mix", Arg("recursive", true))
        .Method<&AnimationState::RemoveMixingTransform>("RemoveMixingTransform", "mix");
    using Named = bool (Animation::*)(const std::string&) const;
    using PlayNamed = bool (Animation::*)(const std::string&, PlayMode);
    using StopNamed = void (Animation::*)(const std::string&);
    // IsPlaying, Play, Stop and Rewind are overloaded, so each address needs a cast to pick one,
    // and the `const` in the alias must match the declaration or the cast doesn't compile. Play,
    // Stop and Rewind are registered twice under one name, with and without a clip name. For
    // IsPlaying the overload without arguments becomes the property `isPlaying`, and the one with
    // a name stays a method. The defaults are spelled out with Arg because a pointer to a member
    // function doesn't carry the default arguments of its declaration.
    classes.Add<Animation, Component>("Animation")
        .Field<&Animation::clip>("clip")
        .Stored<&Animation::clips>("clips")
        .Field<&Animation::playAutomatically>("playAutomatically")
        .Field<&Animation::wrapMode>("wrapMode")
        .Property<static_cast<bool (Animation::*)() const>(&Animation::IsPlaying)>("isPlaying")
        .Method<static_cast<Named>(&Animation::IsPlaying)>("IsPlaying", "name")
        .Method<static_cast<PlayNamed>(&Animation::Play)>("Play", "animation",
                                                          Arg("mode", PlayMode::StopSameLayer))
        .Method<static_cast<bool (Animation::*)()>(&Animation::Play)>("Play")
        .Method<&Animation::CrossFade>("CrossFade", "animation", Arg("fadeLength", 0.3f),
                                       Arg("mode", PlayMode::StopSameLayer))
        .Method<&Animation::Blend>("Blend", "animation", Arg("targetWeight", 1.0f), Arg("fadeLength", 0.3f))
        .Method<&Animation::PlayQueued>("PlayQueued", "animation", Arg("queue", QueueMode::CompleteOthers),
                                        Arg("mode", PlayMode::StopSameLayer))
        .Method<&Animation::CrossFadeQueued>("CrossFadeQueued", "animation", Arg("fadeLength", 0.3f),
                                             Arg("queue", QueueMode::CompleteOthers),
                                             Arg("mode", PlayMode::StopSameLayer))
        .Method<static_cast<StopNamed>(&Animation::Stop)>("Stop", "name")
        .Method<static_cast<void (Animation::*)()>(&Animation::Stop)>("Stop")
        .Method<static_cast<StopNamed>(&Animation::Rewind)>("Rewind", "name")
        .Method<static_cast<void (Animation::*)()>(&Animation::Rewind)>("Rewind")
        .Method<&Animation::Sample>("Sample")
        .Method<&Animation::GetState>("GetState", "name")
        .Method<&Animation::States>("GetStates")
        .Method<&Animation::GetClip>("GetClip", "name")
        .Method<&Animation::GetClipCount>("GetClipCount")
        .Method<&Animation::AddClip>("AddClip", "clip", "newName")
        .Method<&Animation::RemoveClip>("RemoveClip", "name");
}

void DeclareMachines(Classes& classes) {
    // The script name differs from the C++ name here, as it does for the parameter struct below.
    // The type also guards access: Animator::Find throws when a getter or setter asks for another
    // type than the declared one.
    classes.Enum<AnimatorParameterType>("AnimatorControllerParameterType",
                                        {{"Float", AnimatorParameterType::Float},
                                         {"Int", AnimatorParameterType::Int},
                                         {"Bool", AnimatorParameterType::Bool},
                                         {"Trigger", AnimatorParameterType::Trigger}});
    // If and IfNot test the parameter against zero and ignore the threshold; the other four
    // compare it with the threshold. Animator::Holds evaluates them.
    classes.Enum<AnimatorConditionMode>("AnimatorConditionMode",
                                        {{"If", AnimatorConditionMode::If},
                                         {"IfNot", AnimatorConditionMode::IfNot},
                                         {"Greater", AnimatorConditionMode::Greater},
                                         {"Less", AnimatorConditionMode::Less},
                                         {"Equals", AnimatorConditionMode::Equals},
                                         {"NotEqual", AnimatorConditionMode::NotEqual}});
    // The type decides which default counts when an animator builds its values: defaultFloat,
    // defaultInt or defaultBool. A trigger starts unset whatever the defaults say.
    classes.Add<AnimatorParameter>("AnimatorControllerParameter")
        .Field<&AnimatorParameter::name>("name")
        .Field<&AnimatorParameter::type>("type")
        .Field<&AnimatorParameter::defaultFloat>("defaultFloat")
        .Field<&AnimatorParameter::defaultInt>("defaultInt")
        .Field<&AnimatorParameter::defaultBool>("defaultBool");
    // The parameter is referred to by name. A condition whose name matches no parameter of the
    // controller does not hold, which blocks its transition.
    classes.Add<AnimatorCondition>("AnimatorCondition")
        .WithoutGlobal()
        .Stored<&AnimatorCondition::mode>("mode")
        .Stored<&AnimatorCondition::parameter>("parameter")
        .Stored<&AnimatorCondition::threshold>("threshold");
    // The units depend on the flags. `exitTime` is a fraction of the current state's length, and
    // `offset` a fraction of the destination's. `duration` is in seconds with hasFixedDuration,
    // otherwise a fraction of the length of the state being left: 0.25 on a 2 s state fades for
    // 0.5 s. Without hasExitTime a state's transition needs at least one condition to be taken.
    classes.Add<AnimatorTransition>("AnimatorTransition")
        .WithoutGlobal()
        .Stored<&AnimatorTransition::destination>("destination")
        .Stored<&AnimatorTransition::conditions>("conditions")
        .Stored<&AnimatorTransition::hasExitTime>("hasExitTime")
        .Stored<&AnimatorTransition::exitTime>("exitTime")
        .Stored<&AnimatorTransition::duration>("duration")
        .Stored<&AnimatorTransition::hasFixedDuration>("hasFixedDuration")
        .Stored<&AnimatorTransition::offset>("offset")
        .Stored<&AnimatorTransition::canTransitionToSelf>("canTransitionToSelf");
    // `motion` is the key that the controller turns into a clip through ClipFor, which lets an
    // override controller swap clips without touching the states. A Default wrapMode defers to the
    // clip's own. `speedParameter` names a float parameter that multiplies `speed`.
    classes.Add<AnimatorStateDefinition>("AnimatorStateDefinition")
        .WithoutGlobal()
        .Stored<&AnimatorStateDefinition::name>("name")
        .Stored<&AnimatorStateDefinition::tag>("tag")
        .Stored<&AnimatorStateDefinition::motion>("motion")
        .Stored<&AnimatorStateDefinition::speed>("speed")
        .Stored<&AnimatorStateDefinition::wrapMode>("wrapMode")
        .Stored<&AnimatorStateDefinition::speedParameter>("speedParameter")
        .Stored<&AnimatorStateDefinition::transitions>("transitions");
    // Each path in `mask` stands for that object and what lies below it, and an empty list puts no
    // limit on the layer. An empty `defaultState` means the first state. `defaultWeight` has no
    // effect on the first layer, which is given weight 1.
    classes.Add<AnimatorLayerDefinition>("AnimatorLayerDefinition")
        .WithoutGlobal()
        .Stored<&AnimatorLayerDefinition::name>("name")
        .Stored<&AnimatorLayerDefinition::defaultWeight>("defaultWeight")
        .Stored<&AnimatorLayerDefinition::mask>("mask")
        .Stored<&AnimatorLayerDefinition::defaultState>("defaultState")
        .Stored<&AnimatorLayerDefinition::states>("states")
        .Stored<&AnimatorLayerDefinition::anyStateTransitions>("anyStateTransitions");
    classes.Add<RuntimeAnimatorController, Object>("RuntimeAnimatorController")
        .Property<&RuntimeAnimatorController::AnimationClips>("animationClips");
    // `parameters` is registered both as stored data and as a property with a getter only, so a
    // script can read the list but not replace it through the property.
    classes.Add<AnimatorController, RuntimeAnimatorController>("AnimatorController")
        .Stored<&AnimatorController::parameters>("parameters")
        .Stored<&AnimatorController::layers>("layers")
        .Property<&AnimatorController::parameters>("parameters");
    // Replacements are looked up by the original clip, and the wrapped controller supplies the
    // layers and parameters. An animator reads its machine when it builds, through
    // RuntimeAnimatorController::Machine.
    classes.Add<AnimatorOverrideController, RuntimeAnimatorController>("AnimatorOverrideController")
        .Function<&ScriptAssets::Create<AnimatorOverrideController>>("New")
        .Field<&AnimatorOverrideController::runtimeAnimatorController>("runtimeAnimatorController")
        .Stored<&AnimatorOverrideController::overrides>("overrides")
        .Method<&AnimatorOverrideController::SetClip>("SetClip", "original", "clip")
        .Method<&AnimatorOverrideController::GetClip>("GetClip", "original");
}

void DeclareAnimator(Classes& classes) {
    // `normalizedTime` is not wrapped: 5 s into a 2 s clip reads 2.5, where the whole part counts
    // finished runs. `speed` already includes the speed parameter. The hashes come from
    // Animator::StringToHash, so scripts can compare them with hashes they computed once.
    classes.Add<AnimatorStateInfo>("AnimatorStateInfo")
        .Field<&AnimatorStateInfo::name>("name")
        .Field<&AnimatorStateInfo::shortNameHash>("shortNameHash")
        .Field<&AnimatorStateInfo::tagHash>("tagHash")
        .Field<&AnimatorStateInfo::normalizedTime>("normalizedTime")
        .Field<&AnimatorStateInfo::length>("length")
        .Field<&AnimatorStateInfo::speed>("speed")
        .Field<&AnimatorStateInfo::loop>("loop")
        .Method<&AnimatorStateInfo::IsName>("IsName", "name")
        .Method<&AnimatorStateInfo::IsTag>("IsTag", "tag");
    classes.Add<AnimatorClipInfo>("AnimatorClipInfo")
        .Field<&AnimatorClipInfo::clip>("clip")
        .Field<&AnimatorClipInfo::weight>("weight");
    // The controller is assigned through SetController because a new one means new layers and
    // parameter values. A `layer` of -1 picks the first layer that has the named state. Calling
    // Update from a script comes on top of the step that StepAll gives an enabled animator in the
    // same frame.
    classes.Add<Animator, Component>("Animator")
        .Field<&Animator::speed>("speed")
        .Field<&Animator::applyRootMotion>("applyRootMotion")
        .Field<&Animator::Controller, &Animator::SetController>("runtimeAnimatorController")
        .Property<&Animator::LayerCount>("layerCount")
        .Property<&Animator::ParameterCount>("parameterCount")
        .Property<&Animator::Parameters>("parameters")
        .Function<&Animator::StringToHash>("StringToHash", "name")
        .Method<&Animator::GetFloat>("GetFloat", "name")
        .Method<&Animator::SetFloat>("SetFloat", "name", "value")
        .Method<&Animator::GetInteger>("GetInteger", "name")
        .Method<&Animator::SetInteger>("SetInteger", "name", "value")
        .Method<&Animator::GetBool>("GetBool", "name")
        .Method<&Animator::SetBool>("SetBool", "name", "value")
        .Method<&Animator::SetTrigger>("SetTrigger", "name")
        .Method<&Animator::ResetTrigger>("ResetTrigger", "name")
        .Method<&Animator::GetLayerName>("GetLayerName", "layerIndex")
        .Method<&Animator::GetLayerIndex>("GetLayerIndex", "layerName")
        .Method<&Animator::GetLayerWeight>("GetLayerWeight", "layerIndex")
        .Method<&Animator::SetLayerWeight>("SetLayerWeight", "layerIndex", "weight")
        .Method<&Animator::GetCurrentAnimatorStateInfo>("GetCurrentAnimatorStateInfo", "layerIndex")
        .Method<&Animator::GetNextAnimatorStateInfo>("GetNextAnimatorStateInfo", "layerIndex")
        .Method<&Animator::IsInTransition>("IsInTransition", "layerIndex")
        .Method<&Animator::GetCurrentAnimatorClipInfo>("GetCurrentAnimatorClipInfo", "layerIndex")
        .Method<&Animator::HasState>("HasState", "layerIndex", "stateName")
        .Method<&Animator::Play>("Play", "stateName", Arg("layer", -1), Arg("normalizedTime", 0.0f))
        .Method<&Animator::CrossFade>("CrossFade", "stateName", "normalizedTransitionDuration",
                                      Arg("layer", -1), Arg("normalizedTimeOffset", 0.0f))
        .Method<&Animator::CrossFadeInFixedTime>("CrossFadeInFixedTime", "stateName",
                                                 "fixedTransitionDuration", Arg("layer", -1),
                                                 Arg("fixedTimeOffset", 0.0f))
        .Method<&Animator::Rebind>("Rebind")
        .Method<&Animator::Update>("Update", "deltaTime");
}

}  // namespace

void DeclareAnimationClasses(Classes& classes) {
    DeclareClips(classes);
    DeclareLegacy(classes);
    DeclareMachines(classes);
    DeclareAnimator(classes);
    DeclareGltfClips();
    // The order matters: both players move their objects before the culling groups are evaluated,
    // so culling sees this frame's poses. Animator steps after Animation, so its values stand
    // where both drive the same property. BeforeEvaluateAll runs through Log::Guard and has to
    // come before EvaluateAll.
    FrameLoop::Animation += [] {
        Animation::StepAll(Time::DeltaTime());
        Animator::StepAll(Time::DeltaTime());
        Log::Guard(CullingGroup::BeforeEvaluateAll);
        CullingGroup::EvaluateAll();
    };
}

}  // namespace qel
