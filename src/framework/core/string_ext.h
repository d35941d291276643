#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qel::StringExt {

/// A decimal integer with an optional sign and blanks around it. Anything else gives the default.
int32_t ToInt32(std::string_view text, int32_t defaultValue);
int64_t ToInt64(std::string_view text, int64_t defaultValue);

/// While QelApp::UseSafeSubstring is on, the cut is moved so that it splits no surrogate pair, and may reach
/// past the end. While it is off, it is made as given, and throws when it leaves the text.
std::u16string SafeSubstring(std::u16string_view text, int32_t start);
std::u16string SafeSubstring(std::u16string_view text, int32_t start, int32_t length);

}  // namespace qel::StringExt
