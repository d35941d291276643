/*
 * Registers the tween types with the reflection registry under the names by which they are looked
 * up, and hooks the tween updates into the frame loop. DeclareTweenClasses runs one helper for
 * each family of types. In their chains a Field binds a data member, a Property a getter with or
 * without a setter, a Method an operation on an object, and a Function one that needs no object. A
 * bare argument name has no default, while Arg carries the value used when the argument is left
 * out. The handlers added at the end advance the tweens of each UpdateType.
 */
#include "engine/tween/tween_classes.h"

#include "engine/gfx/camera.h"
#include "engine/reflect/classes.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/tween/tweens.h"
#include "engine/tween/widget_tweens.h"
#include "engine/world/frame_loop.h"
#include "engine/world/time.h"
#include "engine/world/transform.h"

namespace qel {
namespace {

// Holds WidgetTweener, which the transform and widget tweens declared after it name as their base.
void DeclareTweener(Classes& classes) {
    // These names select the curves in Eased. Halfway through, EaseIn gives about 0.29, EaseOut
    // 0.71 and BounceOut 0.77; an enum value without a case there runs as Linear.
    classes.Enum<Ease>("Ease", {{"Linear", Ease::Linear},
                                {"EaseIn", Ease::EaseIn},
                                {"EaseOut", Ease::EaseOut},
                                {"EaseInOut", Ease::EaseInOut},
                                {"BounceIn", Ease::BounceIn},
                                {"BounceOut", Ease::BounceOut}});
    // The styles differ in what TweenClock does past an end. A step that would reach 1.25 stops at
    // 1 with Once, wraps to 0.25 with Loop, and with PingPong folds back to 0.75 and turns round.
    classes.Enum<TweenStyle>(
        "TweenStyle",
        {{"Once", TweenStyle::Once}, {"Loop", TweenStyle::Loop}, {"PingPong", TweenStyle::PingPong}});
    // The fields are bound straight to the members, while tweenFactor is written through
    // SetTweenFactor. isForward has a getter only, so the direction cannot be assigned. Sample
    // called with a factor alone passes finished as false.
    classes.Add<WidgetTweener, Component>("WidgetTweener")
        .Field<&WidgetTweener::method>("method")
        .Field<&WidgetTweener::style>("style")
        .Field<&WidgetTweener::delay>("delay")
        .Field<&WidgetTweener::duration>("duration")
        .Field<&WidgetTweener::ignoreTimeScale>("ignoreTimeScale")
        .Field<&WidgetTweener::tweenGroup>("tweenGroup")
        .Property<&WidgetTweener::Current>("current")
        .Property<&WidgetTweener::OnFinished>("onFinished")
        .Property<&WidgetTweener::TweenFactor, &WidgetTweener::SetTweenFactor>("tweenFactor")
        .Property<&WidgetTweener::IsForward>("isForward")
        .Method<&WidgetTweener::Play>("Play", Arg("forward", true))
        .Method<&WidgetTweener::PlayForward>("PlayForward")
        .Method<&WidgetTweener::PlayReverse>("PlayReverse")
        .Method<&WidgetTweener::Toggle>("Toggle")
        .Method<&WidgetTweener::ResetToBeginning>("ResetToBeginning")
        .Method<&WidgetTweener::Sample>("Sample", "factor", Arg("finished", false));
}

// In these classes `value` reads and writes the live transform, while `from` and `to` are the
// stored ends; assigning `value` leaves both ends as they were. The C++ Begin of TweenPosition has
// no default for worldSpace, so the false given here serves only callers that come through the
// registry.
void DeclareTransformTweens(Classes& classes) {
    classes.Add<TweenPosition, WidgetTweener>("TweenPosition")
        .Field<&TweenPosition::from>("from")
        .Field<&TweenPosition::to>("to")
        .Field<&TweenPosition::worldSpace>("worldSpace")
        .Property<&TweenPosition::Value, &TweenPosition::SetValue>("value")
        .Function<&TweenPosition::Begin>("Begin", "object", "duration", "position", Arg("worldSpace", false));
    // There is no worldSpace here: `value` is the local Euler angles, in degrees.
    classes.Add<TweenRotation, WidgetTweener>("TweenRotation")
        .Field<&TweenRotation::from>("from")
        .Field<&TweenRotation::to>("to")
        .Property<&TweenRotation::Value, &TweenRotation::SetValue>("value")
        .Function<&TweenRotation::Begin>("Begin", "object", "duration", "degrees");
    // Both ends start as (1, 1, 1) in C++, so a tween whose ends were not set holds the object at
    // scale 1 and does not shrink it to nothing.
    classes.Add<TweenScale, WidgetTweener>("TweenScale")
        .Field<&TweenScale::from>("from")
        .Field<&TweenScale::to>("to")
        .Property<&TweenScale::Value, &TweenScale::SetValue>("value")
        .Function<&TweenScale::Begin>("Begin", "object", "duration", "scale");
}

void DeclareWidgetTweens(Classes& classes) {
    classes.Add<TweenColor, WidgetTweener>("TweenColor")
        .Field<&TweenColor::from>("from")
        .Field<&TweenColor::to>("to")
        .Property<&TweenColor::Value, &TweenColor::SetValue>("value")
        .Function<&TweenColor::Begin>("Begin", "object", "duration", "color");
    classes.Add<TweenAlpha, WidgetTweener>("TweenAlpha")
        .Field<&TweenAlpha::from>("from")
        .Field<&TweenAlpha::to>("to")
        .Property<&TweenAlpha::Value, &TweenAlpha::SetValue>("value")
        .Function<&TweenAlpha::Begin>("Begin", "object", "duration", "alpha");
    // Derives from Component and not from WidgetTweener, so it has none of the play methods or
    // timing fields of the classes above.
    classes.Add<AnimatedAlpha, Component>("AnimatedAlpha").Field<&AnimatedAlpha::alpha>("alpha");
}

// The enums come first, then Tween, then Tweener and Sequence, which name Tween as their base. The
// frame loop handlers are added here too, so a second call would add them again and advance the
// tweens twice in a frame.
void DeclareTweens(Classes& classes) {
    classes.Enum<LoopType>(
        "LoopType",
        {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
    // Each of these values has its own Tweens::Update handler at the end of this function. A new
    // value needs one as well, or nothing here would advance its tweens.
    classes.Enum<UpdateType>(
        "UpdateType",
        {{"Normal", UpdateType::Normal}, {"Late", UpdateType::Late}, {"Fixed", UpdateType::Fixed}});
    // Fast is also the default mode of RotateTo and LocalRotateTo below.
    classes.Enum<RotateMode>("RotateMode", {{"Fast", RotateMode::Fast},
                                            {"FastBeyond360", RotateMode::FastBeyond360},
                                            {"WorldAxisAdd", RotateMode::WorldAxisAdd},
                                            {"LocalAxisAdd", RotateMode::LocalAxisAdd}});
    // Registered without the prefix of its C++ name, so lookups must ask for "PathType".
    classes.Enum<TweenPathType>(
        "PathType", {{"Linear", TweenPathType::Linear}, {"CatmullRom", TweenPathType::CatmullRom}});
    classes.Enum<PathMode>("PathMode", {{"Ignore", PathMode::Ignore},
                                        {"Full3D", PathMode::Full3D},
                                        {"TopDown2D", PathMode::TopDown2D},
                                        {"Sidescroller2D", PathMode::Sidescroller2D}});
    classes.DelegateType("TweenCallback");
    using T = Tween;
    // Where one name stands twice, it serves for both reading and writing; target and link are
    // written through setters of their own. The defaults matter to a bare call: Restart() and
    // Rewind() include the delay, Duration() and Elapsed() include the loops, and Kill() does not
    // complete the tween.
    classes.Add<T>("Tween")
        .Property<&T::ease, &T::ease>("ease")
        .Property<&T::loops, &T::loops>("loops")
        .Property<&T::loopType, &T::loopType>("loopType")
        .Property<&T::delay, &T::delay>("delay")
        .Property<&T::timeScale, &T::timeScale>("timeScale")
        .Property<&T::speedBased, &T::speedBased>("speedBased")
        .Property<&T::relative, &T::relative>("relative")
        .Property<&T::autoKill, &T::autoKill>("autoKill")
        .Property<&T::recyclable, &T::recyclable>("recyclable")
        .Property<&T::updateType, &T::updateType>("updateType")
        .Property<&T::ignoreTimeScale, &T::ignoreTimeScale>("ignoreTimeScale")
        .Property<&T::id, &T::id>("id")
        .Property<&T::target, &T::SetTarget>("target")
        .Property<&T::link, &T::SetLink>("link")
        .Property<&T::onStart, &T::onStart>("onStart")
        .Property<&T::onPlay, &T::onPlay>("onPlay")
        .Property<&T::onPause, &T::onPause>("onPause")
        .Property<&T::onRewind, &T::onRewind>("onRewind")
        .Property<&T::onUpdate, &T::onUpdate>("onUpdate")
        .Property<&T::onStepComplete, &T::onStepComplete>("onStepComplete")
        .Property<&T::onComplete, &T::onComplete>("onComplete")
        .Property<&T::onKill, &T::onKill>("onKill")
        .Property<&T::onWaypointChange, &T::onWaypointChange>("onWaypointChange")
        .Method<&T::Play>("Play")
        .Method<&T::Pause>("Pause")
        .Method<&T::Restart>("Restart", Arg("includeDelay", true))
        .Method<&T::Rewind>("Rewind", Arg("includeDelay", true))
        .Method<&T::Kill>("Kill", Arg("complete", false))
        .Method<&T::Complete>("Complete")
        .Method<&T::Goto>("Goto", "to", Arg("andPlay", false))
        .Method<&T::Duration>("Duration", Arg("includeLoops", true))
        .Method<&T::Elapsed>("Elapsed", Arg("includeLoops", true))
        .Method<&T::ElapsedPercentage>("ElapsedPercentage", Arg("includeLoops", true))
        .Method<&T::CompletedLoops>("CompletedLoops")
        .Method<&T::IsActive>("IsActive")
        .Method<&T::IsPlaying>("IsPlaying")
        .Method<&T::IsComplete>("IsComplete");
    using W = Tweener;
    // Playback control comes from the Tween base. The three properties are read-only, so the ends
    // change through the two methods, where an omitted duration arrives as -1 and not as 0.
    classes.Add<W, Tween>("Tweener")
        .Property<&W::StartValue>("startValue")
        .Property<&W::EndValue>("endValue")
        .Property<&W::PathLength>("pathLength")
        .Method<&W::ChangeStartValue>("ChangeStartValue", "value", Arg("duration", -1.0f))
        .Method<&W::ChangeEndValue>("ChangeEndValue", "value", Arg("duration", -1.0f),
                                    Arg("snapStartValue", false));
    using S = Sequence;
    // Sequence goes by the name "TweenSequence", and its "New" is bound to Tweens::NewSequence, a
    // function outside the class.
    classes.Add<S, Tween>("TweenSequence")
        .Function<&Tweens::NewSequence>("New")
        .Method<&S::Append>("Append", "tween")
        .Method<&S::Prepend>("Prepend", "tween")
        .Method<&S::Insert>("Insert", "atPosition", "tween")
        .Method<&S::Join>("Join", "tween")
        .Method<&S::AppendInterval>("AppendInterval", "interval")
        .Method<&S::PrependInterval>("PrependInterval", "interval")
        .Method<&S::AppendCallback>("AppendCallback", "callback")
        .Method<&S::PrependCallback>("PrependCallback", "callback")
        .Method<&S::InsertCallback>("InsertCallback", "atPosition", "callback");
    // Has no instances. Kill selects by target and KillById by id, and like KillAll both leave the
    // tweens uncompleted unless told otherwise.
    classes.Static("Tweens")
        .Function<&Tweens::KillAll>("KillAll", Arg("complete", false))
        .Function<&Tweens::Kill>("Kill", "target", Arg("complete", false))
        .Function<&Tweens::KillById>("KillById", "id", Arg("complete", false))
        .Function<&Tweens::ClearCachedTweens>("ClearCachedTweens")
        .Function<&Tweens::PlayingCount>("PlayingCount")
        .Function<&Tweens::PooledCount>("PooledCount")
        .Function<&Tweens::SetCapacity>("SetCapacity", "tweens", "pooled");
    namespace S2 = TweenShortcuts;
    // Adds methods to a class declared elsewhere. The functions are free ones in TweenShortcuts,
    // so the transform itself is passed to them as an argument and is not among the names listed.
    // Most registered names gain a "To" that the C++ names lack.
    classes.Extend<Transform>()
        .Method<&S2::Move>("MoveTo", "to", "duration")
        .Method<&S2::LocalMove>("LocalMoveTo", "to", "duration")
        .Method<&S2::Rotate>("RotateTo", "degrees", "duration", Arg("mode", RotateMode::Fast))
        .Method<&S2::LocalRotate>("LocalRotateTo", "degrees", "duration", Arg("mode", RotateMode::Fast))
        .Method<&S2::Scale>("ScaleTo", "to", "duration")
        .Method<&S2::Jump>("JumpTo", "to", "jumpPower", "numJumps", "duration")
        .Method<&S2::ShakePosition>("ShakePosition", "duration", "strength", Arg("vibrato", 10))
        .Method<&S2::Path>("PathTo", "waypoints", "duration", Arg("pathType", TweenPathType::Linear),
                           Arg("pathMode", PathMode::Ignore))
        .Method<&S2::LocalPath>("LocalPathTo", "waypoints", "duration",
                                Arg("pathType", TweenPathType::Linear), Arg("pathMode", PathMode::Ignore));
    // Works as for Transform above, with the camera as the object that the call is made on.
    classes.Extend<Camera>()
        .Method<&S2::OrthoSize>("OrthoSizeTo", "to", "duration")
        .Method<&S2::FieldOfView>("FieldOfViewTo", "to", "duration");
    // Normal tweens move after the routines, late ones after the late updates, fixed ones in each fixed step.
    FrameLoop::Animation +=
        [] { Tweens::Update(UpdateType::Normal, Time::DeltaTime(), Time::UnscaledDeltaTime()); };
    // Takes the same two frame times as the normal update; only the point in the frame differs.
    FrameLoop::Sound +=
        [] { Tweens::Update(UpdateType::Late, Time::DeltaTime(), Time::UnscaledDeltaTime()); };
    // The fixed step stands for both the scaled and the unscaled time, so ignoreTimeScale cannot
    // change how far a fixed tween moves in one step.
    FrameLoop::Physics +=
        [] { Tweens::Update(UpdateType::Fixed, Time::FixedDeltaTime(), Time::FixedDeltaTime()); };
}

}  // namespace

// DeclareTweener must stay ahead of the next two calls, which build on WidgetTweener, and of
// DeclareTweens, whose tweens have an ease too.
void DeclareTweenClasses(Classes& classes) {
    DeclareTweener(classes);
    DeclareTransformTweens(classes);
    DeclareWidgetTweens(classes);
    DeclareTweens(classes);
}

}  // namespace qel
