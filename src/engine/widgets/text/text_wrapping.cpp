#include "engine/base/text.h"
#include "engine/widgets/text/text_markup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <list>

namespace qel::WidgetText {
namespace {

using namespace detail;
using View = std::u16string_view;

constexpr float Tolerance = 0.01f;

bool IsSuffix(char32_t c) {
    return c == 0xFF0C || c == 0xFF09 || c == 0x201D || c == 0x3002 || c == 0x3011;
}

bool IsLetterOrDigit(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           (c >= 0x03B1 && c <= 0x03C9) || (c >= 0x00C0 && c <= 0x0153);
}

bool CanBeginWord(char16_t c) {
    return IsLetterOrDigit(c) || View(u"#$(+-/@[{").find(c) != View::npos;
}

bool CanContinueWord(char16_t c) {
    return IsLetterOrDigit(c) || View(u"!%)./]}").find(c) != View::npos;
}

bool IsPrintableAscii(char16_t c) {
    return c >= 0x21 && c <= 0x7E;
}

/// How many lines the region holds, at least one.
int LineLimit(const Settings& settings) {
    int limit = settings.MaxLines > 0 ? settings.MaxLines : std::numeric_limits<int>::max();
    const float height = LineHeight(settings);
    if (settings.RegionHeight > 0 && height > 0) {
        const int fit =
            static_cast<int>(std::floor((settings.RegionHeight + settings.SpacingY + Tolerance) / height));
        limit = std::min(limit, std::max(fit, 1));
    }
    return limit;
}

float RegionWidth(const Settings& settings) {
    return settings.RegionWidth > 0 ? settings.RegionWidth : std::numeric_limits<float>::infinity();
}

bool HasVisible(const Measured& measured, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        if (!measured.InTag[i]) return true;
    }
    return false;
}

float WidthOf(const Measured& measured, size_t from, size_t to) {
    float width = 0;
    for (size_t i = from; i < to; ++i) width += measured.Advances[i];
    return width;
}

float EllipsisWidth(const Settings& settings) {
    GlyphInfo dot;
    if (!settings.Font->GetGlyph(U'.', settings.FontSize, settings.Style, dot)) return 0;
    return 3 * (dot.Advance + settings.SpacingX);
}

/// Where a line that has no break opportunity is cut, before `at`. With word separation a cut inside a word
/// moves back to just after the last character that cannot begin one.
size_t ForcedBreak(const Settings& settings, View text, const Measured& measured, size_t lineStart,
                   size_t at) {
    if (!settings.SeparateText) return at;
    size_t previous = at;
    while (previous > lineStart && measured.InTag[previous - 1]) --previous;
    if (previous == lineStart) return at;
    --previous;
    if (!IsPrintableAscii(text[previous]) || !IsPrintableAscii(text[at]) || !CanBeginWord(text[previous]) ||
        !CanContinueWord(text[at]))
        return at;
    for (size_t j = previous; j > lineStart;) {
        --j;
        if (measured.InTag[j]) continue;
        if (!CanBeginWord(text[j])) return j + 1;
    }
    // The word fills the whole line: it has to be cut after all.
    return at;
}

/// The last line of a cut text, shortened until the ellipsis fits after it.
std::u16string EndWithEllipsis(const Settings& settings, View text, const Measured& measured, size_t from,
                               size_t to) {
    const float room = RegionWidth(settings) - EllipsisWidth(settings);
    while (to > from && (WidthOf(measured, from, to) > room + Tolerance || IsSpace(text[to - 1]) ||
                         Text::IsLowSurrogate(text[to - 1]))) {
        if (Text::IsLowSurrogate(text[to - 1]) && to - 1 > from) --to;
        --to;
    }
    return Substring(text, static_cast<int32_t>(from), static_cast<int32_t>(to - from)) + u"...";
}

}  // namespace

