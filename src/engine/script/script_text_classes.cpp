// Text operations that Lua's string library lacks, or does only byte by byte. Positions and lengths count
// characters, from 1 as in Lua; a byte that is no part of a valid UTF-8 character counts as one.
#include "engine/reflect/classes.h"
#include "engine/script/script_classes.h"

#include <utf8cpp/utf8.h>
#include <wctype.h>

#include <algorithm>
#include <clocale>
#include <optional>

namespace qel {
namespace {

/// Where each character begins, and the end.
std::vector<size_t> CharacterStarts(std::string_view text) {
    // Holds one entry more than there are characters. A one-byte character followed by a two-byte
    // one gives 0, 1 and 3, so character i covers the bytes from starts[i] up to starts[i + 1],
    // even for the last.
    std::vector<size_t> starts;
    for (auto at = text.begin(); at != text.end();) {
        starts.push_back(static_cast<size_t>(at - text.begin()));
        auto next = at;
        // Tried on a copy, so that after a failure the loop still stands on the bad byte and moves
        // on by just that one.
        if (utf8::internal::validate_next(next, text.end()) == utf8::internal::UTF8_OK) {
            at = next;
        } else {
            ++at;
        }
    }
    starts.push_back(text.size());
    return starts;
}

// The end entry is not a character, hence the minus one; empty text has only that entry and gives
// 0. The whole text is walked at each call.
int32_t Length(std::string_view text) {
    return static_cast<int32_t>(CharacterStarts(text).size() - 1);
}

// Takes characters from a start counted from 1; without a length, all the rest. For "hello" with
// start 2 and length 3, first is 1 and last is 4, which gives "ell".
std::string Substring(std::string_view text, int32_t start, std::optional<int32_t> length) {
    if (start < 1) throw Failure("the start must be 1 or more, got {}", start);
    if (length && *length < 0) throw Failure("the length must be 0 or more, got {}", *length);
    const std::vector<size_t> starts = CharacterStarts(text);
    const size_t count = starts.size() - 1;
    // A start past the end is no error: it is held at count, whose entry is the end of the text,
    // and the result is empty.
    const size_t first = std::min<size_t>(static_cast<size_t>(start) - 1, count);
    const size_t last = length ? std::min<size_t>(first + static_cast<size_t>(*length), count) : count;
    return std::string(text.substr(starts[first], starts[last] - starts[first]));
}

// Searches by bytes, then turns the byte found into a character position counted from 1. An empty
// part is found at the start itself.
std::optional<int32_t> IndexOf(std::string_view text, std::string_view part, int32_t start) {
    if (start < 1) throw Failure("the start must be 1 or more, got {}", start);
    const std::vector<size_t> starts = CharacterStarts(text);
    // A start just behind the last character is still allowed, as the end has an entry of its own;
    // only an empty part can be found there.
    if (static_cast<size_t>(start) > starts.size()) return std::nullopt;
    const size_t found = text.find(part, starts[static_cast<size_t>(start) - 1]);
    if (found == std::string_view::npos) return std::nullopt;
    // A match inside a character is no match of characters; look on from the next.
    const auto character = std::ranges::lower_bound(starts, found);
    // The search resumes at the first character that begins after the match, so it moves forward
    // each time and must end. Take a text of one two-byte character and a part that is its second
    // byte: the match is at byte 1, the starts are 0 and 2, and the search goes on from position
    // 2, where it finds nothing.
    if (*character != found) return IndexOf(text, part, static_cast<int32_t>(character - starts.begin()) + 1);
    return static_cast<int32_t>(character - starts.begin()) + 1;
}

// With keepEmpty, "a,,b" gives "a", "" and "b", and empty text gives one empty piece; without it,
// empty pieces are left out.
std::vector<std::string> Split(std::string_view text, std::string_view separator, bool keepEmpty) {
    // An empty separator would be found at the same place again and again, and the loop would not
    // end.
    if (separator.empty()) throw Failure("the separator is empty");
    std::vector<std::string> pieces;
    for (size_t from = 0;;) {
        const size_t at = text.find(separator, from);
        const std::string_view piece = text.substr(from, at == std::string_view::npos ? at : at - from);
        if (keepEmpty || !piece.empty()) pieces.emplace_back(piece);
        if (at == std::string_view::npos) return pieces;
        from = at + separator.size();
    }
}

// Made once and kept for later calls. A failed attempt is kept as well, so the check stands
// outside the initialisation and throws at each call.
locale_t Utf8Locale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (!locale) throw Failure("the C.UTF-8 locale is missing, which the character classes come from");
    return locale;
}

/// Each valid character through `change`; other bytes stay as they are.
template <class Change>
std::string MapCharacters(std::string_view text, Change change) {
    std::string out;
    out.reserve(text.size());
    for (auto at = text.begin(); at != text.end();) {
        auto next = at;
        uint32_t code = 0;
        if (utf8::internal::validate_next(next, text.end(), code) == utf8::internal::UTF8_OK) {
            utf8::append(static_cast<char32_t>(change(static_cast<wint_t>(code))), std::back_inserter(out));
            at = next;
        } else {
            out += *at++;
        }
    }
    return out;
}

std::string ToUpper(std::string_view text) {
    return MapCharacters(text, [locale = Utf8Locale()](wint_t c) { return towupper_l(c, locale); });
}

std::string ToLower(std::string_view text) {
    return MapCharacters(text, [locale = Utf8Locale()](wint_t c) { return towlower_l(c, locale); });
}

// The values are bits: Both is Start and End together, which lets Trim test each end with a mask.
enum class Ends { Start = 1, End = 2, Both = 3 };

/// Without the white space, by Unicode's reckoning, at the chosen ends.
template <Ends Which>
std::string Trim(std::string_view text) {
    const locale_t locale = Utf8Locale();
    const std::vector<size_t> starts = CharacterStarts(text);
    // A byte outside any valid character is not white space, so trimming stops at it.
    const auto isSpace = [&](size_t character) {
        auto at = text.begin() + static_cast<ptrdiff_t>(starts[character]);
        uint32_t code = 0;
        return utf8::internal::validate_next(at, text.end(), code) == utf8::internal::UTF8_OK &&
               iswspace_l(static_cast<wint_t>(code), locale);
    };
    // Both are indices into starts, and last stands behind the final character. The loops stop
    // where the two meet: three spaces bring first to 3, the second loop has nothing left, and the
    // result is empty.
    size_t first = 0, last = starts.size() - 1;
    if (static_cast<int>(Which) & static_cast<int>(Ends::Start)) {
        while (first < last && isSpace(first)) ++first;
    }
    if (static_cast<int>(Which) & static_cast<int>(Ends::End)) {
        while (last > first && isSpace(last - 1)) --last;
    }
    return std::string(text.substr(starts[first], starts[last] - starts[first]));
}

// Fills up to the width in characters, on the left or on the right. "7" with width 3 and padding
// "0" becomes "007" on the left; text that is already wide enough comes back unchanged.
template <bool Left>
std::string Pad(std::string_view text, int32_t width, std::string_view padding) {
    if (Length(padding) != 1) throw Failure("the padding must be one character, got '{}'", padding);
    // Checked before anything is built, so a mistaken width from a script does not take up huge
    // amounts of memory.
    if (width > 1 << 24) throw Failure("a width of {} characters is more than a text may have", width);
    const int32_t missing = width - Length(text);
    if (missing <= 0) return std::string(text);
    std::string fill;
    // Appends the padding as a string, since its one character may be several bytes long.
    for (int32_t i = 0; i < missing; ++i) fill += padding;
    return Left ? fill + std::string(text) : std::string(text) + fill;
}

// Works from left to right on the original text, so matches do not overlap and what was put in is
// not searched again: replacing "aa" with "b" in "aaa" gives "ba".
std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) throw Failure("the text to replace is empty");
    std::string out;
    for (size_t at = 0;;) {
        const size_t found = text.find(from, at);
        // When nothing more is found, npos serves as the length and takes the rest of the text.
        out += text.substr(at, found == std::string_view::npos ? found : found - at);
        if (found == std::string_view::npos) return out;
        out += to;
        at = found + from.size();
    }
}

