/*
 * Joins an input session, which holds the value and the selection, to a label and two marks for
 * caret and selection. SetSelected makes this the one current field and opens the session; Update
 * then runs the session until Deselect closes it and gives the label its settings back. Edits end
 * in RefreshLabel, which raises onChange, rewrites the label and places the marks through
 * UpdateCaret. Placing a mark and finding the index under a press share LayOut, which matches
 * value indices to the wrapped text. Indices count UTF-16 units.
 */
#include "engine/widgets/input/widget_input.h"

#include "engine/base/text.h"
#include "engine/gfx/pixel_texture.h"
#include "engine/widgets/events/widget_camera.h"
#include "engine/widgets/events/widget_collider.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/widgets/widget_sprite.h"
#include "engine/widgets/widget_tools.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"

#include <cmath>

namespace qel {
namespace {

// Counts a surrogate pair once, by skipping a low half that follows a high one: "a" and one emoji
// are three units but two code points. A half without its partner still counts as one.
size_t CodePoints(std::u16string_view units) {
    size_t count = 0;
    for (size_t i = 0; i < units.size(); ++i)
        if (!(Text::IsLowSurrogate(units[i]) && i > 0 && Text::IsHighSurrogate(units[i - 1]))) ++count;
    return count;
}

}  // namespace

void WidgetInput::Start() {
    if (!label) label = GetSceneObject().GetComponent<WidgetLabel>();
    if (!GetSceneObject().GetComponent<WidgetCollider>()) GetSceneObject().AddComponent<WidgetCollider>();
    // Taken before the refresh, so that the value a field starts with does not raise onChange.
    _lastValue = GetValue();
    RefreshLabel();
}

std::string WidgetInput::GetValue() const {
    return Text::ToUtf8(_session.Value);
}

void WidgetInput::SetValue(const std::string& value) {
    _session.Value = Text::ToUtf16(value);
    // The limit counts UTF-16 units, so a character outside the basic plane uses two of it; 0 or
    // less means no limit.
    if (_session.CharacterLimit > 0 && int32_t(_session.Value.size()) > _session.CharacterLimit)
        _session.Value.resize(_session.CharacterLimit);
    _session.Select(int32_t(_session.Value.size()), int32_t(_session.Value.size()));
    RefreshLabel();
}

void WidgetInput::SetCursorPosition(int32_t position) {
    SetSelection(position, position);
}

void WidgetInput::SetSelection(int32_t start, int32_t end) {
    // A caret moved inside a composition ends it first.
    if (IsSelected() && _session.TypesChanges()) _session.Keyboard()->ForceFinishComposing();
    _session.Select(start, end);
    RefreshLabel();
}

void WidgetInput::SelectAll() {
    // As in SetSelection, the composition ends before the selection changes.
    if (IsSelected() && _session.TypesChanges()) _session.Keyboard()->ForceFinishComposing();
    _session.SelectAll();
    RefreshLabel();
}

void WidgetInput::Insert(const std::string& text) {
    _session.Insert(Text::ToUtf16(text));
    RefreshLabel();
}

void WidgetInput::SetSelected(bool selected) {
    if (selected == IsSelected()) return;
    if (!selected) return Deselect();
    // The other field must go while _current still names it: Deselect returns early for a field
    // that is not selected.
    if (WidgetInput* other = _current) other->Deselect();
    // Set before the camera is told, so that an OnSelect(true) coming back from it finds the field
    // selected and returns at the first test.
    _current = this;
    if (WidgetCamera::SelectedObject() != &GetSceneObject())
        WidgetCamera::SetSelectedObject(&GetSceneObject());
    // The session works on copies, so a change to these fields while selected counts from the next
    // selection.
    _session.CharacterLimit = characterLimit;
    _session.OnReturnKey = onReturnKey;
    _session.OnDesktopReturnKey = onDesktopReturnKey;
    if (WidgetLabel* shown = label) {
        // The label's own encoding and ellipsis are read before they are overridden, for Deselect
        // to put back. LayOut needs both off: it counts on the label keeping each typed character.
        _encoding = shown->GetSupportEncoding();
        shown->SetSupportEncoding(false);
        shown->SetSupportInputting(true);
        mEllipsis = shown->GetUseEllipsis();
        shown->SetUseEllipsis(false);
    }
    _session.Select(int32_t(_session.Value.size()), int32_t(_session.Value.size()));
    // A field that shows its input and supports Arabic types with the engine's own keyboard, on its whole
    // value; the others take changes from the keyboard model.
    if (!hideInput && isSupportArabic) {
        _session.Open({.Text = GetValue(),
                       .KeyboardType = keyboardType,
                       .Multiline = onReturnKey == InputReturnKey::NewLine,
                       .Secure = inputType == InputType::Password,
                       .OnScreen = true});
    } else {
        _session.Open({.Text = "", .KeyboardType = keyboardType, .Secure = inputType == InputType::Password});
    }
    RefreshLabel();
}

void WidgetInput::Deselect() {
    if (!IsSelected()) return;
    // Cleared first: an OnSelect(false) from the camera then does nothing, and the refresh at the
    // end sees an unselected field, hides the marks and can show the default text.
    _current = nullptr;
    if (WidgetCamera::SelectedObject() == &GetSceneObject()) WidgetCamera::SetSelectedObject(nullptr);
    _session.Close();
    if (WidgetLabel* shown = label) {
        shown->SetUseEllipsis(mEllipsis);
        shown->SetSupportEncoding(_encoding);
        shown->SetSupportInputting(false);
    }
    RefreshLabel();
}

void WidgetInput::Submit() {
    onSubmit();
}

// The first case that fits wins: the default text, then one star per code point for a password,
// then the value, through FixArabic where that applies and is set. A password therefore never
// reaches FixArabic.
std::string WidgetInput::ShownText() const {
    if (_session.Value.empty() && !IsSelected()) return defaultText;
    if (inputType == InputType::Password) return std::string(CodePoints(_session.Value), '*');
    const std::string value = GetValue();
    return !hideInput && isSupportArabic && FixArabic ? FixArabic(value) : value;
}

void WidgetInput::RefreshLabel() {
    const std::string value = GetValue();
    if (value != _lastValue) {
        // Stored before the handlers run, so that one calling SetValue on this field comes back
        // here with the new value already known, and onChange is not raised again for the same
        // text.
        _lastValue = value;
        onChange();
    }
    // The label is filled after the handlers, and ShownText reads the value afresh, so what they
    // changed is what shows.
    WidgetLabel* shown = label;
    if (!shown) return;
    shown->SetText(ShownText());
    shown->SetColor(_session.Value.empty() && !IsSelected() ? defaultColor : activeTextColor);
    UpdateCaret();
}

void WidgetInput::Update() {
    if (IsSelected()) _session.Update(*this);
    // Asked again because the session's update may have deselected the field.
    if (!IsSelected()) return;
    _blink += Time::UnscaledDeltaTime();
    // The caret shows for the first half of each second: at a _blink of 1.3 the remainder 0.3
    // shows it, at 1.7 the remainder 0.7 hides it. With a selection it stays on.
    if (_caret)
        _caret->SetAlpha(std::fmod(_blink, 1.0f) < 0.5f || _session.HasSelection() ? caretColor.a : 0);
}

void WidgetInput::OnSelect(bool selected) {
    SetSelected(selected);
}

void WidgetInput::OnPress(bool pressed) {
    // A press inside a selected field puts the caret where it lands, ending a composition.
    if (pressed && IsSelected()) SetCursorPosition(IndexUnderPointer());
}

void WidgetInput::OnKey(KeyCode key) {
    // The input method keeps a composition where it is; typing and Backspace come through the keyboard.
    // The engine's keyboard edits the whole value on its own side.
    TextKeyboard* keyboard = _session.Keyboard();
    // No keyboard at all is fine here; the keys then act on the session directly.
    if (!IsSelected() || (keyboard && (keyboard->isComposing() || keyboard->WholeText()))) return;
    // The selection may run backwards, since SelectionEnd is the caret, so its edges are sorted
    // first. With 5 to 2 selected, Left goes to 2 and Right to 5; without a selection both edges
    // are the caret, and it takes a step.
    const int32_t start = std::min(_session.SelectionStart, _session.SelectionEnd);
    const int32_t end = std::max(_session.SelectionStart, _session.SelectionEnd);
    switch (key) {
    case KeyCode::Left: return SetCursorPosition(_session.HasSelection() ? start : _session.Step(end, -1));
    case KeyCode::Right: return SetCursorPosition(_session.HasSelection() ? end : _session.Step(end, 1));
    case KeyCode::Home: return SetCursorPosition(0);
    case KeyCode::End: return SetCursorPosition(int32_t(_session.Value.size()));
    // This key changes the value rather than the caret alone, so it refreshes the label itself;
    // the others do so through SetCursorPosition.
    case KeyCode::Delete: _session.DeleteForward(); return RefreshLabel();
    default: return;
    }
}

// Needs a label, which UpdateCaret checks first. The left pivot puts a mark's position at the
// middle of its left edge, which is why YOf gives the centre of a line.
WidgetTexture& WidgetInput::MakeMark(const char* name, int depthOffset) {
    WidgetLabel& shown = *label;
    auto& mark =
        WidgetTools::AddWidget<WidgetTexture>(shown.GetSceneObject(), name, shown.GetDepth() + depthOffset);
    mark.SetMainTexture(&Texture2D::White());
    mark.SetPivot(WidgetPivot::Left);
    return mark;
}

/// Where the label shows the value while it is typed: the label keeps every character then, so indices
/// carry over, apart from the line feeds that wrapping adds.
struct WidgetInput::CaretLayout {
    std::u16string processed, value;
    bool reordered = false;
    WidgetText::Settings settings;
    float lineHeight = 0, left = 0, top = 0;

