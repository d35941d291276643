#pragma once

#include "engine/base/delegate.h"
#include "engine/world/component.h"

namespace qel {

class WidgetLabel;

/// Reveals the text of the label on its object character by character, as if it were being typed; a line
/// that reads from right to left is typed from its right end. The label
/// keeps its whole text and size throughout: characters not yet typed are only transparent.
class TypewriterEffect final : public Component {
public:
    int charsPerSecond = 20;
    float fadeInTime = 0;      ///< Seconds over which each new character fades in.
    float delayOnPeriod = 0;   ///< Further seconds after ".", "!" and "?".
    float delayOnNewLine = 0;  ///< Further seconds before a new line.
    Delegate<> onFinished;     ///< Once the last character is whole.

    /// Whether it is still typing.
    bool IsActive() const { return _active; }

    /// Starts again from nothing, with the label's current text.
    void ResetToBeginning();

    /// Shows everything at once.
    void Finish();

    /// How many characters have appeared.
    int Typed() const { return _typed; }

private:
    void Start() override;
    void Update() override;
    void Show();

    Ref<WidgetLabel> _label;
    std::vector<float> _appeared;  ///< When each character began to appear.
    std::vector<float> _delays;    ///< The pause before each character.
    std::vector<size_t> _order;    ///< For each character in typing order, its place among those shown.
    float _clock = 0, _next = 0;
    int _typed = 0;
    bool _active = false, _reset = true;
};

}  // namespace qel