bool WrapText(const Settings& settings, View text, std::u16string& result, bool keepCharCount,
              bool ellipsis) {
    result.clear();
    if (!settings.Font || text.empty()) {
        result = text;
        return true;
    }
    const float width = RegionWidth(settings);
    const int limit = LineLimit(settings);
    const Measured& measured = Measure(settings, text);
    const auto cut = [&](size_t from, size_t to) {
        const auto length = static_cast<int32_t>(to - from);
        result += ellipsis ? EndWithEllipsis(settings, text, measured, from, to)
                           : Substring(text, static_cast<int32_t>(from), length);
        return false;
    };

    size_t lineStart = 0;
    float lineWidth = 0;
    size_t lastBreak = 0;  // 0: none, as no line breaks before its first unit
    char32_t previous = 0;
    int lines = 1;
    bool fits = true;
    for (size_t i = 0; i < text.size();) {
        if (measured.InTag[i]) {
            ++i;
            continue;
        }
        size_t units = 1;
        const char32_t c = CharacterAt(text, i, units);
        if (c == U'\n') {
            if (lines >= limit) {
                if (!keepCharCount) return cut(lineStart, i);
                fits = false;
            }
            result +=
                Substring(text, static_cast<int32_t>(lineStart), static_cast<int32_t>(i + 1 - lineStart));
            lineStart = ++i;
            lineWidth = 0;
            lastBreak = 0;
            previous = 0;
            ++lines;
            continue;
        }
        if (IsSpace(c)) {
            lastBreak = i;
        } else if (i > lineStart && IsEastAsian(c) && !(IsSuffix(c) && !IsSuffix(previous))) {
            lastBreak = i;
        } else if (i > lineStart && IsEastAsian(previous) && !IsSuffix(c)) {
            // Other text may also start a line after an East-Asian character.
            lastBreak = i;
        }
        const float advance = measured.Advances[i];
        if (lineWidth + advance > width + Tolerance && HasVisible(measured, lineStart, i)) {
            size_t at = i;
            if (!IsSpace(c)) {
                at = lastBreak > lineStart ? lastBreak : ForcedBreak(settings, text, measured, lineStart, i);
            }
            if (lines >= limit) {
                if (!keepCharCount) return cut(lineStart, at);
                fits = false;
            }
            result += Substring(text, static_cast<int32_t>(lineStart), static_cast<int32_t>(at - lineStart));
            result += u'\n';
            size_t next = at;
            if (IsSpace(text[at])) {
                // The space becomes the line feed; without the count to keep, the spaces after it go too.
                ++next;
                while (!keepCharCount && next < text.size() && text[next] == u' ') ++next;
            }
            lineStart = i = next;
            lineWidth = 0;
            lastBreak = 0;
            previous = 0;
            ++lines;
            continue;
        }
        lineWidth += advance;
        previous = c;
        i += units;
    }
    result += Substring(text, static_cast<int32_t>(lineStart), static_cast<int32_t>(text.size() - lineStart));
    return fits;
}