    /// For a value index: its line, where that line starts in the processed text, and its own place there.
    std::tuple<size_t, size_t, size_t> LineOf(int32_t index) const {
        size_t p = 0, v = 0, lineStart = 0, line = 0;
        while (p < processed.size() && v < size_t(index)) {
            if (processed[p] == u'\n' && v < value.size() && value[v] != u'\n' && value[v] != u' ') {
                ++p, lineStart = p, ++line;  // A break that wrapping put in.
                continue;
            }
            // This line feed stands for a typed one or for the space it replaced, so both texts
            // move on by one.
            if (processed[p] == u'\n') lineStart = p + 1, ++line;
            ++p, ++v;
        }
        return {line, lineStart, p};
    }
    float XOf(size_t lineStart, size_t end) const {
        return WidgetText::CalculatePrintedSize(
                   settings, std::u16string_view(processed).substr(lineStart, end - lineStart))
            .x;
    }
    float YOf(size_t line) const { return top - (float(line) + 0.5f) * lineHeight; }
};

// Needs a label. Its results are in the label's local space and hold for the text shown at the
// moment, so callers make a new one each time.
WidgetInput::CaretLayout WidgetInput::LayOut() const {
    WidgetLabel& shown = *label;
    CaretLayout layout;
    shown.ProcessText();
    layout.processed = Text::ToUtf16(shown.ProcessedText());
    layout.value = Text::ToUtf16(ShownText());
    // Stars keep the order of what was typed, so a password is compared with itself and never
    // counts as reordered. Otherwise a difference means FixArabic changed the text and indices no
    // longer match.
    layout.reordered =
        layout.value != Text::ToUtf16(inputType == InputType::Password ? ShownText() : GetValue());
    layout.settings.Font = shown.GetFont();
    layout.settings.FontSize = shown.FinalFontSize();
    layout.settings.Style = shown.GetFontStyle();
    layout.settings.SpacingX = shown.GetSpacing().x;
    layout.settings.SpacingY = shown.GetSpacing().y;
    layout.settings.Encoding = false;
    layout.lineHeight = WidgetText::LineHeight(layout.settings);
    const Vector2 offset = shown.PivotOffset();
    const Vector2 size = shown.PrintedSize();
    layout.left = -offset.x * shown.GetWidth();
    // The text is taken as centred in the label's height. With a height of 60, a pivot offset of
    // 0.5 and 20 of printed text, the top is 30 - 20 = 10.
    layout.top = (1 - offset.y) * shown.GetHeight() - (shown.GetHeight() - size.y) / 2;
    return layout;
}

/// Puts the caret after the character before it, and the selection behind the selected characters of the
/// caret's line.
void WidgetInput::UpdateCaret() {
    WidgetLabel* shown = label;
    if (!shown || !IsSelected()) {
        if (_caret) _caret->SetAlpha(0);
        if (_selection) _selection->SetAlpha(0);
        return;
    }
    // The marks are made at the first need and kept; losing the selection only makes them
    // transparent.
    if (!_caret) _caret = &MakeMark("caret", 2);
    if (!_selection) _selection = &MakeMark("selection", -1);
    const CaretLayout layout = LayOut();
    const int32_t caretIndex = std::min<int32_t>(_session.SelectionEnd, int32_t(layout.value.size()));
    // Reordered text has no place for the index, so the caret stands at the start of the first
    // line.
    const auto [line, lineStart, end] = layout.LineOf(layout.reordered ? 0 : caretIndex);
    const float y = layout.YOf(line);
    _caret->GetTransform().SetLocalPosition({layout.left + layout.XOf(lineStart, end), y, 0});
    _caret->SetDimensions(2, int(layout.lineHeight));
    _caret->SetColor(caretColor);

    const int32_t from = std::min(_session.SelectionStart, _session.SelectionEnd);
    if (!_session.HasSelection() || layout.reordered) return _selection->SetAlpha(0);
    const auto [fromLine, fromLineStart, fromEnd] = layout.LineOf(from);
    // A selection that began on an earlier line is marked from the start of the caret's line.
    const size_t startOnLine = fromLine == line ? fromEnd : lineStart;
    const float x0 = layout.XOf(lineStart, startOnLine), x1 = layout.XOf(lineStart, end);
    _selection->GetTransform().SetLocalPosition({layout.left + x0, y, 0});
    _selection->SetDimensions(std::max(2, int(x1 - x0)), int(layout.lineHeight));
    _selection->SetColor(selectionColor);
    _blink = 0;
}

// Falls back to the end of the value whenever the press cannot be matched to a character.
int32_t WidgetInput::IndexUnderPointer() const {
    const auto size = int32_t(_session.Value.size());
    WidgetLabel* shown = label;
    if (!shown || !WidgetCamera::currentTouch) return size;
    const Ray ray = WidgetCamera::CurrentRay();
    const Transform& transform = shown->GetTransform();
    const Vector3 origin = transform.InverseTransformPoint(ray.origin);
    const Vector3 direction = transform.InverseTransformVector(ray.direction);
    if (std::abs(direction.z) < 1e-9f) return size;
    // Where the ray meets the label's plane, z = 0. From an origin at z = -10 with a direction of
    // z = 2, that is five directions along. The test before keeps a ray parallel to the plane from
    // dividing by nearly zero.
    const Vector3 point = origin - direction * (origin.z / direction.z);
    const CaretLayout layout = LayOut();
    // Text shown in another order than typed keeps the caret at its end.
    if (layout.reordered || layout.lineHeight <= 0 || layout.value.size() != _session.Value.size())
        return size;
    // Counts rows down from the top: with a top of 10 and a line height of 20, a press at y = -15
    // gives 25 / 20, so row 1. A press above the text counts as row 0.
    const float row = std::max(0.0f, std::floor((layout.top - point.y) / layout.lineHeight));
    // The nearest place on the pressed line; below the text, its end.
    int32_t best = size;
    float bestDistance = INFINITY;
    for (int32_t index = 0; index <= size; ++index) {
        const std::u16string& value = _session.Value;
        if (index > 0 && index < size && Text::IsHighSurrogate(value[index - 1]) &&
            Text::IsLowSurrogate(value[index]))
            continue;  // Inside a pair.
        const auto [line, lineStart, end] = layout.LineOf(index);
        // Lines only grow with the index, so nothing further on can be on the pressed row.
        if (float(line) > row) break;
        if (float(line) < row) {
            // Kept in case the pressed row is below the last line; bestDistance stays infinite, so
            // the first index on the pressed row replaces it.
            best = index;
            continue;
        }
        const float distance = std::abs(layout.left + layout.XOf(lineStart, end) - point.x);
        if (distance < bestDistance) best = index, bestDistance = distance;
    }
    return best;
}

void WidgetInput::OnDisable() {
    Deselect();
}

void WidgetInput::OnDestroy() {
    Deselect();
}

void WidgetInput::OnApplicationPause(bool paused) {
    // Only the keyboard is put away; the field stays the current one.
    if (paused && IsSelected() && _session.TypesChanges()) _session.Keyboard()->SetActive(false);
}

}  // namespace qel
