#pragma once

#include "engine/widgets/events/widget_event_handler.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

namespace qel {

class WidgetScrollView;

/// Hands the presses, drags and wheel turns on its object (an item of a list) to a scroll view: the one
/// given, else the nearest above it.
class WidgetDragScrollView : public Component, public WidgetEventHandler {
public:
    Ref<WidgetScrollView> scrollView;

    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;
    void OnScroll(float delta) override;

private:
    WidgetScrollView* Find();
};

}  // namespace qel
