#pragma once

#include <string>
#include <string_view>

namespace qel::Bidi::ArabicReshaper {

/// Replaces the Arabic letters of one line, still in logical order, by the presentation forms that fit their
/// neighbours, with the ALLAH and LAM-ALEF ligatures. Diacritics are dropped; a zero-width joiner joins and
/// is dropped; a tatweel joins and stays.
std::u16string Reshape(std::u16string_view line);

}  // namespace qel::Bidi::ArabicReshaper
