#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Text is UTF-8 in a std::string. Nothing here fails: what is not valid becomes U+FFFD.
namespace qel::Text {

std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::u16string_view units);
std::string ToValidUtf8(std::string_view text);

/// A text file's content without its byte-order mark. UTF-16 and UTF-32 are converted when the mark names
/// them; any other bytes stay as they are.
std::string DecodeFile(std::string bytes);

constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// These two know the ASCII letters only, whatever the locale.
std::string ToLower(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

bool Contains(std::string_view text, std::string_view part);
std::string_view Trim(std::string_view text);
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

/// Cuts at each of the `separators`, and keeps the empty pieces.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators);

}  // namespace qel::Text
