/*
 * Tweens that drive an object's transform: each OnUpdate blends between the two ends by the eased
 * factor and writes the result through SetValue. Begin gets the tween from WidgetTweener and hands
 * it to Aim with the new target.
 */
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

// The finished flag is not needed, because TweenBlend returns `to` itself at a factor of 1.
void TweenPosition::OnUpdate(float eased, bool) {
    SetValue(TweenBlend(from, to, eased));
}

TweenPosition& TweenPosition::Begin(SceneObject& object, float duration, Vector3 position, bool worldSpace) {
    TweenPosition& tween = WidgetTweener::Begin<TweenPosition>(object, duration);
    // Set before Aim, because Value and SetValue choose their space by it.
    tween.worldSpace = worldSpace;
    return Aim(tween, duration, position);
}

Vector3 TweenRotation::Value() const {
    return GetTransform().LocalEulerAngles();
}
void TweenRotation::SetValue(Vector3 degrees) {
    GetTransform().SetLocalEulerAngles(degrees);
}
// The blend takes no shortest way: from 350 to 10 degrees it passes 180 at the halfway point.
void TweenRotation::OnUpdate(float eased, bool) {
    SetValue(TweenBlend(from, to, eased));
}

TweenRotation& TweenRotation::Begin(SceneObject& object, float duration, Vector3 degrees) {
    return Aim(WidgetTweener::Begin<TweenRotation>(object, duration), duration, degrees);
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
    return Aim(WidgetTweener::Begin<TweenScale>(object, duration), duration, scale);
}

}  // namespace qel
