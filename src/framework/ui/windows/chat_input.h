#pragma once

#include "engine/widgets/input/widget_input.h"

namespace qel {

/// A chat's input field: it stays selected when the player taps elsewhere, so the soft keyboard stays open
/// until Lua deselects it.
class ChatInput final : public WidgetInput {
public:
    void Deselect() override { WidgetInput::Deselect(); }

protected:
    void OnSelect(bool isSelected) override {
        if (isSelected) WidgetInput::OnSelect(true);
    }
};

}  // namespace qel
