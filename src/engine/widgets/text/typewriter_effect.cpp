/*
 * Gives each character of a label's wrapped text a time to appear, and while active hands the
 * label a fresh list of alphas on every update. A reset only raises a flag; the next Update
 * rebuilds the typing order and the pauses from the text as it is then, and a clock moves through
 * them from there. Once the last character is whole, the list is emptied and the listeners are
 * told.
 */
#include "engine/widgets/text/typewriter_effect.h"

#include "engine/base/text.h"
#include "engine/widgets/text/text_markup.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"

#include <algorithm>

namespace qel {

void TypewriterEffect::Start() {
    if (!_label) _label = GetSceneObject().GetComponent<WidgetLabel>();
}

void TypewriterEffect::ResetToBeginning() {
    _reset = true;
    _active = true;
}

void TypewriterEffect::Finish() {
    if (!_active && !_reset) return;
    _typed = int(_appeared.size());
    _active = false;
    _reset = false;
    if (_label) _label->SetCharacterAlphas({});
    // Called last, with both flags already clear, so a handler may call ResetToBeginning and have
    // it take effect.
    onFinished();
}

void TypewriterEffect::Update() {
    if (!_label) return;
    if (_reset) {
        // The pauses come from the text as it is shown, wrapped and in its order on screen.
        _reset = false;
        _active = true;
        _clock = _next = 0;
        _typed = 0;
        _appeared.clear();
        _delays.clear();
        _order.clear();
        const std::u16string text = Text::ToUtf16(_label->ProcessedText());
        // The characters line by line, each as it stands on screen; a line reading from the right is typed
        // from its right end.
        struct Shown {
            size_t ordinal;
            char32_t c;
        };
        std::vector<std::vector<Shown>> lines(1);
        WidgetText::detail::MarkupState state;
        size_t ordinal = 0;
        for (size_t i = 0; i < text.size();) {
            if (_label->GetSupportEncoding() && text[i] == u'[' &&
                WidgetText::detail::ReadTag(text, i, state))
                continue;
            size_t units = 1;
            const char32_t c = WidgetText::detail::CharacterAt(text, i, units);
            i += units;
            if (c == U'\n') {
                lines.emplace_back();
                continue;
            }
            if (c < 0x20) continue;
            // Tags, line feeds and control characters take no ordinal, so ordinals index the
            // alphas without gaps, even after a line is reversed for typing.
            lines.back().push_back({ordinal++, c});
        }
        const bool fromTheRight = _label->BaseLevel() == 1;
        float pause = 0;
        for (size_t line = 0; line < lines.size(); ++line) {
            if (line > 0) pause += delayOnNewLine;
            if (fromTheRight) std::reverse(lines[line].begin(), lines[line].end());
            for (const Shown& shown : lines[line]) {
                _order.push_back(shown.ordinal);
                _delays.push_back(pause);
                pause = shown.c == U'.' || shown.c == U'!' || shown.c == U'?' ? delayOnPeriod : 0;
            }
        }
        _appeared.assign(_delays.size(), -1);
    }
    if (!_active) return;
    _clock += Time::DeltaTime();
    const float step = 1.0f / float(std::max(charsPerSecond, 1));
    // A long frame may type several characters. Each keeps the time it was due, not the frame's:
    // at 20 characters a second with a delayOnPeriod of 0.5, those of "a.b" are due at 0, 0.05 and
    // 0.6.
    while (_typed < int(_delays.size()) && _clock >= _next + _delays[size_t(_typed)]) {
        _next += _delays[size_t(_typed)];
        _appeared[size_t(_typed++)] = _next;
        _next += step;
    }
    Show();
    // Text without characters settles at once; otherwise the last one's fade must have run out.
    const bool settled = _typed == int(_delays.size()) &&
                         (_typed == 0 || fadeInTime <= 0 || _clock >= _appeared.back() + fadeInTime);
    if (settled) Finish();
}

void TypewriterEffect::Show() {
    std::vector<float> alphas(_appeared.size(), 0);
    for (size_t i = 0; i < size_t(_typed); ++i) {
        alphas[_order[i]] =
            fadeInTime > 0 ? std::clamp((_clock - _appeared[i]) / fadeInTime, 0.0f, 1.0f) : 1.0f;
    }
    _label->SetCharacterAlphas(std::move(alphas));
}

}  // namespace qel
