/*
 * Takes one paragraph of UTF-16 text through the Unicode Bidirectional Algorithm, from character
 * classes to the order in which units are shown. The constructor does everything up to rule L1,
 * and each step needs the results of earlier ones: classes, isolate pairs, paragraph level,
 * explicit levels, then the weak and neutral rules through IsolatingRunSequence. The original
 * classes stay unchanged, because later steps still ask them what X9 removes and where isolates
 * start. GetReordering works from the finished levels alone.
 */
#include "framework/ui/text/bidi_reference.h"

#include "engine/base/failure.h"
#include "framework/ui/text/isolating_run_sequence.h"

#include <algorithm>
#include <numeric>

namespace qel::Bidi {
namespace {

constexpr uint8_t MAX_DEPTH = 125;

constexpr bool IsIsolateInitiator(Class type) {
    return Is<LRI, RLI, FSI>(type);
}

constexpr bool IsWhitespace(Class type) {
    return IsRemovedByX9(type) || Is<WS, LRI, RLI, FSI, PDI>(type);
}

/// The open embeddings, overrides and isolates, with the counters for those too deep to open (X1 to X7).
class DirectionalStatusStack {
public:
    struct Status {
        uint8_t Level;
        Class Override;  ///< `ON` for none.
        bool Isolate;
    };

    explicit DirectionalStatusStack(uint8_t paragraphLevel) { _entries[0] = {paragraphLevel, ON, false}; }

    Status Last() const { return _entries[_last]; }

    void Push(bool rightToLeft, Class override, bool isolate) {
        // The next odd level for right-to-left, the next even one for left-to-right: from 0 these
        // are 1 and 2, from 1 they are 3 and 2.
        const uint8_t level = rightToLeft ? (Last().Level + 1) | 1 : (Last().Level + 2) & ~1;
        // After an overflow nothing opens until it is closed, even if it would fit. At level 124 a
        // left-to-right embedding needs 126 and overflows; a right-to-left one inside it needs
        // only 125, but opening it would make later PDFs close the wrong entries.
        if (level <= MAX_DEPTH && _overflowIsolates == 0 && _overflowEmbeddings == 0) {
            _entries[++_last] = {level, override, isolate};
            _validIsolates += isolate;
        } else if (isolate) {
            ++_overflowIsolates;
        } else if (_overflowIsolates == 0) {
            // Not counted inside an overflowed isolate, since PopEmbedding ignores every PDF there
            // too.
            ++_overflowEmbeddings;
        }
    }

    void PopIsolate() {
        if (_overflowIsolates > 0) {
            --_overflowIsolates;
        } else if (_validIsolates > 0) {
            // Closing an isolate also closes whatever embeddings were left open inside it. The
            // loop below stops in time because a nonzero _validIsolates means that an isolate
            // entry is on the stack.
            _overflowEmbeddings = 0;
            while (!Last().Isolate) --_last;
            --_last;
            --_validIsolates;
        }
    }

