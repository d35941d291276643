#pragma once

#include "engine/base/math.h"
#include "engine/widgets/events/widget_event_handler.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

namespace qel {

/// Grows its target while the pointer hovers over or presses its own object, over `duration`.
class ButtonScale : public Component, public WidgetEventHandler {
public:
    Ref<Transform> tweenTarget;  ///< Its own transform when unset.
    Vector3 hover{1.1f, 1.1f, 1.1f};
    Vector3 pressed{1.05f, 1.05f, 1.05f};
    float duration = 0.2f;

    void OnHover(bool over) override;
    void OnPress(bool down) override;
    void OnSelect(bool selected) override;

protected:
    void Wake() override;
    void OnDisable() override;
    void Update() override;

private:
    Transform& Target() const;
    void ScaleTo(Vector3 factor);

    Vector3 _rest{1, 1, 1}, _from{1, 1, 1}, _to{1, 1, 1};
    float _fade = 1;
    bool _down = false;
};

}  // namespace qel
