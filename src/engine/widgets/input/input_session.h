#pragma once

#include "engine/widgets/input/text_keyboard.h"

#include <string>

namespace qel {

/// What the Return key does in an input field.
enum class InputReturnKey { Default, Submit, NewLine };

/// What the Return key of a desktop's keyboard does; Default does what InputReturnKey says.
enum class InputDesktopReturnKey { Default, Submit, NewLine };

/// The text of an input field while it is edited: the value in UTF-16 units, a selection whose end is the
/// caret, and the keyboard that types into it. WidgetInput shows it; this holds the rules. Main thread only.
class InputSession {
public:
    std::u16string Value;
    int32_t SelectionStart = 0, SelectionEnd = 0;
    int32_t CharacterLimit = 0;  ///< 0 for none.
    InputReturnKey OnReturnKey = InputReturnKey::Default;
    InputDesktopReturnKey OnDesktopReturnKey = InputDesktopReturnKey::Default;

    /// What the session asks of its field.
    struct Field {
        virtual ~Field() = default;
        virtual void Submit() = 0;
        virtual void RefreshLabel() = 0;
        /// Drops the keyboard and ends the selection; the session is closed when it returns.
        virtual void Deselect() = 0;
    };

    /// Opens the keyboard through its hook; false when the program has none.
    bool Open(const TextKeyboard::Request& request);
    TextKeyboard* Keyboard() const { return _keyboard.get(); }
    /// Whether the keyboard is a model that types changes into the value, not one that edits it whole.
    bool TypesChanges() const { return _keyboard && !_keyboard->WholeText(); }
    bool IsOpen() const { return _keyboard != nullptr; }

    /// Applies this frame's delta from the keyboard, and closes when the keyboard is done.
    void Update(Field& field);

    /// Hides the keyboard and forgets it.
    void Close();

    // Editing, as keys would.
    void Insert(std::u16string_view text);
    /// Deletes the selection, or the character before the caret (a surrogate pair as one).
    void Backspace();
    /// Deletes the selection, or the character after the caret.
    void DeleteForward();
    /// The caret place one character before (-1) or after (1) `from`, keeping surrogate pairs whole.
    int32_t Step(int32_t from, int32_t direction) const;
    void Select(int32_t start, int32_t end);
    void SelectAll();
    void CollapseToEnd() { SelectionStart = SelectionEnd; }
    bool HasSelection() const { return SelectionStart != SelectionEnd; }

private:
    void HandleReturn(Field& field, std::u16string_view text);
    void TakeWholeText(Field& field);
    bool LimitValue();

    std::shared_ptr<TextKeyboard> _keyboard;
    std::string _cachedText;
    /// What the value and a whole-text keyboard last agreed on.
    std::string _exchanged;
};

}  // namespace qel
