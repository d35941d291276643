#include "framework/ui/text/unicode_char_map.h"

#include <cstddef>

namespace qel::Bidi::UnicodeCharMap {
namespace {

using enum Category;

// Written by tools/unicode during the build.
#include "unicode_tables.inc"

}  // namespace

Class GetType(char16_t unit, ArabicType flags) {
    if (IsSelectArabicType(flags, ArabicType::Cs_to)) {
        if (unit == u'/') return ES;
        if ((unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z')) return EN;
    }
    if (IsSelectArabicType(flags, ArabicType::Et_to) && unit == u'#') return EN;
    return ClassBlocks[ClassIndex[unit / BlockSize]][unit % BlockSize];
}

Category GetCategory(char16_t unit) {
    return CategoryBlocks[CategoryIndex[unit / BlockSize]][unit % BlockSize];
}

Forms GetForms(char16_t unit) {
    const size_t row = unit - size_t{FirstLetter};
    return row < std::size(LetterForms) ? LetterForms[row] : Forms{};
}

}  // namespace qel::Bidi::UnicodeCharMap
