#pragma once

#include "engine/widgets/events/widget_event.h"
#include "engine/widgets/events/widget_event_handler.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

namespace qel {

class Widget;

/// A check box, or one of a group of options of which one is on. A click turns it over (an option of a
/// group only turns on); the `activeSprite` shows while it is on.
class WidgetToggle : public Component, public WidgetEventHandler {
public:
    int32_t group = 0;  ///< 0 is no group.
    bool startsActive = false;
    bool optionCanBeNone = false;  ///< A click may turn the group's one option off.
    Ref<Widget> activeSprite;      ///< Fully opaque while on, hidden while off.

    /// The toggle whose `onChange` is running; null otherwise.
    static inline Ref<WidgetToggle> current;

    const std::shared_ptr<WidgetEvent>& onChange() const { return _onChange; }

    bool GetValue() const { return _value; }
    /// Turning one option of a group on turns the others off. `onChange` runs for each one that changed.
    void SetValue(bool on);

    /// The enabled toggle of the group that is on, or null.
    static WidgetToggle* GetActiveToggle(int32_t group);

    void OnClick() override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool notify);
    void Show();

    std::shared_ptr<WidgetEvent> _onChange = std::make_shared<WidgetEvent>();
    bool _value = false, _started = false;
};

}  // namespace qel
