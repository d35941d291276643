/*
 * Fades a widget's colour towards the one for the current pointer state. Event handlers and
 * OnEnable choose a state, SetState records the start and end colours, and Update moves between
 * them frame by frame until _fade reaches 1. The target's own colour is read once by Init, before
 * any tint, and the methods that depend on it call Init first, so they work before Wake too.
 */
#include "engine/widgets/controls/button_color.h"

#include "engine/widgets/events/widget_camera.h"
#include "engine/widgets/events/widget_collider.h"
#include "engine/widgets/widget.h"
#include "engine/world/time.h"

namespace qel {
namespace {

// Returning b itself at the end avoids rounding, so a finished fade lands exactly on the state's
// colour.
Color Mix(Color a, Color b, float t) {
    if (t >= 1) return b;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

Widget* ButtonColor::TargetWidget() const {
    SceneObject* target = tweenTarget ? tweenTarget.Get() : &GetSceneObject();
    return target->GetComponent<Widget>();
}

void ButtonColor::Init() {
    if (_initDone) return;
    _initDone = true;
    if (const Widget* widget = TargetWidget()) _defaultColor = widget->GetColor();
    _from = _to = _defaultColor;
}

void ButtonColor::Wake() {
    Init();
}

Color ButtonColor::GetDefaultColor() {
    Init();
    return _defaultColor;
}

void ButtonColor::SetDefaultColor(Color color) {
    Init();
    _defaultColor = color;
    if (_state == State::Normal) SetState(State::Normal, false);
}

Color ButtonColor::ColorOf(State state) {
    switch (state) {
    case State::Hover: return hover;
    case State::Pressed: return pressed;
    case State::Disabled: return disabledColor;
    case State::Normal: break;
    }
    return GetDefaultColor();
}

void ButtonColor::SetState(State state, bool instant) {
    Init();
    _state = state;
    const Widget* widget = TargetWidget();
    // Starting from the colour the widget has now lets a fade that is cut short turn without a
    // jump.
    _from = widget ? widget->GetColor() : _to;
    _to = ColorOf(state);
    _fade = instant || duration <= 0 ? 1 : 0;
    if (Widget* target = TargetWidget(); target && _fade >= 1) target->SetColor(_to);
    OnStateChanged(state, instant);
}

void ButtonColor::ResetDefaultColor() {
    SetState(_state, true);
}

bool ButtonColor::IsInteractive() const {
    const WidgetCollider* collider = GetSceneObject().GetComponent<WidgetCollider>();
    return Component::IsEnabled() && collider && collider->IsEnabled();
}

void ButtonColor::SetInteractive(bool enabled) {
    if (WidgetCollider* collider = GetSceneObject().GetComponent<WidgetCollider>())
        collider->SetEnabled(enabled);
    SetState(enabled ? State::Normal : State::Disabled, false);
}

void ButtonColor::OnEnable() {
    Init();
    const bool over = WidgetCamera::HoveredObject() == &GetSceneObject();
    SetState(!IsInteractive() ? State::Disabled : over ? State::Hover : State::Normal, true);
}

void ButtonColor::OnDisable() {
    // Before Init the stored default is just white, not the widget's colour, so nothing is
    // restored.
    if (_initDone && TargetWidget()) TargetWidget()->SetColor(_defaultColor);
}

void ButtonColor::Update() {
    if (_fade >= 1) return;
    // Unscaled time keeps the fade running while game time is slowed or stopped. With a duration
    // of 0.2, a frame of 0.05 s adds 0.25. The duration is tested again because it is public and
    // may change during a fade.
    _fade = duration > 0 ? std::min(1.0f, _fade + Time::UnscaledDeltaTime() / duration) : 1;
    if (Widget* widget = TargetWidget()) widget->SetColor(Mix(_from, _to, _fade));
}

void ButtonColor::OnHover(bool over) {
    // A held press keeps its tint; OnDragOut and OnDragOver change it instead.
    if (!IsInteractive() || _pressedNow) return;
    SetState(over ? State::Hover : State::Normal, false);
}

void ButtonColor::OnPress(bool down) {
    if (!IsInteractive()) return;
    _pressedNow = down;
    if (down) return SetState(State::Pressed, false);
    const bool over = WidgetCamera::currentTouch &&
                      WidgetCamera::currentTouch->current.Get() == &GetSceneObject() &&
                      WidgetCamera::currentTouch->id < 0;  // Only a mouse hovers after it lets go.
    SetState(over ? State::Hover : State::Normal, false);
}

void ButtonColor::OnDragOver(SceneObject*) {
    if (IsInteractive() && _pressedNow) SetState(State::Pressed, false);
}

void ButtonColor::OnDragOut(SceneObject*) {
    // _pressedNow stays set, so dragging back over the button shows Pressed again.
    if (IsInteractive() && _pressedNow) SetState(State::Normal, false);
}

}  // namespace qel
