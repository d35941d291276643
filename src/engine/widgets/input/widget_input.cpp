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
    _lastValue = GetValue();
    RefreshLabel();
}

std::string WidgetInput::GetValue() const {
    return Text::ToUtf8(_session.Value);
}

void WidgetInput::SetValue(const std::string& value) {
    _session.Value = Text::ToUtf16(value);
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
    if (IsSelected() && _session.Keyboard()) _session.Keyboard()->ForceFinishComposing();
    _session.Select(start, end);
    RefreshLabel();
}

void WidgetInput::SelectAll() {
    if (IsSelected() && _session.Keyboard()) _session.Keyboard()->ForceFinishComposing();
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
    if (WidgetInput* other = _current) other->Deselect();
    _current = this;
    if (WidgetCamera::SelectedObject() != &GetSceneObject())
        WidgetCamera::SetSelectedObject(&GetSceneObject());
    _session.CharacterLimit = characterLimit;
    _session.OnReturnKey = onReturnKey;
    if (WidgetLabel* shown = label) {
        _encoding = shown->GetSupportEncoding();
        shown->SetSupportEncoding(false);
        shown->SetSupportInputting(true);
        mEllipsis = shown->GetUseEllipsis();
        shown->SetUseEllipsis(false);
    }
    _session.Select(int32_t(_session.Value.size()), int32_t(_session.Value.size()));
    _session.Open({.Text = "", .KeyboardType = keyboardType, .Secure = inputType == InputType::Password});
    RefreshLabel();
}

void WidgetInput::Deselect() {
    if (!IsSelected()) return;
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

std::string WidgetInput::ShownText() const {
    if (_session.Value.empty() && !IsSelected()) return defaultText;
    if (inputType == InputType::Password) return std::string(CodePoints(_session.Value), '*');
    const std::string value = GetValue();
    return !hideInput && isSupportArabic && FixArabic ? FixArabic(value) : value;
}

void WidgetInput::RefreshLabel() {
    const std::string value = GetValue();
    if (value != _lastValue) {
        _lastValue = value;
        onChange();
    }
    WidgetLabel* shown = label;
    if (!shown) return;
    shown->SetText(ShownText());
    shown->SetColor(_session.Value.empty() && !IsSelected() ? defaultColor : activeTextColor);
    UpdateCaret();
}

void WidgetInput::Update() {
    if (IsSelected()) _session.Update(*this);
    if (!IsSelected()) return;
    _blink += Time::UnscaledDeltaTime();
    if (_caret)
        _caret->SetAlpha(std::fmod(_blink, 1.0f) < 0.5f || _session.HasSelection() ? caretColor.a : 0);
}

void WidgetInput::OnSelect(bool selected) {
    SetSelected(selected);
}

void WidgetInput::OnPress(bool pressed) {
    // A press inside a selected field puts the caret at the end, ending a composition.
    if (pressed && IsSelected()) SetCursorPosition(int32_t(_session.Value.size()));
}

WidgetTexture& WidgetInput::MakeMark(const char* name, int depthOffset) {
    WidgetLabel& shown = *label;
    auto& mark =
        WidgetTools::AddWidget<WidgetTexture>(shown.GetSceneObject(), name, shown.GetDepth() + depthOffset);
    mark.SetMainTexture(&Texture2D::White());
    mark.SetPivot(WidgetPivot::Left);
    return mark;
}

/// Puts the caret after the character before it, and the selection behind the selected characters of the
/// caret's line. The label keeps every character while it shows typing, so indices carry over, apart from
/// the line feeds that wrapping adds.
void WidgetInput::UpdateCaret() {
    WidgetLabel* shown = label;
    if (!shown || !IsSelected()) {
        if (_caret) _caret->SetAlpha(0);
        if (_selection) _selection->SetAlpha(0);
        return;
    }
    if (!_caret) _caret = &MakeMark("caret", 2);
    if (!_selection) _selection = &MakeMark("selection", -1);
    shown->ProcessText();
    const std::u16string processed = Text::ToUtf16(shown->ProcessedText());
    const std::u16string value = Text::ToUtf16(ShownText());
    const bool reordered =
        value != Text::ToUtf16(inputType == InputType::Password ? ShownText() : GetValue());

    const auto lineStartAndColumn = [&](int32_t index) {
        size_t p = 0, v = 0, lineStart = 0, line = 0;
        while (p < processed.size() && v < size_t(index)) {
            if (processed[p] == u'\n' && v < value.size() && value[v] != u'\n' && value[v] != u' ') {
                ++p, lineStart = p, ++line;  // A break that wrapping put in.
                continue;
            }
            if (processed[p] == u'\n') lineStart = p + 1, ++line;
            ++p, ++v;
        }
        return std::tuple{line, lineStart, p};
    };
    WidgetText::Settings settings;
    settings.Font = shown->GetFont();
    settings.FontSize = shown->FinalFontSize();
    settings.Style = shown->GetFontStyle();
    settings.SpacingX = shown->GetSpacing().x;
    settings.SpacingY = shown->GetSpacing().y;
    settings.Encoding = false;
    const float lineHeight = WidgetText::LineHeight(settings);
    const auto xOf = [&](size_t lineStart, size_t end) {
        return WidgetText::CalculatePrintedSize(
                   settings, std::u16string_view(processed).substr(lineStart, end - lineStart))
            .x;
    };
    const int32_t caretIndex = std::min<int32_t>(_session.SelectionEnd, int32_t(value.size()));
    const auto [line, lineStart, end] = lineStartAndColumn(reordered ? 0 : caretIndex);
    const Vector2 offset = shown->PivotOffset();
    const Vector2 size = shown->PrintedSize();
    const float left = -offset.x * shown->GetWidth();
    const float top = (1 - offset.y) * shown->GetHeight() - (shown->GetHeight() - size.y) / 2;
    const float y = top - (float(line) + 0.5f) * lineHeight;
    _caret->GetTransform().SetLocalPosition({left + xOf(lineStart, end), y, 0});
    _caret->SetDimensions(2, int(lineHeight));
    _caret->SetColor(caretColor);

    const int32_t from = std::min(_session.SelectionStart, _session.SelectionEnd);
    if (!_session.HasSelection() || reordered) return _selection->SetAlpha(0);
    const auto [fromLine, fromLineStart, fromEnd] = lineStartAndColumn(from);
    const size_t startOnLine = fromLine == line ? fromEnd : lineStart;
    const float x0 = xOf(lineStart, startOnLine), x1 = xOf(lineStart, end);
    _selection->GetTransform().SetLocalPosition({left + x0, y, 0});
    _selection->SetDimensions(std::max(2, int(x1 - x0)), int(lineHeight));
    _selection->SetColor(selectionColor);
    _blink = 0;
}

void WidgetInput::OnDisable() {
    Deselect();
}

void WidgetInput::OnDestroy() {
    Deselect();
}

void WidgetInput::OnApplicationPause(bool paused) {
    if (paused && IsSelected() && _session.Keyboard()) _session.Keyboard()->SetActive(false);
}

}  // namespace qel
