#include "engine/tween/tween_classes.h"

#include "engine/reflect/classes.h"
#include "engine/tween/transform_tweens.h"

namespace qel {
namespace {

void DeclareTweener(Classes& classes) {
    classes.Enum<Ease>("Ease", {{"Linear", Ease::Linear},
                                {"EaseIn", Ease::EaseIn},
                                {"EaseOut", Ease::EaseOut},
                                {"EaseInOut", Ease::EaseInOut},
                                {"BounceIn", Ease::BounceIn},
                                {"BounceOut", Ease::BounceOut}});
    classes.Enum<TweenStyle>(
        "TweenStyle",
        {{"Once", TweenStyle::Once}, {"Loop", TweenStyle::Loop}, {"PingPong", TweenStyle::PingPong}});
    classes.Add<WidgetTweener, Component>("WidgetTweener")
        .Field<&WidgetTweener::Method>("Method")
        .Field<&WidgetTweener::Style>("Style")
        .Field<&WidgetTweener::Delay>("Delay")
        .Field<&WidgetTweener::Duration>("Duration")
        .Field<&WidgetTweener::IgnoreTimeScale>("IgnoreTimeScale")
        .Field<&WidgetTweener::TweenGroup>("TweenGroup")
        .Property<&WidgetTweener::Current>("Current")
        .Property<&WidgetTweener::OnFinished>("OnFinished")
        .Property<&WidgetTweener::TweenFactor, &WidgetTweener::SetTweenFactor>("TweenFactor")
        .Property<&WidgetTweener::IsForward>("IsForward")
        .Method<&WidgetTweener::Play>("Play", Arg("forward", true))
        .Method<&WidgetTweener::PlayForward>("PlayForward")
        .Method<&WidgetTweener::PlayReverse>("PlayReverse")
        .Method<&WidgetTweener::Toggle>("Toggle")
        .Method<&WidgetTweener::ResetToBeginning>("ResetToBeginning")
        .Method<&WidgetTweener::Sample>("Sample", "factor", Arg("finished", false));
}

void DeclareTransformTweens(Classes& classes) {
    classes.Add<TweenPosition, WidgetTweener>("TweenPosition")
        .Field<&TweenPosition::From>("From")
        .Field<&TweenPosition::To>("To")
        .Field<&TweenPosition::WorldSpace>("WorldSpace")
        .Property<&TweenPosition::Value, &TweenPosition::SetValue>("Value")
        .Function<&TweenPosition::Begin>("Begin", "object", "duration", "position", Arg("worldSpace", false));
    classes.Add<TweenRotation, WidgetTweener>("TweenRotation")
        .Field<&TweenRotation::From>("From")
        .Field<&TweenRotation::To>("To")
        .Property<&TweenRotation::Value, &TweenRotation::SetValue>("Value")
        .Function<&TweenRotation::Begin>("Begin", "object", "duration", "degrees");
    classes.Add<TweenScale, WidgetTweener>("TweenScale")
        .Field<&TweenScale::From>("From")
        .Field<&TweenScale::To>("To")
        .Property<&TweenScale::Value, &TweenScale::SetValue>("Value")
        .Function<&TweenScale::Begin>("Begin", "object", "duration", "scale");
}

}  // namespace

void DeclareTweenClasses(Classes& classes) {
    DeclareTweener(classes);
    DeclareTransformTweens(classes);
}

}  // namespace qel
