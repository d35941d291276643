/*
 * Converts text between UTF-8, UTF-16 and UTF-32 and adds small helpers that work on bytes. The
 * conversions check their input first or put each code point through Append, which swaps an
 * invalid one for U+FFFD, because the unchecked library calls do no checking themselves.
 * DecodeFile picks a decoder by the byte-order mark. Trim and Split return views into the caller's
 * text, which must outlive them.
 */
#include "engine/base/text.h"

#include <utf8cpp/utf8.h>

#include <algorithm>
#include <iterator>

namespace qel::Text {
namespace {

constexpr char32_t Replacement = 0xFFFD;

template <class Output>
Output Append(Output out, char32_t code) {
    const bool valid = code <= 0x10FFFF && !IsHighSurrogate(code) && !IsLowSurrogate(code);
    return utf8::unchecked::append(valid ? code : Replacement, out);
}

// Puts units together byte by byte, so the machine's own byte order does not matter. For
// big-endian 16-bit 20 AC, byte 0 has place 1 and gives 0x2000, byte 1 has place 0 and adds 0xAC:
// 0x20AC. The cast to unsigned char keeps bytes from 0x80 up from spreading their sign bit.
template <class Unit>
std::basic_string<Unit> ReadUnits(std::string_view bytes, bool bigEndian) {
    std::basic_string<Unit> units(bytes.size() / sizeof(Unit), 0);
    for (size_t i = 0; i < units.size() * sizeof(Unit); ++i) {
        const size_t place = bigEndian ? sizeof(Unit) - 1 - i % sizeof(Unit) : i % sizeof(Unit);
        units[i / sizeof(Unit)] |=
            static_cast<Unit>(char32_t(static_cast<unsigned char>(bytes[i])) << 8 * place);
    }
    // An incomplete unit at the end becomes one U+FFFD.
    if (bytes.size() % sizeof(Unit) != 0) units += Replacement;
    return units;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::u16string ToUtf16(std::string_view text) {
    if (!utf8::is_valid(text.begin(), text.end())) return ToUtf16(ToValidUtf8(text));
    // UTF-16 needs at most one unit per UTF-8 byte, so this is room enough before the cut.
    std::u16string units(text.size(), 0);
    units.erase(utf8::unchecked::utf8to16(text.begin(), text.end(), units.begin()), units.end());
    return units;
}

std::string ToUtf8(std::u16string_view units) {
    // Three bytes per unit suffice: a single unit needs up to three, a pair four out of six.
    std::string text(units.size() * 3, 0);
    char* end = text.data();
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (IsHighSurrogate(code) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its partner
            // goes on to Append as it is and becomes U+FFFD.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        end = Append(end, code);
    }
    text.resize(end - text.data());
    return text;
}

std::string ToValidUtf8(std::string_view text) {
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid), Replacement);
    return valid;
}

std::string DecodeFile(std::string bytes) {
    using namespace std::string_view_literals;
    const std::string_view view = bytes;
    // UTF-32 comes first because its little-endian mark begins with the UTF-16 one. The sv
    // literals keep the zero bytes, at which a plain literal would end.
    if (view.starts_with("\xFF\xFE\0\0"sv) || view.starts_with("\0\0\xFE\xFF"sv)) {
        std::string text;
        for (const char32_t code : ReadUnits<char32_t>(view.substr(4), view[0] == 0)) {
            Append(std::back_inserter(text), code);
        }
        return text;
    }
    if (view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF")) {
        return ToUtf8(ReadUnits<char16_t>(view.substr(2), view[0] == '\xFE'));
    }
    if (view.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    return bytes;
}

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = Lower(c);
    return lower;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, Lower, Lower);
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view Blanks = " \t\n\v\f\r";
    // With nothing but blanks the search gives npos, so min removes the whole text; below, npos +
    // 1 wraps to 0 and the result is empty.
    text.remove_prefix(std::min(text.find_first_not_of(Blanks), text.size()));
    return text.substr(0, text.find_last_not_of(Blanks) + 1);
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would be found at 0 for ever, so it replaces nothing. Inserted text is not
    // searched again: 'aaa' with 'aa' turned to 'a' gives 'aa'.
    for (size_t found; !from.empty() && (found = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

// 'a,,b' cut at ',' gives 'a', '' and 'b'; an empty text gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    for (size_t found; (found = text.find_first_of(separators)) != std::string_view::npos;) {
        pieces.push_back(text.substr(0, found));
        text.remove_prefix(found + 1);
    }
    pieces.push_back(text);
    return pieces;
}

}  // namespace qel::Text
