#pragma once

#include "engine/widgets/arabic_type.h"

#include <array>
#include <cstdint>

namespace qel::Bidi {

/// The direction classes of UAX #9, and `UD` for an unassigned code point.
// clang-format off
enum Class : uint8_t {
    L, LRE, LRO, R, AL, RLE, RLO, PDF, EN, ES, ET, AN, CS, NSM, BN, B, S, WS, ON, LRI, RLI, FSI, PDI,
    TYPE_MAX = PDI,
    UD = 255,
};
// clang-format on

/// Whether `type` is one of `Set`. It must not be `UD`.
template <Class... Set>
constexpr bool Is(Class type) {
    return ((1u << Set) | ...) >> type & 1;
}

constexpr char16_t LRM = 0x200E, RLM = 0x200F, ALM = 0x061C;

/// The major general categories.
enum class Category : uint8_t { Other, Letter, Number, Punctuation, Symbol };

enum Form : uint8_t { ISOLATED, INITIAL, MEDIAL, FINAL };

constexpr Form FormFor(bool joinsBefore, bool joinsAfter) {
    if (joinsBefore) return joinsAfter ? MEDIAL : FINAL;
    return joinsAfter ? INITIAL : ISOLATED;
}

/// Presentation forms by `Form`, with 0 for one that does not exist.
using Forms = std::array<char16_t, 4>;

/// What Unicode 11.0 says of one UTF-16 unit. Each half of a surrogate pair is an `L` of category `Other`.
namespace UnicodeCharMap {

Class GetType(char16_t unit, ArabicType flags = ArabicType::None);
Category GetCategory(char16_t unit);

/// All 0 for anything but an Arabic letter with presentation forms.
Forms GetForms(char16_t unit);

}  // namespace UnicodeCharMap
}  // namespace qel::Bidi
