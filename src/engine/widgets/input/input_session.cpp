/*
 * Applies what a keyboard types to a UTF-16 value and its selection. Update runs once a frame and
 * takes one of two paths: a keyboard that edits the whole text is synchronised with the value, and
 * any other delivers a delta of deletions and insertions. Both paths end by submitting, unless
 * canceled, and closing once the keyboard is done or inactive. The editing methods keep surrogate
 * pairs whole when they step or delete.
 */
#include "engine/widgets/input/input_session.h"

#include "engine/base/text.h"

#include <algorithm>

namespace qel {

bool InputSession::Open(const TextKeyboard::Request& request) {
    // An open keyboard is kept, and the new request is ignored.
    if (_keyboard) return true;
    if (!TextKeyboard::Open) return false;
    _keyboard = TextKeyboard::Open(request);
    _cachedText.clear();
    _exchanged = request.Text;
    return _keyboard != nullptr;
}

void InputSession::Close() {
    if (_keyboard) _keyboard->SetActive(false);
    _keyboard = nullptr;
    _cachedText.clear();
    _exchanged.clear();
}

void InputSession::Update(Field& field) {
    if (!_keyboard) return;
    TextKeyboard& keyboard = *_keyboard;
    keyboard.Update();
    if (keyboard.WholeText()) return TakeWholeText(field);
    // What came in before the keyboard closed still counts: the last word and the close may come together.
    _cachedText = keyboard.text();
    const std::u16string typed = Text::ToUtf16(_cachedText);
    // A composition that starts or ends counts as a change even without text, because the
    // selection has to follow it.
    const bool changed = !typed.empty() || keyboard.leftMoveLen() >= 1 ||
                         keyboard.isComposing() != keyboard.isComposingBeforeInput();
    if (changed) {
        // The composed text is held as the selection. Collapsing it first makes the deletions
        // count from the caret instead of removing the whole range at once.
        if (keyboard.isComposingBeforeInput()) CollapseToEnd();
        // Counted in units, but a surrogate pair goes as a whole.
        for (int32_t units = keyboard.leftMoveLen(); units > 0 && (SelectionEnd > 0 || HasSelection());) {
            const size_t before = Value.size();
            Backspace();
            // With leftMoveLen 2 and a surrogate pair before the caret, one Backspace removes both
            // units and the loop ends.
            units -= std::max<int32_t>(1, int32_t(before - Value.size()));
        }
        bool returned = false;
        if (!typed.empty()) {
            if (typed.find(u'\n') != std::u16string::npos) {
                HandleReturn(field, typed);
                returned = !_keyboard;
            } else {
                Insert(typed);
            }
        }
        // A submitting Return has closed the session and may have released the keyboard, so
        // nothing below may touch the reference.
        if (returned) {
            _cachedText.clear();
            return;
        }
        if (keyboard.isComposing()) {
            // Selects what is still being composed: with the caret at 5 and a composingLen of 2,
            // the selection runs from 3 to 5.
            SelectionStart = std::max(0, SelectionEnd - keyboard.composingLen());
        } else if (keyboard.isComposingBeforeInput()) {
            field.RefreshLabel();
        }
        // Clears the delta, which would otherwise be applied again in the next frame.
        keyboard.Reset();
        _cachedText.clear();
        field.RefreshLabel();
    }
    if (keyboard.done() || !keyboard.active()) {
        if (!keyboard.wasCanceled()) field.Submit();
        field.Deselect();
        Close();
    }
}

/// The keyboard's text and the value follow each other: a change on the keyboard replaces the value, and a
/// value set by the game meanwhile goes to the keyboard.
void InputSession::TakeWholeText(Field& field) {
    // The field's callbacks may close the session; the keyboard lives until this frame's work is done.
    const std::shared_ptr<TextKeyboard> keyboard = _keyboard;
    const std::string typed = keyboard->text();
    // The keyboard is asked first, so when both sides changed since the last exchange, its text
    // wins over the game's value.
    if (typed != _exchanged) {
        Value = Text::ToUtf16(typed);
        if (LimitValue()) keyboard->SetText(Text::ToUtf8(Value));
        SelectionStart = SelectionEnd = static_cast<int32_t>(Value.size());
        _exchanged = keyboard->text();
        field.RefreshLabel();
        // A callback closed the session or opened another keyboard, so this one has no more say.
        if (_keyboard != keyboard) return;
    } else if (Text::ToUtf16(_exchanged) != Value) {
        keyboard->SetText(Text::ToUtf8(Value));
        _exchanged = keyboard->text();
    }
    if (keyboard->done() || !keyboard->active()) {
        if (!keyboard->wasCanceled()) field.Submit();
        if (_keyboard != keyboard) return;
        field.Deselect();
        Close();
    }
}

/// Cuts the value to the character limit; true when it did.
bool InputSession::LimitValue() {
    if (CharacterLimit <= 0 || int32_t(Value.size()) <= CharacterLimit) return false;
    Value.resize(CharacterLimit);
    // Half a pair would show as a broken character.
    if (!Value.empty() && Text::IsHighSurrogate(Value.back())) Value.pop_back();
    return true;
}

void InputSession::HandleReturn(Field& field, std::u16string_view text) {
    const bool fromDesktop =
        _keyboard->returnFromDesktop() && OnDesktopReturnKey != InputDesktopReturnKey::Default;
    const bool newLine = fromDesktop ? OnDesktopReturnKey == InputDesktopReturnKey::NewLine
                                     : OnReturnKey == InputReturnKey::NewLine;
    if (newLine) {
        Insert(text);
        return;
    }
    // Only the text before the first line break is kept: "ab\ncd" inserts "ab" and then submits.
    Insert(text.substr(0, text.find(u'\n')));
    _keyboard->Reset();
    field.Submit();
    field.Deselect();
    Close();
}

void InputSession::Insert(std::u16string_view text) {
    // The selection may run backwards, with its start after the caret.
    const int32_t start = std::min(SelectionStart, SelectionEnd),
                  end = std::max(SelectionStart, SelectionEnd);
    std::u16string inserted(text);
    if (CharacterLimit > 0) {
        // The selected units make room, as they are replaced: a limit of 10, a value of 9 and 3
        // selected leave room for 4. A value already beyond the limit leaves 0, not a negative
        // size.
        const int32_t room = std::max(0, CharacterLimit - int32_t(Value.size()) + (end - start));
        if (int32_t(inserted.size()) > room) {
            inserted.resize(room);
            // Half a pair would show as a broken character.
            if (!inserted.empty() && Text::IsHighSurrogate(inserted.back())) inserted.pop_back();
        }
    }
    Value.replace(start, end - start, inserted);
    SelectionStart = SelectionEnd = start + static_cast<int32_t>(inserted.size());
}

void InputSession::Backspace() {
    if (HasSelection()) return Insert(u"");
    if (SelectionEnd <= 0) return;
    int32_t from = SelectionEnd - 1;
    if (from > 0 && Text::IsLowSurrogate(Value[from]) && Text::IsHighSurrogate(Value[from - 1])) --from;
    Value.erase(from, SelectionEnd - from);
    SelectionStart = SelectionEnd = from;
}

void InputSession::DeleteForward() {
    if (HasSelection()) return Insert(u"");
    // At the end of the value Step returns the caret itself, and nothing is erased.
    const int32_t to = Step(SelectionEnd, 1);
    Value.erase(SelectionEnd, to - SelectionEnd);
    SelectionStart = SelectionEnd;
}

int32_t InputSession::Step(int32_t from, int32_t direction) const {
    const auto size = static_cast<int32_t>(Value.size());
    const int32_t to = std::clamp(from + (direction < 0 ? -1 : 1), 0, size);
    // A place between the halves of a pair is stepped over: with a pair in units 1 and 2, going
    // forward from 1 gives 3, and going back from 3 gives 1.
    if (to > 0 && to < size && Text::IsHighSurrogate(Value[to - 1]) && Text::IsLowSurrogate(Value[to]))
        return std::clamp(to + (direction < 0 ? -1 : 1), 0, size);
    return to;
}

// Each end is clamped by itself and their order is kept, so the caret may lie before the start.
void InputSession::Select(int32_t start, int32_t end) {
    const auto size = static_cast<int32_t>(Value.size());
    SelectionStart = std::clamp(start, 0, size);
    SelectionEnd = std::clamp(end, 0, size);
}

void InputSession::SelectAll() {
    Select(0, static_cast<int32_t>(Value.size()));
}

}  // namespace qel
