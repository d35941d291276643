#pragma once

#include "engine/widgets/events/widget_event.h"
#include "engine/widgets/events/widget_event_handler.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

namespace qel {

class Widget;

/// Shows a value from 0 to 1 as the part of `backgroundWidget` that `foregroundWidget` covers: a filled
/// sprite fills that much, any other widget is cut to that length. A `thumb` sits at the end of the bar.
/// Scroll views use progress bars as their scroll bars.
class WidgetProgressBar : public Component, public WidgetEventHandler {
public:
    enum class FillDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<Widget> foregroundWidget;
    Ref<Widget> backgroundWidget;
    Ref<Transform> thumb;
    FillDirection fillDirection = FillDirection::LeftToRight;
    int32_t numberOfSteps = 0;  ///< Above 1, the value snaps to that many even steps.

    /// The bar whose `onChange` is running; null otherwise.
    static inline Ref<WidgetProgressBar> current;

    const std::shared_ptr<WidgetEvent>& onChange() const { return _onChange; }

    float GetValue() const;
    /// Clamped to [0, 1] (NaN is 0) and snapped to the steps; `onChange` runs when it changed.
    void SetValue(float value) { Set(value, true); }
    /// The same, with `onChange` left out when not `notify`.
    void Set(float value, bool notify);

    /// The alpha of the foreground, the background and the thumb's widget together.
    float GetAlpha() const;
    void SetAlpha(float alpha);

    bool IsHorizontal() const {
        return fillDirection == FillDirection::LeftToRight || fillDirection == FillDirection::RightToLeft;
    }
    bool IsInverted() const {
        return fillDirection == FillDirection::RightToLeft || fillDirection == FillDirection::TopToBottom;
    }

    /// Shows the value now.
    void ForceUpdate();

protected:
    void Start() override;

    /// The widget that spans the whole bar: the background, else the foreground at its full length.
    Widget* FullWidget() const;

private:
    void Show(float value);

    std::shared_ptr<WidgetEvent> _onChange = std::make_shared<WidgetEvent>();
    float _value = 1;
    Vector2 _fullSize;  ///< The foreground's size at its start, which a cut foreground takes at 1.
    bool _measured = false;
};

}  // namespace qel
