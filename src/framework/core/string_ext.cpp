/*
 * Reads integers from loosely written text and cuts UTF-16 text by code units, with the strictness
 * of the cut set by `AppFlags::UseSafeSubstring`.
 */
#include "framework/core/string_ext.h"

#include "engine/base/failure.h"
#include "engine/base/text.h"
#include "framework/core/app_flags.h"

#include <charconv>

namespace qel::StringExt {
namespace {

template <class Integer>
Integer Parse(std::string_view text, Integer defaultValue) {
    text = Text::Trim(text);
    // `from_chars` takes a minus but no plus. In "+-5" the plus stays, so the parse fails and
    // gives the default.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Integer value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow and leftovers, such as the `a` in "12a", both give the default.
    return error == std::errc() && end == text.data() + text.size() ? value : defaultValue;
}

std::u16string Cut(std::u16string_view text, int64_t start, int64_t length) {
    const int64_t size = std::ssize(text);
    const bool safe = AppFlags::UseSafeSubstring;
    if (safe && start >= size) return {};
    // Computed in 64 bits, since the sum of two large 32-bit arguments would overflow.
    int64_t end = start + length;
    if (start < 0 || length < 0 || (!safe && end > size)) {
        throw Failure("{} units from {} do not lie in a text of {}", length, start, size);
    }
    if (safe) {
        // With the units A, high, low, a cut of 2 from 0 ends at 1 and gives A; a cut of 1 from 2
        // starts at 1 and gives the pair.
        const auto isLow = [&](int64_t index) { return index < size && Text::IsLowSurrogate(text[index]); };
        while (start > 0 && isLow(start)) --start;
        while (isLow(start)) ++start;
        if (isLow(end)) --end;
    }
    return std::u16string(text.substr(start, std::max<int64_t>(end - start, 0)));
}

}  // namespace

int32_t ToInt32(std::string_view text, int32_t defaultValue) {
    return Parse(text, defaultValue);
}

int64_t ToInt64(std::string_view text, int64_t defaultValue) {
    return Parse(text, defaultValue);
}

std::u16string SafeSubstring(std::u16string_view text, int32_t start) {
    return Cut(text, start, std::ssize(text) - start);
}

std::u16string SafeSubstring(std::u16string_view text, int32_t start, int32_t length) {
    return Cut(text, start, length);
}

}  // namespace qel::StringExt
