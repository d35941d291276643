#pragma once

#include "engine/base/math.h"
#include "engine/tween/widget_tweener.h"

namespace qel {

/// Moves its object from `from` to `to`, in its parent's space or, with `worldSpace`, the world's.
class TweenPosition : public WidgetTweener {
public:
    Vector3 from, to;
    bool worldSpace = false;

    Vector3 Value() const;
    void SetValue(Vector3 position);

    static TweenPosition& Begin(SceneObject& object, float duration, Vector3 position, bool worldSpace);

protected:
    void OnUpdate(float eased, bool finished) override;
};

/// Turns its object between two sets of Euler angles, blended angle by angle, so that 0 to 360 is a full
/// turn.
class TweenRotation : public WidgetTweener {
public:
    Vector3 from, to;

    Vector3 Value() const;
    void SetValue(Vector3 degrees);

    static TweenRotation& Begin(SceneObject& object, float duration, Vector3 degrees);

protected:
    void OnUpdate(float eased, bool finished) override;
};

/// Scales its object from `from` to `to`.
class TweenScale : public WidgetTweener {
public:
    Vector3 from{1, 1, 1}, to{1, 1, 1};

    Vector3 Value() const;
    void SetValue(Vector3 scale);

    static TweenScale& Begin(SceneObject& object, float duration, Vector3 scale);

protected:
    void OnUpdate(float eased, bool finished) override;
};

/// `from` at 0 and `to` at 1, exactly at both ends.
template <class T>
T TweenBlend(const T& from, const T& to, float eased) {
    if (eased == 0) return from;
    if (eased == 1) return to;
    return from + (to - from) * eased;
}

}  // namespace qel
