#include "framework/ui/text/display.h"

#include "engine/base/text.h"
#include "engine/widgets/markup.h"
#include "framework/ui/text/arabic_reshaper.h"
#include "framework/ui/text/bidi_reference.h"
#include "framework/ui/text/mirror.h"

#include <algorithm>
#include <optional>

namespace qel::Bidi {
namespace {

using View = std::u16string_view;

constexpr char16_t LeftToRightIsolate = 0x2066, RightToLeftIsolate = 0x2067, PopIsolate = 0x2069;

constexpr size_t EntityLength = 5;
constexpr std::pair<View, char16_t> Entities[] = {
    {u"&LRI;", 0x2066}, {u"&RLI;", 0x2067}, {u"&FSI;", 0x2068}, {u"&PDI;", 0x2069},
    {u"&LRE;", 0x202A}, {u"&RLE;", 0x202B}, {u"&PDF;", 0x202C}, {u"&LRO;", 0x202D},
    {u"&RLO;", 0x202E}, {u"&LRM;", LRM},    {u"&RLM;", RLM},    {u"&ALM;", ALM},
};

/// Replaces the entities by their controls, and drops carriage returns.
std::u16string ReplaceInputChar(View text) {
    std::u16string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + EntityLength <= text.size() && text[i + EntityLength - 1] == u';') {
            const View name = text.substr(i, EntityLength);
            const auto entity = std::ranges::find(Entities, name, &std::pair<View, char16_t>::first);
            result += entity == std::end(Entities) ? name : View(&entity->second, 1);
            i += EntityLength - 1;
        } else if (text[i] != u'\r') {
            result += text[i];
        }
    }
    return result;
}

/// The length of the bracket tag that `rest` starts with, or 0.
size_t TagLength(View rest) {
    size_t length = 0;
    WidgetText::ParseSymbol2(rest, length);
    return length;
}

bool HasTag(View text) {
    while (!text.empty() && TagLength(text) == 0) text.remove_prefix(1);
    return !text.empty();
}

bool IsClosingTag(View tag) {
    return tag[1] == u'-' || tag[1] == u'/';
}

/// The level of the first strong unit. `markupLength` says how much of the rest of the text to pass over.
std::optional<int> FirstStrongLevel(View text, auto markupLength, ArabicType flags = ArabicType::None) {
    while (!text.empty()) {
        const size_t markup = markupLength(text);
        const Class type = markup > 0 ? ON : UnicodeCharMap::GetType(text[0], flags);
        if (type == L || type == R || type == AL) return type != L;
        text.remove_prefix(std::max<size_t>(markup, 1));
    }
    return {};
}

bool IsZeroWidthType(Class type, char16_t unit) {
    return Is<LRE, LRO, RLE, RLO, PDF, LRI, RLI, FSI, PDI>(type) || unit == LRM || unit == RLM || unit == ALM;
}

/// Shapes a line and puts it in visual order.
std::u16string GetSingleLineDisplay(View logical, int baseLevel, ArabicType flags) {
    const std::u16string line = ArabicReshaper::Reshape(logical);
    if (line.empty()) return line;
    const BidiReference analysis(line, static_cast<uint8_t>(baseLevel), flags);
    const auto types = analysis.GetCodes();
    const auto levels = analysis.GetLevels();

    std::u16string shown(line.size(), 0);
    auto out = shown.begin();
    for (const uint32_t i : analysis.GetReordering()) {
        char16_t unit = line[i];
        if (IsZeroWidthType(types[i], unit)) continue;
        if (levels[i] % 2) {
            // The halves of a surrogate pair trade places here, which undoes their reversal.
            if (Text::IsHighSurrogate(unit) && Text::IsLowSurrogate(line[i + 1])) {
                unit = line[i + 1];
            } else if (Text::IsLowSurrogate(unit) && i > 0 && Text::IsHighSurrogate(line[i - 1])) {
                unit = line[i - 1];
            } else if (types[i] == ON) {
                unit = Mirror::Mirrored(unit);
            }
        }
        *out++ = unit;
    }
    shown.erase(out, shown.end());
    return shown;
}