/// By characters; UTF-8 keeps their order byte by byte.
int32_t Compare(std::string_view a, std::string_view b, bool ignoreCase) {
    // Ignoring case compares the lowercase forms, for which the locale must be there. The result
    // is brought down to -1, 0 or 1, since compare promises no more than a sign.
    const int order = ignoreCase ? ToLower(a).compare(ToLower(b)) : a.compare(b);
    return (order > 0) - (order < 0);
}

std::string Join(std::string_view separator, const std::vector<std::string>& pieces) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) out += (i ? std::string(separator) : "") + pieces[i];
    return out;
}

}  // namespace

// Contains, StartsWith and EndsWith compare bytes without IndexOf's check for character borders;
// for valid UTF-8 on both sides the answer is the same. IsEmpty also accepts a missing text and
// counts it as empty.
void DeclareScriptTextClasses(Classes& classes) {
    classes.Static("Text")
        .Function<&Length>("Length", "text")
        .Function<&Substring>("Substring", "text", "start", "length")
        .Function<&IndexOf>("IndexOf", "text", "part", Arg("start", 1))
        .Function<[](std::string_view text, std::string_view part) {
            return text.find(part) != std::string_view::npos;
        }>("Contains", "text", "part")
        .Function<[](std::string_view text, std::string_view part) { return text.starts_with(part); }>(
            "StartsWith", "text", "part")
        .Function<[](std::string_view text, std::string_view part) { return text.ends_with(part); }>(
            "EndsWith", "text", "part")
        .Function<&Split>("Split", "text", "separator", Arg("keepEmpty", true))
        .Function<&Trim<Ends::Both>>("Trim", "text")
        .Function<&Trim<Ends::Start>>("TrimStart", "text")
        .Function<&Trim<Ends::End>>("TrimEnd", "text")
        .Function<&Pad<true>>("PadLeft", "text", "width", Arg("padding", " "))
        .Function<&Pad<false>>("PadRight", "text", "width", Arg("padding", " "))
        .Function<&Replace>("Replace", "text", "from", "to")
        .Function<&ToUpper>("ToUpper", "text")
        .Function<&ToLower>("ToLower", "text")
        .Function<&Compare>("Compare", "a", "b", Arg("ignoreCase", false))
        .Function<&Join>("Join", "separator", "pieces")
        .Function<[](std::optional<std::string_view> text) { return !text || text->empty(); }>("IsEmpty",
                                                                                               "text");
}

}  // namespace qel
