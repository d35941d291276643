/*
 * Moves a colour or an alpha between two ends, looking the target component up on the tween's own
 * object at each read and write. Begin readies the tween, then Aim takes the current value as its
 * start. Without the component, reads give white or 1 and writes do nothing.
 */
#include "engine/tween/widget_tweens.h"

#include "engine/tween/transform_tweens.h"
#include "engine/widgets/widget.h"

namespace qel {
namespace {

Color Blend(Color from, Color to, float eased) {
    // The ends come back exactly, free of the rounding in the sum below. Halfway from 0.2 to 0.6
    // gives 0.4; a factor above 1 goes past `to`, as nothing here clamps it.
    if (eased == 0) return from;
    if (eased == 1) return to;
    return {from.r + (to.r - from.r) * eased, from.g + (to.g - from.g) * eased,
            from.b + (to.b - from.b) * eased, from.a + (to.a - from.a) * eased};
}

}  // namespace

Widget* TweenColor::Target() const {
    return GetSceneObject().GetComponent<Widget>();
}

Color TweenColor::Value() const {
    const Widget* widget = Target();
    return widget ? widget->GetColor() : Color{1, 1, 1, 1};
}

void TweenColor::SetValue(Color color) {
    if (Widget* widget = Target()) widget->SetColor(color);
}

void TweenColor::OnUpdate(float eased, bool) {
    SetValue(Blend(from, to, eased));
}

TweenColor& TweenColor::Begin(SceneObject& object, float duration, Color color) {
    return Aim(WidgetTweener::Begin<TweenColor>(object, duration), duration, color);
}

WidgetRect* TweenAlpha::Target() const {
    return GetSceneObject().GetComponent<WidgetRect>();
}

float TweenAlpha::Value() const {
    const WidgetRect* rect = Target();
    return rect ? rect->GetAlpha() : 1;
}

void TweenAlpha::SetValue(float alpha) {
    if (WidgetRect* rect = Target()) rect->SetAlpha(alpha);
}

void TweenAlpha::OnUpdate(float eased, bool) {
    SetValue(TweenBlend(from, to, eased));
}

TweenAlpha& TweenAlpha::Begin(SceneObject& object, float duration, float alpha) {
    return Aim(WidgetTweener::Begin<TweenAlpha>(object, duration), duration, alpha);
}

void AnimatedAlpha::LateUpdate() {
    WidgetRect* rect = GetSceneObject().GetComponent<WidgetRect>();
    // Compared with the widget's own alpha, so a change made elsewhere is overwritten too.
    if (rect && rect->GetAlpha() != alpha) rect->SetAlpha(alpha);
}

}  // namespace qel
