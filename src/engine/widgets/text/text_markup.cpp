/*
 * Reads bracket markup and uses it to request, measure and strip label text. The functions here
 * that walk marked-up text step through it with ReadTag, carrying a MarkupState along, so they
 * agree on which units are tags. Prepare has to come before measuring, because Measure looks
 * glyphs up without requesting them and leaves a missing one at zero width.
 */
#include "engine/widgets/text/text_markup.h"
#include "engine/base/text.h"

#include <algorithm>

namespace qel::WidgetText {
namespace detail {
namespace {

// A unit that is no hex digit counts as 0 instead of failing.
int HexDigit(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    return 0;
}

// Needs at least six units, as the first three pairs are read without a check. Alpha is read from
// eight units on and is otherwise 1: "00FF80" gives 0, 1, about 0.5 and full alpha.
Color ParseColor(std::u16string_view digits) {
    const auto byte = [&](size_t at) {
        return (HexDigit(digits[at]) * 16 + HexDigit(digits[at + 1])) / 255.0f;
    };
    return {byte(0), byte(2), byte(4), digits.size() >= 8 ? byte(6) : 1.0f};
}

}  // namespace

bool ReadTag(std::u16string_view text, size_t& index, MarkupState& state) {
    if (index >= text.size() || text[index] != u'[') return false;
    if (text.substr(index).starts_with(u"[url=")) {
        const size_t end = text.find(u']', index);
        if (end == std::u16string_view::npos) return false;
        // In "[url=a]x" the bracket is found at 6, so the address is the one unit from 5, and
        // reading goes on at 7.
        state.Url = Text::ToUtf8(text.substr(index + 5, end - index - 5));
        index = end + 1;
        return true;
    }
    // Parsing moves a copy, so the caller's index stays put when this turns out to be no tag.
    size_t at = index;
    const std::u16string symbol = ParseSymbol2(text, at);
    if (symbol.empty()) return false;
    // Stopping at 0 keeps a stray closing tag from cancelling an opening tag that comes later.
    const auto lower = [](int& depth) { depth = std::max(depth - 1, 0); };
    if (symbol == u"[-]") {
        if (!state.Colors.empty()) state.Colors.pop_back();
    } else if (symbol == u"[b]") {
        ++state.Bold;
    } else if (symbol == u"[/b]") {
        lower(state.Bold);
    } else if (symbol == u"[i]") {
        ++state.Italic;
    } else if (symbol == u"[/i]") {
        lower(state.Italic);
    } else if (symbol == u"[u]") {
        ++state.Underline;
    } else if (symbol == u"[/u]") {
        lower(state.Underline);
    } else if (symbol == u"[s]") {
        ++state.Strike;
    } else if (symbol == u"[/s]") {
        lower(state.Strike);
    } else if (symbol == u"[c]") {
        ++state.IgnoreTint;
    } else if (symbol == u"[/c]") {
        lower(state.IgnoreTint);
    } else if (symbol == u"[/url]") {
        state.Url.reset();
    } else {
        // Whatever symbol is left over is taken as the digits of a colour.
        state.Colors.push_back(ParseColor(symbol));
    }
    index = at;
    return true;
}

// The index must lie inside the text. The pair D83D DE00 gives 0x1F600 and two units; a surrogate
// without its partner comes back as it is, with one unit.
char32_t CharacterAt(std::u16string_view text, size_t index, size_t& units) {
    const char16_t unit = text[index];
    if (Text::IsHighSurrogate(unit) && index + 1 < text.size() && Text::IsLowSurrogate(text[index + 1])) {
        units = 2;
        return 0x10000 + ((unit - 0xD800) << 10) + (text[index + 1] - 0xDC00);
    }
    units = 1;
    return unit;
}

// The no-break space U+00A0 is left out, so it is neither trimmed at line ends nor widened by
// justification.
bool IsSpace(char32_t character) {
    return character == 0x20 || character == 0x2009 || character == 0x200A || character == 0x200B;
}

const Measured& Measure(const Settings& settings, std::u16string_view text) {
    // Labels are laid out on the main thread, one at a time, so one buffer serves them all without allocating.
    static Measured measured;
    measured.Advances.assign(text.size(), 0);
    measured.InTag.assign(text.size(), false);
    MarkupState state;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        if (settings.Encoding && text[i] == u'[' && ReadTag(text, i, state)) {
            std::fill(measured.InTag.begin() + start, measured.InTag.begin() + i, true);
            continue;
        }
        size_t units = 1;
        const char32_t character = CharacterAt(text, i, units);
        i += units;
        if (character < 0x20) continue;
        GlyphInfo glyph;
        if (settings.Font->GetGlyph(character, settings.FontSize, state.StyleOver(settings.Style), glyph)) {
            // The whole advance goes on the character's first unit, so summing over units counts a
            // surrogate pair once.
            measured.Advances[start] = glyph.Advance + settings.SpacingX;
        }
    }
    return measured;
}

}  // namespace detail