namespace {

std::u16string CloserOf(View tag) {
    if (tag.starts_with(u"[url=")) return u"[/url]";
    if (tag.size() == 3) return {u'[', u'/', tag[1], u']'};
    return u"[-]";
}

/// The markup open at a point of the text: the tags that reopen it, oldest first, and those that close it.
struct OpenMarkup {
    std::u16string Opening, Closing;
};

/// The markup open at each of the positions, in one walk over the text, however many positions there are.
/// A tag counts as open at a position when it begins before it. A closer ends the latest open tag that it
/// closes: "[-]" a tag of 8 or 10 units, "[/url]" a link, "[/b]" a "[b]" and so on.
std::vector<OpenMarkup> OpenTagsAt(View text, const std::vector<size_t>& positions) {
    std::vector<size_t> order(positions.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::ranges::sort(order, {}, [&](size_t i) { return positions[i]; });

    // Every tag opened so far; the open ones are also in `open`, in their order. Each kind of closer keeps
    // the tags it may close, latest last, skipping those that closed already, so no closer searches.
    struct Tag {
        View Text;
        std::list<size_t>::iterator At;
        bool Open = true;
    };
    std::vector<Tag> tags;
    std::list<size_t> open;
    std::vector<size_t> colours, links;
    std::array<std::vector<size_t>, 128> byLetter;
    const auto closeLast = [&](std::vector<size_t>& candidates) {
        while (!candidates.empty() && !tags[candidates.back()].Open) candidates.pop_back();
        if (candidates.empty()) return;
        Tag& tag = tags[candidates.back()];
        candidates.pop_back();
        tag.Open = false;
        open.erase(tag.At);
    };

    std::vector<OpenMarkup> result(positions.size());
    size_t next = 0;
    const auto record = [&](size_t upTo) {
        for (; next < order.size() && positions[order[next]] <= upTo; ++next) {
            OpenMarkup& markup = result[order[next]];
            for (const size_t id : open) markup.Opening += tags[id].Text;
            for (auto id = open.rbegin(); id != open.rend(); ++id) markup.Closing += CloserOf(tags[*id].Text);
        }
    };
    for (size_t i = 0; i < text.size() && next < order.size();) {
        record(i);
        const size_t start = i;
        MarkupState ignored;
        if (!ReadTag(text, i, ignored)) {
            ++i;
            continue;
        }
        const View tag = text.substr(start, i - start);
        if (tag == u"[-]") {
            closeLast(colours);
        } else if (tag == u"[/url]") {
            closeLast(links);
        } else if (tag.size() == 4 && tag[1] == u'/') {
            if (tag[2] < byLetter.size()) closeLast(byLetter[tag[2]]);
        } else {
            const size_t id = tags.size();
            tags.push_back({tag, open.insert(open.end(), id)});
            if (tag.size() == 8 || tag.size() == 10) colours.push_back(id);
            if (tag.starts_with(u"[url=")) links.push_back(id);
            if (tag.size() == 3 && tag[1] < byLetter.size()) byLetter[tag[1]].push_back(id);
        }
    }
    record(SIZE_MAX);
    return result;
}

}  // namespace

bool WrapTextRightToLeft(const Settings& settings, View text, std::u16string& result, bool keepCharCount,
                         bool ellipsis) {
    result.clear();
    if (!settings.Font || text.empty()) {
        result = text;
        return true;
    }
    const float width = RegionWidth(settings);
    const Measured& measured = Measure(settings, text);

    // Each line as its place in the text; a paragraph's first line is the one at its right end.
    struct Line {
        size_t From, To;
    };
    std::vector<Line> lines;
    for (size_t paragraphStart = 0; paragraphStart <= text.size();) {
        size_t paragraphEnd = paragraphStart;
        while (paragraphEnd < text.size() && (text[paragraphEnd] != u'\n' || measured.InTag[paragraphEnd]))
            ++paragraphEnd;
        size_t end = paragraphEnd;
        if (end == paragraphStart) lines.push_back({end, end});
        while (end > paragraphStart) {
            float lineWidth = 0;
            size_t start = end;
            std::optional<size_t> lastSpace;
            while (start > paragraphStart) {
                size_t unit = start - 1;
                if (Text::IsLowSurrogate(text[unit]) && unit > paragraphStart &&
                    Text::IsHighSurrogate(text[unit - 1]))
                    --unit;
                const float advance = measured.Advances[unit];
                if (!measured.InTag[unit] && lineWidth + advance > width + Tolerance &&
                    HasVisible(measured, start, end)) {
                    // A space that does not fit is where the line breaks.
                    if (IsSpace(text[unit])) lastSpace = unit;
                    break;
                }
                lineWidth += advance;
                if (!measured.InTag[unit] && IsSpace(text[unit]) && unit + 1 < end) lastSpace = unit;
                start = unit;
            }
            if (start == paragraphStart) {
                lines.push_back({start, end});
                end = start;
            } else if (lastSpace) {
                // In visual order the space lies between this line and the next one down.
                lines.push_back({keepCharCount ? *lastSpace : *lastSpace + 1, end});
                end = *lastSpace;
                while (!keepCharCount && end > paragraphStart && text[end - 1] == u' ') --end;
            } else {
                lines.push_back({start, end});
                end = start;
            }
        }
        paragraphStart = paragraphEnd + 1;
    }

    const int limit = LineLimit(settings);
    const bool fits = std::ssize(lines) <= limit;
    const size_t shown = fits || keepCharCount ? lines.size() : static_cast<size_t>(limit);
    const bool carryMarkup = settings.Encoding && !keepCharCount;
    std::vector<size_t> ends;
    if (carryMarkup) {
        ends.reserve(2 * shown);
        for (size_t l = 0; l < shown; ++l) ends.push_back(lines[l].From), ends.push_back(lines[l].To);
    }
    const std::vector<OpenMarkup> markup = OpenTagsAt(text, ends);
    for (size_t l = 0; l < shown; ++l) {
        const auto [from, to] = lines[l];
        std::u16string line = Substring(text, static_cast<int32_t>(from), static_cast<int32_t>(to - from));
        if (!fits && !keepCharCount && l + 1 == shown && ellipsis) {
            // Reading goes on to the left, so that is where the cut shows.
            const float room = width - EllipsisWidth(settings);
            size_t start = from;
            float remaining = WidthOf(measured, from, to);
            while (start < to && (remaining > room + Tolerance || IsSpace(text[start]) ||
                                  Text::IsLowSurrogate(text[start])))
                remaining -= measured.Advances[start++];
            line = u"..." + Substring(text, static_cast<int32_t>(start), static_cast<int32_t>(to - start));
        }
        if (carryMarkup) {
            // Lines come out in another order than they stand in the text, so each carries its own markup.
            line = markup[2 * l].Opening + line + markup[2 * l + 1].Closing;
        }
        if (l > 0) result += u'\n';
        result += line;
    }
    return fits;
}

}  // namespace qel::WidgetText
