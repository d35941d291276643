#pragma once

#include "engine/base/math.h"
#include "engine/widgets/events/widget_event_handler.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

namespace qel {

class Widget;

/// Tints a widget by the state of the pointer over its own object: normal, hovered, pressed or disabled.
/// The tint fades over `duration`.
class ButtonColor : public Component, public WidgetEventHandler {
public:
    enum class State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

    Ref<SceneObject> tweenTarget;  ///< Whose widget is tinted; its own object when unset.
    Color hover{225 / 255.0f, 200 / 255.0f, 150 / 255.0f, 1};
    Color pressed{183 / 255.0f, 163 / 255.0f, 123 / 255.0f, 1};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1};
    float duration = 0.2f;

    /// The colour of the Normal state: the target's colour when the button first woke, unless set.
    Color GetDefaultColor();
    void SetDefaultColor(Color color);

    State GetState() const { return _state; }
    void SetState(State state, bool instant);

    /// Whether it takes clicks: its collider is enabled. Disabling it shows the Disabled state.
    virtual bool IsInteractive() const;
    virtual void SetInteractive(bool enabled);

    /// Puts the target back to the colour of the state at once.
    void ResetDefaultColor();

    void OnHover(bool over) override;
    void OnPress(bool down) override;
    void OnDragOver(SceneObject* dragged) override;
    void OnDragOut(SceneObject* dragged) override;

protected:
    void Wake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Where a subclass changes more than the colour (the sprite of a button).
    virtual void OnStateChanged(State /*state*/, bool /*instant*/) {}

    Widget* TargetWidget() const;
    Color ColorOf(State state);

    State _state = State::Normal;
    bool _pressedNow = false;

private:
    void Init();

    Color _defaultColor{1, 1, 1, 1}, _from{1, 1, 1, 1}, _to{1, 1, 1, 1};
    float _fade = 1;
    bool _initDone = false;
};

}  // namespace qel
