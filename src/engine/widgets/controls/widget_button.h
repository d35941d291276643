#pragma once

#include "engine/widgets/controls/button_color.h"
#include "engine/widgets/events/widget_event.h"

#include <string>

namespace qel {

class WidgetSprite;

/// A button: tints its target by state, shows a sprite per state when names are given, and runs `onClick`
/// when clicked while it takes clicks.
class WidgetButton : public ButtonColor {
public:
    std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;
    bool pixelSnap = false;  ///< A state's sprite keeps its natural size.

    /// The button whose `onClick` is running; null otherwise.
    static inline Ref<WidgetButton> current;

    const std::shared_ptr<WidgetEvent>& onClick() const { return _onClick; }

    /// The sprite of the child "button_sprite", or null.
    WidgetSprite* GetSprite() const;
    void HideSprite();

    void OnClick() override;

protected:
    void OnStateChanged(State state, bool instant) override;

private:
    std::shared_ptr<WidgetEvent> _onClick = std::make_shared<WidgetEvent>();
};

}  // namespace qel
