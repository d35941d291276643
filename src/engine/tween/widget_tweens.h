#pragma once

#include "engine/tween/widget_tweener.h"

namespace qel {

class Widget;
class WidgetRect;

/// Tints the widget on its object from `from` to `to`.
class TweenColor : public WidgetTweener {
public:
    Color from{1, 1, 1, 1}, to{1, 1, 1, 1};

    Color Value() const;
    void SetValue(Color color);

    static TweenColor& Begin(SceneObject& object, float duration, Color color);

protected:
    void OnUpdate(float eased, bool finished) override;

private:
    Widget* Target() const;
};

/// Fades the widget or panel on its object from `from` to `to`.
class TweenAlpha : public WidgetTweener {
public:
    float from = 1, to = 1;

    float Value() const;
    void SetValue(float alpha);

    static TweenAlpha& Begin(SceneObject& object, float duration, float alpha);

protected:
    void OnUpdate(float eased, bool finished) override;

private:
    WidgetRect* Target() const;
};

/// Hands its `alpha` to the widget or panel on its object every frame, so that an animation clip, which
/// can move only plain fields, can fade a widget.
class AnimatedAlpha : public Component {
public:
    float alpha = 1;

protected:
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;
};

}  // namespace qel