std::u16string MapLines(View text, auto change) {
    size_t end = text.find(u'\n');
    std::u16string result = change(text.substr(0, end));
    while (end != View::npos) {
        text.remove_prefix(end + 1);
        end = text.find(u'\n');
        result.append(1, u'\n').append(change(text.substr(0, end)));
    }
    return result;
}

/// Puts each tag into an isolate, so that reordering moves it as one piece.
std::u16string IsolateTags(View line) {
    std::u16string result;
    int depth = 0;
    for (size_t i = 0; i < line.size();) {
        const View tag = line.substr(i, TagLength(line.substr(i)));
        if (tag.empty()) {
            result += line[i++];
            continue;
        }
        result += IsClosingTag(tag) ? LeftToRightIsolate : RightToLeftIsolate;
        result.append(tag) += PopIsolate;
        depth += IsClosingTag(tag) ? -1 : 1;
        i += tag.size();
    }
    if (depth < 0) result.insert(0, 2 * -depth, RightToLeftIsolate);
    return result;
}

}  // namespace

int GetBaseLevel(View text) {
    return FirstStrongLevel(ReplaceInputChar(text), [](View) { return 0; }).value_or(0);
}

int GetBBCodeBaseLevel(View text) {
    return FirstStrongLevel(ReplaceInputChar(text), TagLength).value_or(0);
}

int GetHtmlBaseLevel(View text) {
    bool tagsCanClose = true;
    const auto markupLength = [&tagsCanClose](View rest) -> size_t {
        for (const View entity : {u"&lt;", u"&gt;", u"&nbsp;"}) {
            if (rest.starts_with(entity)) return entity.size();
        }
        if (rest[0] != u'<' || !tagsCanClose) return 0;
        const size_t end = rest.find(u'>');
        tagsCanClose = end != View::npos;
        return tagsCanClose ? end + 1 : 0;
    };
    return FirstStrongLevel(ReplaceInputChar(text), markupLength).value_or(0);
}

std::u16string GetDisplay(View text, int baseLevel, bool replaceEntities, ArabicType flags) {
    if (replaceEntities) return GetDisplay(ReplaceInputChar(text), baseLevel, false, flags);
    return MapLines(text, [&](View line) { return GetSingleLineDisplay(line, baseLevel, flags); });
}

std::u16string GetBBCodeDisplay2(View source, int baseLevel, ArabicType flags) {
    const std::u16string text = ReplaceInputChar(source);
    if (!HasTag(text)) return GetDisplay(text, baseLevel, false, flags);
    if (baseLevel == BidiReference::implicitEmbeddingLevel) {
        baseLevel = FirstStrongLevel(text, TagLength, flags).value_or(baseLevel);
    }
    return GetDisplay(baseLevel == 0 ? text : MapLines(text, IsolateTags), baseLevel, false, flags);
}

// The isolate ends written here have no initiators: they act as neutrals, and the display step drops them.
std::u16string AddALM(View text) {
    std::u16string result;
    int tagDepth = 0;
    bool inRun = false;
    for (size_t i = 0; i < text.size();) {
        if (const std::u16string symbol = WidgetText::ParseSymbol2(text, i); !symbol.empty()) {
            const std::u16string tag = symbol[0] == u'[' ? symbol : u'[' + symbol + u']';
            result += IsClosingTag(tag) ? PopIsolate + tag : tag + ALM;
            tagDepth += IsClosingTag(tag) ? -1 : 1;
            continue;
        }
        const char16_t unit = text[i++];
        if (unit == u'\n') {
            if (tagDepth >= 1) {
                result += PopIsolate;
                --tagDepth;
            }
            result += {unit, ALM};
            ++tagDepth;
            continue;
        }
        const Class type = UnicodeCharMap::GetType(unit);
        const bool belongsInRun = type != R && type != AL && type != WS;
        if (belongsInRun != inRun) result += belongsInRun ? ALM : PopIsolate;
        inRun = belongsInRun;
        result += unit;
    }
    return result.append(inRun + std::max(tagDepth, 0), PopIsolate);
}

}  // namespace qel::Bidi
