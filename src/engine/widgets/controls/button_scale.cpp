/*
 * Eases a transform's scale between its rest size and the hover or pressed factor, with ScaleTo
 * setting up each change and Update carrying it out in unscaled time.
 */
#include "engine/widgets/controls/button_scale.h"

#include "engine/widgets/events/widget_camera.h"
#include "engine/world/time.h"
#include "engine/world/transform.h"

namespace qel {

Transform& ButtonScale::Target() const {
    return tweenTarget ? *tweenTarget.Get() : GetTransform();
}

void ButtonScale::Wake() {
    _rest = _from = _to = Target().LocalScale();
}

void ButtonScale::OnDisable() {
    Target().SetLocalScale(_rest);
    // Ending the fade here keeps Update from resuming it once the component is enabled again.
    _fade = 1, _to = _rest;
}

void ButtonScale::ScaleTo(Vector3 factor) {
    _from = Target().LocalScale();
    // Factors apply to the rest scale taken in Wake, not the current one, so repeated hovers do
    // not compound.
    _to = _rest * factor;
    _fade = duration > 0 ? 0 : 1;
    if (_fade >= 1) Target().SetLocalScale(_to);
}

void ButtonScale::Update() {
    if (_fade >= 1) return;
    _fade = std::min(1.0f, _fade + Time::UnscaledDeltaTime() / duration);
    Target().SetLocalScale(_fade >= 1 ? _to : _from + (_to - _from) * _fade);
}

void ButtonScale::OnHover(bool over) {
    if (!_down) ScaleTo(over ? hover : Vector3{1, 1, 1});
}

void ButtonScale::OnPress(bool down) {
    _down = down;
    const bool over = WidgetCamera::HoveredObject() == &GetSceneObject();
    ScaleTo(down ? pressed : over ? hover : Vector3{1, 1, 1});
}

void ButtonScale::OnSelect(bool selected) {
    if (!selected && !_down) ScaleTo({1, 1, 1});
}

}  // namespace qel
