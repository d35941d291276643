#pragma once

#include "framework/ui/text/unicode_char_map.h"

#include <span>
#include <string_view>
#include <vector>

namespace qel::Bidi {

constexpr bool IsRemovedByX9(Class type) {
    return Is<LRE, LRO, RLE, RLO, PDF, BN>(type);
}

/// The Unicode Bidirectional Algorithm (UAX #9) up to rule L2, for a paragraph that is shown as one line.
class BidiReference {
public:
    /// The paragraph level that asks for the level to be found from the text.
    static constexpr uint8_t implicitEmbeddingLevel = 2;

    /// Fails for an unassigned character, a paragraph separator before the end, or a level above 2.
    BidiReference(std::u16string_view text, uint8_t paragraphLevel, ArabicType flags = ArabicType::None);

    uint8_t GetBaseLevel() const { return _paragraphEmbeddingLevel; }

    /// The class of each unit, before any rule.
    std::span<const Class> GetCodes() const { return _initialTypes; }

    /// The level of each unit. One that rule X9 removes has the level of the unit before it.
    std::span<const uint8_t> GetLevels() const { return _resultLevels; }

    /// For each place from the left, the index of the unit shown there.
    std::vector<uint32_t> GetReordering() const;

private:
    void Classify(std::u16string_view text, ArabicType flags);
    void MatchIsolates();
    uint8_t FindLevel(size_t begin, size_t end) const;
    std::vector<Class> ResolveExplicitLevels();
    void ResolveSequences(std::u16string_view text, std::span<const Class> types);
    size_t SkipRemoved(size_t index) const;
    void LevelRemovedUnitsAndWhitespace();

    uint8_t _paragraphEmbeddingLevel;
    std::vector<Class> _initialTypes;
    std::vector<uint8_t> _resultLevels;
    std::vector<uint32_t> _matchingPDI;  ///< By isolate initiator; the text's length when there is none.
};

}  // namespace qel::Bidi
