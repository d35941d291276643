#pragma once

#include "framework/ui/text/unicode_char_map.h"

#include <span>
#include <string_view>
#include <vector>

namespace qel::Bidi {

constexpr Class TypeForLevel(int level) {
    return level % 2 ? R : L;
}

/// Units of one embedding level that UAX #9 resolves together (BD13).
class IsolatingRunSequence {
public:
    /// `indexes` are the sequence's positions in `text` and `types`, which hold the whole paragraph. The two
    /// other levels are those on either side of the sequence.
    IsolatingRunSequence(std::u16string_view text, std::span<const Class> types,
                         std::span<const uint32_t> indexes, uint8_t levelBefore, uint8_t level,
                         uint8_t levelAfter);

    /// Applies rules W1 to I2, and writes the sequence's levels into the paragraph's.
    void Resolve(std::span<uint8_t> levels);

private:
    struct BracketPair {
        size_t Opener, Closer;
    };

    void ResolveWeakTypes();
    void ResolveSeparatorsAndTerminators();
    std::vector<BracketPair> LocateBrackets() const;
    void ResolvePairedBrackets(BracketPair pair);
    void ResolveNeutralTypes();

    std::u16string_view _text;
    std::span<const Class> _paragraphTypes;
    std::span<const uint32_t> _indexes;
    std::vector<Class> _types;
    uint8_t _level;
    Class _sos, _eos;
};

}  // namespace qel::Bidi
