#include "engine/tween/transform_tweens.h"

#include "engine/world/scene_object.h"
#include "engine/world/transform.h"

namespace qel {

Vector3 TweenPosition::Value() const {
    const Transform& transform = GetTransform();
    return worldSpace ? transform.Position() : transform.LocalPosition();
}

void TweenPosition::SetValue(Vector3 position) {
    Transform& transform = GetTransform();
    worldSpace ? transform.SetPosition(position) : transform.SetLocalPosition(position);
}

void TweenPosition::OnUpdate(float eased, bool) {
    SetValue(TweenBlend(from, to, eased));
}

TweenPosition& TweenPosition::Begin(SceneObject& object, float duration, Vector3 position, bool worldSpace) {
    TweenPosition& tween = WidgetTweener::Begin<TweenPosition>(object, duration);
    tween.worldSpace = worldSpace;
    tween.from = tween.Value();
    tween.to = position;
    if (duration <= 0) tween.Sample(1, true), tween.SetEnabled(false);
    return tween;
}

Vector3 TweenRotation::Value() const {
    return GetTransform().LocalEulerAngles();
}
void TweenRotation::SetValue(Vector3 degrees) {
    GetTransform().SetLocalEulerAngles(degrees);
}
void TweenRotation::OnUpdate(float eased, bool) {
    SetValue(TweenBlend(from, to, eased));
}

TweenRotation& TweenRotation::Begin(SceneObject& object, float duration, Vector3 degrees) {
    TweenRotation& tween = WidgetTweener::Begin<TweenRotation>(object, duration);
    tween.from = tween.Value();
    tween.to = degrees;
    if (duration <= 0) tween.Sample(1, true), tween.SetEnabled(false);
    return tween;
}

Vector3 TweenScale::Value() const {
    return GetTransform().LocalScale();
}
void TweenScale::SetValue(Vector3 scale) {
    GetTransform().SetLocalScale(scale);
}
void TweenScale::OnUpdate(float eased, bool) {
    SetValue(TweenBlend(from, to, eased));
}

TweenScale& TweenScale::Begin(SceneObject& object, float duration, Vector3 scale) {
    TweenScale& tween = WidgetTweener::Begin<TweenScale>(object, duration);
    tween.from = tween.Value();
    tween.to = scale;
    if (duration <= 0) tween.Sample(1, true), tween.SetEnabled(false);
    return tween;
}

}  // namespace qel
