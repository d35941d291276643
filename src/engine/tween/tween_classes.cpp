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

void DeclareTransformTweens(Classes& classes) {
    classes.Add<TweenPosition, WidgetTweener>("TweenPosition")
        .Field<&TweenPosition::from>("from")
        .Field<&TweenPosition::to>("to")
        .Field<&TweenPosition::worldSpace>("worldSpace")
        .Property<&TweenPosition::Value, &TweenPosition::SetValue>("value")
        .Function<&TweenPosition::Begin>("Begin", "object", "duration", "position", Arg("worldSpace", false));
    classes.Add<TweenRotation, WidgetTweener>("TweenRotation")
        .Field<&TweenRotation::from>("from")
        .Field<&TweenRotation::to>("to")
        .Property<&TweenRotation::Value, &TweenRotation::SetValue>("value")
        .Function<&TweenRotation::Begin>("Begin", "object", "duration", "degrees");
    classes.Add<TweenScale, WidgetTweener>("TweenScale")
        .Field<&TweenScale::from>("from")
        .Field<&TweenScale::to>("to")
        .Property<&TweenScale::Value, &TweenScale::SetValue>("value")
        .Function<&TweenScale::Begin>("Begin", "object", "duration", "scale");
}

}  // namespace

void DeclareTweenClasses(Classes& classes) {
    DeclareTweener(classes);
    DeclareTransformTweens(classes);
}

}  // namespace qel
