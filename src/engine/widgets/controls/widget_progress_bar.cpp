/*
 * Holds a value from 0 to 1 and lays out the foreground, background and thumb to match. Set keeps
 * the clamped value as given, GetValue rounds it to a step on each read, and Show draws the
 * rounded one, so the picture and the change notice agree with what callers read.
 */
#include "engine/widgets/controls/widget_progress_bar.h"

#include "engine/widgets/widget.h"
#include "engine/widgets/widget_basic_sprite.h"

#include <cmath>

namespace qel {

float WidgetProgressBar::GetValue() const {
    // Both ends count as steps: 5 steps lie 0.25 apart, and 0.6 becomes round(2.4) / 4 = 0.5.
    if (numberOfSteps > 1) return std::round(_value * (numberOfSteps - 1)) / (numberOfSteps - 1);
    return _value;
}

void WidgetProgressBar::Set(float value, bool notify) {
    const float before = GetValue();
    // NaN is caught first because std::clamp would pass it through.
    _value = std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
    const float after = GetValue();
    Show(after);
    // Snapped values are compared, so a move within one step runs no listener.
    if (after == before || !notify) return;
    const Ref<WidgetProgressBar> outer = current;
    current = this;
    _onChange->Execute();
    current = outer;
}

float WidgetProgressBar::GetAlpha() const {
    if (const Widget* widget = foregroundWidget) return widget->GetAlpha();
    if (const Widget* widget = backgroundWidget) return widget->GetAlpha();
    return 1;
}

void WidgetProgressBar::SetAlpha(float alpha) {
    for (Widget* widget : {foregroundWidget.Get(), backgroundWidget.Get()}) {
        if (widget) widget->SetAlpha(alpha);
    }
    if (Transform* at = thumb) {
        if (auto* widget = at->GetSceneObject().GetComponent<Widget>()) widget->SetAlpha(alpha);
    }
}

Widget* WidgetProgressBar::FullWidget() const {
    return backgroundWidget ? backgroundWidget.Get() : foregroundWidget.Get();
}

void WidgetProgressBar::Start() {
    ForceUpdate();
}

void WidgetProgressBar::ForceUpdate() {
    Show(GetValue());
}

void WidgetProgressBar::Show(float value) {
    Widget* foreground = foregroundWidget;
    // Measured once, before the first cut; measuring a cut foreground again would shrink the bar
    // with each update.
    if (foreground && !_measured) {
        _measured = true;
        _fullSize = foreground->LocalSize();
    }
    if (auto* sprite = dynamic_cast<WidgetBasicSprite*>(foreground);
        sprite && sprite->GetType() == SpriteType::Filled) {
        sprite->SetFillDirection(IsHorizontal() ? qel::FillDirection::Horizontal
                                                : qel::FillDirection::Vertical);
        sprite->SetInvert(IsInverted());
        sprite->SetFillAmount(value);
    } else if (foreground) {
        // Cut to length; the widget's pivot stays where the bar starts.
        const int width = std::max(foreground->MinWidth(), int(std::lround(_fullSize.x * value)));
        const int height = std::max(foreground->MinHeight(), int(std::lround(_fullSize.y * value)));
        IsHorizontal() ? foreground->SetWidth(width) : foreground->SetHeight(height);
        // The minimum size would leave a stub at zero, so the foreground is switched off there.
        foreground->SetEnabled(value > 0.001f);
    }

    if (Transform* at = thumb; at && FullWidget()) {
        // Along the bar's middle line, from its start side to its end side.
        const Widget& full = *FullWidget();
        const auto corners = full.WorldCorners();  // bottom-left, top-left, top-right, bottom-right
        // The line below runs left to right or bottom to top, so an inverted bar at 0.25 has its
        // thumb at 0.75.
        const float along = IsInverted() ? 1 - value : value;
        const Vector3 start =
            IsHorizontal() ? (corners[0] + corners[1]) * 0.5f : (corners[0] + corners[3]) * 0.5f;
        const Vector3 end =
            IsHorizontal() ? (corners[2] + corners[3]) * 0.5f : (corners[1] + corners[2]) * 0.5f;
        at->SetPosition(start + (end - start) * along);
    }
}

}  // namespace qel