using namespace detail;

// Sorts the characters by the style in force, to make one request per style. With a normal base
// style, "a[b]b[/b]" asks for "a..." in normal and "b" in bold.
void Prepare(const Settings& settings, std::u16string_view text) {
    if (!settings.Font) return;
    // A request may rebuild the texture, whose listeners prepare their own text inside this call: they get
    // buffers of their own.
    static std::u32string shared[4];
    static int depth = 0;
    std::u32string own[4];
    std::u32string* byStyle = depth == 0 ? shared : own;
    for (int style = 0; style < 4; ++style) byStyle[style].clear();
    ++depth;
    // Lowers the depth on exceptions too; otherwise later calls would never get the shared buffers
    // back.
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    MarkupState state;
    for (size_t i = 0; i < text.size();) {
        if (settings.Encoding && text[i] == u'[' && ReadTag(text, i, state)) continue;
        size_t units = 1;
        byStyle[static_cast<int>(state.StyleOver(settings.Style))] += CharacterAt(text, i, units);
        i += units;
    }
    // The ellipsis may be printed in the label's own style.
    byStyle[static_cast<int>(settings.Style)] += U"...";
    for (int style = 0; style < 4; ++style) {
        if (!byStyle[style].empty())
            settings.Font->RequestCharacters(byStyle[style], settings.FontSize,
                                             static_cast<FontStyle>(style));
    }
}

// Includes the spacing below the line, so a caller adding up lines takes one spacing off at the
// end.
float LineHeight(const Settings& settings) {
    if (!settings.Font) return 0;
    return settings.Font->MetricsAt(settings.FontSize).LineHeight + settings.SpacingY;
}

// Trailing spaces count towards the width here. With a line height of 20, of which 2 is spacing,
// "a\nb" is 2 * 20 - 2 = 38 high.
Vector2 CalculatePrintedSize(const Settings& settings, std::u16string_view text) {
    if (!settings.Font || text.empty()) return {0, 0};
    const Measured& measured = Measure(settings, text);
    float width = 0, line = 0;
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && !measured.InTag[i]) {
            width = std::max(width, line);
            line = 0;
            ++lines;
            continue;
        }
        line += measured.Advances[i];
    }
    width = std::max(width, line);
    // The spacing after the last glyph of a line is not part of it.
    if (width > 0) width -= settings.SpacingX;
    return {width, lines * LineHeight(settings) - settings.SpacingY};
}

// Takes no settings, so tags are removed even from text whose label has encoding switched off.
std::u16string StripSymbols(std::u16string_view text) {
    std::u16string result;
    MarkupState state;
    for (size_t i = 0; i < text.size();) {
        if (ReadTag(text, i, state)) continue;
        result += text[i++];
    }
    return result;
}

bool IsEastAsian(char32_t character) {
    return (character >= 0x2E80 && character <= 0x9FFF) || character == 0xFF0C || character == 0xFF09 ||
           character == 0x201D || character == 0x3002 || character == 0x3011;
}

}  // namespace qel::WidgetText
