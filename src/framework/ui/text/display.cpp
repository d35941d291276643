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

/// Shapes a line and puts it in visual order. `origins`, when given, gets for each unit shown its index in
/// the shaped line, which `shaped` gets.
std::u16string GetSingleLineDisplay(View logical, int baseLevel, ArabicType flags,
                                    std::vector<uint32_t>* origins = nullptr,
                                    std::u16string* shaped = nullptr) {
    const std::u16string line = ArabicReshaper::Reshape(logical);
    if (shaped) *shaped = line;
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
        if (origins) origins->push_back(i);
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

/// The kind of markup a tag opens or closes: 'c' for a colour, else the letter of its tag.
char16_t TagKind(View tag) {
    if (tag == u"[-]") return u'c';
    if (tag.size() == 3) return tag[1];
    if (tag.size() == 4) return tag[2];
    return u'c';
}

/// Closes the tags still open at the end of each line and opens them again on the next, so that each line,
/// put in visual order on its own, carries all of its markup.
std::u16string BalanceLines(View text) {
    std::vector<std::u16string> open;
    const auto closers = [&open] {
        std::u16string closing;
        for (auto tag = open.rbegin(); tag != open.rend(); ++tag) {
            closing += TagKind(*tag) == u'c' && tag->size() != 3
                           ? std::u16string(u"[-]")
                           : std::u16string{u'[', u'/', (*tag)[1], u']'};
        }
        return closing;
    };
    std::u16string result;
    for (size_t i = 0; i < text.size();) {
        const View tag = text.substr(i, TagLength(text.substr(i)));
        if (tag.empty()) {
            if (text[i] == u'\n') {
                result += closers();
                result += u'\n';
                for (const auto& again : open) result += again;
            } else {
                result += text[i];
            }
            ++i;
            continue;
        }
        result += tag;
        i += tag.size();
        if (!IsClosingTag(tag)) {
            open.emplace_back(tag);
        } else if (tag != u"[/url]") {
            const char16_t kind = TagKind(tag);
            const auto match =
                std::find_if(open.rbegin(), open.rend(), [&](const auto& o) { return TagKind(o) == kind; });
            if (match != open.rend()) open.erase(std::next(match).base());
        }
    }
    // What is never closed is closed at the end, so that it still covers its text once turned round.
    return result + closers();
}

/// A line put in visual order whose tag pairs read from left to right again: reordering turns a pair round
/// wherever it stands in right-to-left text, and a printer that reads from the left would otherwise meet the
/// closing tag first.
std::u16string DisplayWithTagsInOrder(View isolated, int baseLevel, ArabicType flags) {
    std::vector<uint32_t> origins;
    std::u16string line;
    const std::u16string shown = GetSingleLineDisplay(isolated, baseLevel, flags, &origins, &line);

    // The tags of the shaped line, each just inside its isolate, and their pairs in logical order.
    struct Tag {
        size_t Start, Length;
        std::optional<size_t> Partner;
        size_t ShownAt = View::npos;
    };
    std::vector<Tag> tags;
    std::vector<std::pair<char16_t, size_t>> open;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i - 1] != LeftToRightIsolate && line[i - 1] != RightToLeftIsolate) continue;
        const size_t length = TagLength(View(line).substr(i));
        if (length == 0) continue;
        const View tag = View(line).substr(i, length);
        tags.push_back({i, length, {}});
        const char16_t kind = TagKind(tag);
        if (!IsClosingTag(tag)) {
            open.emplace_back(kind, tags.size() - 1);
        } else if (tag != u"[/url]") {
            const auto match =
                std::find_if(open.rbegin(), open.rend(), [&](const auto& o) { return o.first == kind; });
            if (match != open.rend()) {
                tags.back().Partner = match->second;
                tags[match->second].Partner = tags.size() - 1;
                open.erase(std::next(match).base());
            }
        }
        i += length - 1;
    }
    if (tags.empty()) return shown;

    std::vector<size_t> tagOfUnit(line.size(), View::npos);
    for (size_t t = 0; t < tags.size(); ++t) {
        std::fill_n(tagOfUnit.begin() + static_cast<ptrdiff_t>(tags[t].Start), tags[t].Length, t);
    }
    for (size_t k = 0; k < origins.size(); ++k) {
        const size_t t = tagOfUnit[origins[k]];
        if (t != View::npos) tags[t].ShownAt = std::min(tags[t].ShownAt, k);
    }
    // Each tag of a pair that comes out in the wrong order shows its partner's text instead.
    std::vector<size_t> showsTag(tags.size());
    for (size_t t = 0; t < tags.size(); ++t) {
        showsTag[t] = t;
        if (!tags[t].Partner) continue;
        const Tag& partner = tags[*tags[t].Partner];
        const bool opens = *tags[t].Partner > t;
        if ((tags[t].ShownAt > partner.ShownAt) == opens) showsTag[t] = *tags[t].Partner;
    }
    std::u16string result;
    for (size_t k = 0; k < shown.size(); ++k) {
        const size_t t = tagOfUnit[origins[k]];
        if (t == View::npos) {
            result += shown[k];
        } else if (tags[t].ShownAt == k) {
            const Tag& tag = tags[showsTag[t]];
            result += line.substr(tag.Start, tag.Length);
        }
    }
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
    if (baseLevel == 0) return GetDisplay(text, baseLevel, false, flags);
    return MapLines(BalanceLines(text),
                    [&](View line) { return DisplayWithTagsInOrder(IsolateTags(line), baseLevel, flags); });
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