    // A PDF can't reach past the innermost open isolate, nor remove the paragraph's own entry at
    // index 0.
    void PopEmbedding() {
        if (_overflowIsolates > 0) return;
        if (_overflowEmbeddings > 0) {
            --_overflowEmbeddings;
        } else if (_last > 0 && !Last().Isolate) {
            --_last;
        }
    }

private:
    // Each push raises the level by at least one and none goes above MAX_DEPTH, so the paragraph's
    // entry and 125 more are enough.
    std::array<Status, MAX_DEPTH + 1> _entries;
    size_t _last = 0, _validIsolates = 0, _overflowIsolates = 0, _overflowEmbeddings = 0;
};

}  // namespace

BidiReference::BidiReference(std::u16string_view text, uint8_t paragraphLevel, ArabicType flags)
    : _paragraphEmbeddingLevel(paragraphLevel), _initialTypes(text.size()), _resultLevels(text.size()) {
    Classify(text, flags);
    if (paragraphLevel > implicitEmbeddingLevel) {
        throw Failure("illegal paragraph embedding level: {}", paragraphLevel);
    }
    // Must come before FindLevel, which uses the pairs to jump over isolates.
    MatchIsolates();
    if (paragraphLevel == implicitEmbeddingLevel) _paragraphEmbeddingLevel = FindLevel(0, text.size());
    ResolveSequences(text, ResolveExplicitLevels());
    LevelRemovedUnitsAndWhitespace();
}

void BidiReference::Classify(std::u16string_view text, ArabicType flags) {
    std::ranges::transform(text, _initialTypes.begin(),
                           [flags](char16_t unit) { return UnicodeCharMap::GetType(unit, flags); });
    const auto indexOf = [this](Class type) -> size_t {
        return std::ranges::find(_initialTypes, type) - _initialTypes.begin();
    };
    if (const size_t index = indexOf(UD); index < text.size()) {
        throw Failure("illegal type value at {}: {}", index, int{UD});
    }
    // A B may only be the last unit. Without one, index equals the text's size and the test is
    // false as well.
    if (const size_t index = indexOf(B); index + 1 < text.size()) {
        throw Failure("B type before end of paragraph at index: {}", index);
    }
}

/// BD9
void BidiReference::MatchIsolates() {
    std::vector<uint32_t> open;
    for (uint32_t i = 0; const Class type : _initialTypes) {
        if (IsIsolateInitiator(type)) {
            // Sized at the first initiator, so the table stays empty for text without isolates and
            // may be read only at an initiator's index.
            _matchingPDI.resize(_initialTypes.size(), _initialTypes.size());
            open.push_back(i);
        } else if (type == PDI && !open.empty()) {
            _matchingPDI[open.back()] = i;
            open.pop_back();
        }
        ++i;
    }
}

/// P2, P3
uint8_t BidiReference::FindLevel(size_t begin, size_t end) const {
    for (size_t i = begin; i < end; ++i) {
        if (Is<L, R, AL>(_initialTypes[i])) return _initialTypes[i] != L;
        // Goes on after the matching PDI. Without one, i becomes the text's length, which ends the
        // loop.
        if (IsIsolateInitiator(_initialTypes[i])) i = _matchingPDI[i];
    }
    return 0;
}

/// X1 to X8. Gives the classes with the overrides applied.
std::vector<Class> BidiReference::ResolveExplicitLevels() {
    std::vector<Class> types = _initialTypes;
    DirectionalStatusStack stack(_paragraphEmbeddingLevel);
    const std::span levels(_resultLevels);
    for (size_t i = 0; Class & type : types) {
        const Class initial = type;
        if (initial == PDI) stack.PopIsolate();
        // Read after a PDI has closed its isolate but before an initiator opens one, so both ends
        // of an isolate get the level and override that apply outside it.
        const auto status = stack.Last();
        levels[i] = initial == B ? _paragraphEmbeddingLevel : status.Level;
        if (status.Override != ON && initial != B) type = status.Override;

        if (Is<LRE, RLE, LRO, RLO>(initial)) {
            stack.Push(Is<RLE, RLO>(initial), initial == LRO ? L : initial == RLO ? R : ON, false);
        } else if (IsIsolateInitiator(initial)) {
            // An FSI takes its direction from the first strong unit before its PDI, and is
            // left-to-right if there is none.
            stack.Push(initial == FSI ? FindLevel(i + 1, _matchingPDI[i]) : initial == RLI, ON, true);
        } else if (initial == PDF) {
            stack.PopEmbedding();
        }
        ++i;
    }
    return types;
}

/// X9, X10
void BidiReference::ResolveSequences(std::u16string_view text, std::span<const Class> types) {
    constexpr uint8_t Done = 0x80;  // Above every level: marks the units of the sequences already resolved.
    // A copy, because Resolve overwrites _resultLevels while the runs and their neighbours must
    // still be compared by explicit level.
    std::vector<uint8_t> levels = _resultLevels;
    std::vector<uint32_t> indexes(text.size());
    uint8_t levelBefore = _paragraphEmbeddingLevel;
    for (size_t first = SkipRemoved(0); first < text.size(); first = SkipRemoved(first + 1)) {
        const uint8_t level = levels[first] & ~Done;
        if (!(levels[first] & Done)) {
            size_t length = 0, last, next = first;
            do {
                indexes[length++] = last = next;
                levels[last] |= Done;
                next = SkipRemoved(last + 1);
                const bool runEnds = next < text.size() && levels[next] != level;
                // Carries the sequence across an isolate. For L, RLI, R, PDI, L in a paragraph of
                // level 0 the levels are 0 0 1 0 0: the run ends at index 1, next becomes 3, and
                // the sequence is 0, 1, 3, 4. Index 2 gets a sequence of its own.
                if (runEnds && IsIsolateInitiator(_initialTypes[last])) next = _matchingPDI[last];
            } while (next < text.size() && levels[next] == level);

            const bool endsOpen = next == text.size() || IsIsolateInitiator(_initialTypes[last]);
            // The unit that follows may belong to a sequence already resolved, as a PDI does after
            // the content of its isolate, so the mark is taken off.
            const uint8_t levelAfter = endsOpen ? _paragraphEmbeddingLevel : levels[next] & ~Done;
            IsolatingRunSequence(text, types, std::span(indexes).first(length), levelBefore, level,
                                 levelAfter)
                .Resolve(_resultLevels);
        }
        levelBefore = level;
    }
}

size_t BidiReference::SkipRemoved(size_t index) const {
    while (index < _initialTypes.size() && IsRemovedByX9(_initialTypes[index])) ++index;
    return index;
}

void BidiReference::LevelRemovedUnitsAndWhitespace() {
    const std::span types(_initialTypes);
    const std::span levels(_resultLevels);
    for (size_t i = 0; i < types.size(); ++i) {
        // Going forward lets a row of removed units pass on the level of the last unit kept before
        // them.
        if (IsRemovedByX9(types[i])) levels[i] = i > 0 ? levels[i - 1] : _paragraphEmbeddingLevel;
    }
    bool trailing = true;
    for (size_t i = types.size(); i-- > 0;) {  // L1
        // A separator starts a new stretch, and whitespace keeps it going towards the front until
        // another class ends it.
        trailing = Is<S, B>(types[i]) || (trailing && IsWhitespace(types[i]));
        if (trailing) levels[i] = _paragraphEmbeddingLevel;
    }
}

/// L2
std::vector<uint32_t> BidiReference::GetReordering() const {
    const std::span levels(_resultLevels);
    std::vector<uint32_t> order(levels.size());
    if (order.empty()) return order;
    std::iota(order.begin(), order.end(), 0);
    const auto [lowest, highest] = std::ranges::minmax(levels);
    // Reverses from the highest level down to the lowest odd one. Levels 0 1 1 2 2 give 0 1 2 4 3
    // after level 2, and 0 3 4 2 1 after level 1.
    for (int level = highest; level >= (lowest | 1); --level) {
        for (size_t begin = 0, end; begin < levels.size(); begin = end + 1) {
            for (end = begin; end < levels.size() && levels[end] >= level;) ++end;
            std::reverse(order.begin() + begin, order.begin() + end);
        }
    }
    return order;
}

}  // namespace qel::Bidi
