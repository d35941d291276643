#pragma once

namespace qel {

/// A label's flags for right-to-left text.
enum class ArabicType : int {
    None = 0,
    Alm = 1,    ///< Always right to left, with numbers and Latin runs placed as after an Arabic letter.
    Cs_to = 2,  ///< The ASCII letters count as digits and "/" as a sign, so that "a/b" stays in one piece.
    Et_to = 4,  ///< "#" counts as a digit.
};

/// Whether the two sets share a flag.
constexpr bool IsSelectArabicType(ArabicType nowType, ArabicType aType) {
    return (static_cast<int>(nowType) & static_cast<int>(aType)) != 0;
}

}  // namespace qel
