#pragma once

#include "engine/base/delegate.h"
#include "engine/base/math.h"
#include "engine/widgets/events/widget_event_handler.h"
#include "engine/widgets/input/input_session.h"
#include "engine/world/component.h"

#include <functional>
#include <string>

namespace qel {

class WidgetLabel;
class WidgetTexture;

/// An input field: a label that shows its value, a caret and a selection. It sits on the label's object. A
/// press on the label selects it (through the event camera) and opens the keyboard; what the keyboard types comes in as a delta each frame
/// (see TextKeyboard), or as the whole value from the engine's own keyboard for a field that shows its input
/// and supports Arabic. While
/// selected, the label shows what is typed without markup or ellipsis. Main thread only.
class WidgetInput : public Component, public WidgetEventHandler, private InputSession::Field {
public:
    enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };

    /// The label that shows the value; the field's own object's when unset at its start.
    Ref<WidgetLabel> label;
    std::string defaultText;  ///< Shown while the value is empty and the field is not selected.
    Color defaultColor{0.7f, 0.7f, 0.7f, 1}, activeTextColor{1, 1, 1, 1};
    Color caretColor{1, 1, 1, 0.8f}, selectionColor{1, 0.87f, 0.55f, 0.5f};
    InputType inputType = InputType::Standard;
    int32_t keyboardType = 0;  ///< As the native keyboard numbers them: 0 Default ... 7 EmailAddress.
    InputReturnKey onReturnKey = InputReturnKey::Default;
    InputDesktopReturnKey onDesktopReturnKey = InputDesktopReturnKey::Default;
    int32_t characterLimit = 0;  ///< In UTF-16 units; 0 for none.

    bool hideInput = false;        ///< The native keyboard shows no text box of its own.
    bool isSupportArabic = false;  ///< Show the value through the input field's Arabic fix.

    /// Raised on submit (Return, or the keyboard closing), and whenever the value changes.
    Delegate<> onSubmit, onChange;

    /// Shows typed Arabic; the framework sets it. Unset, the value shows as it is.
    static inline std::function<std::string(const std::string&)> FixArabic;

    /// The selected field, or null.
    static WidgetInput* Current() { return _current; }

    std::string GetValue() const;
    void SetValue(const std::string& value);
    bool IsSelected() const { return _current.Get() == this; }
    void SetSelected(bool selected);
    int32_t GetCursorPosition() const { return _session.SelectionEnd; }
    void SetCursorPosition(int32_t position);
    int32_t GetSelectionStart() const { return _session.SelectionStart; }
    int32_t GetSelectionEnd() const { return _session.SelectionEnd; }
    void SetSelection(int32_t start, int32_t end);
    void SelectAll();
    /// Types the text at the caret, as the keyboard would.
    void Insert(const std::string& text);

    void Submit() override;
    void RemoveFocus() { SetSelected(false); }

    /// What the label shows.
    std::string ShownText() const;
    void RefreshLabel() override;

private:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

protected:
    /// A field that stays selected, as for a chat, overrides these two.
    void Deselect() override;
    void OnSelect(bool selected) override;

private:
    void OnPress(bool pressed) override;
    /// The caret keys of a desktop keyboard: Left, Right, Home, End, and Delete after the caret.
    void OnKey(KeyCode key) override;
    struct CaretLayout;
    CaretLayout LayOut() const;
    void UpdateCaret();
    /// The value index nearest to where the current press lands on the label.
    int32_t IndexUnderPointer() const;
    WidgetTexture& MakeMark(const char* name, int depthOffset);

    static inline Ref<WidgetInput> _current;
    InputSession _session;
    bool mEllipsis = false;  ///< The label's ellipsis, kept while selected.
    bool _encoding = true;
    Ref<WidgetTexture> _caret, _selection;
    float _blink = 0;
    std::string _lastValue;
};

}  // namespace qel
