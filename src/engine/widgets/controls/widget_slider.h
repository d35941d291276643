#pragma once

#include "engine/widgets/controls/widget_progress_bar.h"

#include <optional>

namespace qel {

/// A progress bar that the user sets by pressing or dragging on it, or with the arrow keys while it is
/// selected.
class WidgetSlider : public WidgetProgressBar {
public:
    /// Runs when a press or drag on it ends.
    Delegate<> onDragFinished;

    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;
    void OnKey(KeyCode key) override;

private:
    /// The value under the current pointer, when it meets the bar.
    std::optional<float> ValueUnderPointer() const;
};

}  // namespace qel
