#pragma once

#include <string>
#include <string_view>

/// What ArabicFixer does to a single run of characters.
namespace qel::ArabicFixerTool {

bool IsNumber(char16_t unit);

/// Shapes an unbroken run of Arabic characters and writes it from right to left, its numbers excepted.
std::u16string FixLine2(std::u16string_view run, bool showTashkeel);

/// Writes a run from right to left with its brackets mirrored. Surrogate pairs stay whole.
std::u16string ReversString(std::u16string_view run);

}  // namespace qel::ArabicFixerTool
