/*
 * Resolves the units of one isolating run sequence to their final levels, working on its own copy
 * of their classes. Resolve runs the weak rules, then the bracket pairs, then the neutrals, and
 * each stage counts on the classes the one before has left behind. Positions inside the class
 * count within the sequence; _indexes turns them into positions in the paragraph, whose text and
 * classes are only viewed and must outlive the object.
 */
#include "framework/ui/text/isolating_run_sequence.h"

#include <algorithm>

namespace qel::Bidi {
namespace {

constexpr size_t MAX_PAIRING_DEPTH = 63;

/// Only eight characters are brackets. A closer ends the pair whose opener has the same value.
struct Bracket {
    enum { None, Opening, Closing } Kind;
    char Value;
};

Bracket GetBracket(char16_t unit) {
    switch (unit) {
    case u'(': return {Bracket::Opening, ')'};
    case u')': return {Bracket::Closing, ')'};
    case u'{': return {Bracket::Opening, '}'};
    case u'}': return {Bracket::Closing, '}'};
    case u'[': return {Bracket::Opening, ']'};
    // "[x>" is a pair and "<x>" is not; changing that would move the brackets in existing texts.
    case u']':
    case u'>': return {Bracket::Closing, ']'};
    case u'<': return {Bracket::Opening, '['};
    default: return {};
    }
}

/// The direction that a unit lends to neutrals once the weak rules have run, or `ON` when it is one itself.
Class StrongDirection(Class type) {
    if (Is<R, EN, AN>(type)) return R;
    return type == L ? L : ON;
}

}  // namespace

// The sequence's edges act as strong units, _sos before it and _eos after it, each with the
// direction of the higher of the two levels that meet there. Level 0 next to level 1 gives R.
IsolatingRunSequence::IsolatingRunSequence(std::u16string_view text, std::span<const Class> types,
                                           std::span<const uint32_t> indexes, uint8_t levelBefore,
                                           uint8_t level, uint8_t levelAfter)
    : _text(text), _paragraphTypes(types), _indexes(indexes), _types(indexes.size()), _level(level),
      _sos(TypeForLevel(std::max(level, levelBefore))), _eos(TypeForLevel(std::max(level, levelAfter))) {
    std::ranges::transform(indexes, _types.begin(), [types](uint32_t index) { return types[index]; });
}

void IsolatingRunSequence::Resolve(std::span<uint8_t> levels) {
    ResolveWeakTypes();
    for (const BracketPair pair : LocateBrackets()) ResolvePairedBrackets(pair);
    ResolveNeutralTypes();

    // I1, I2
    const uint8_t left = _level + _level % 2, right = _level | 1, number = (_level + 2) & ~1;
    std::ranges::for_each(_indexes, [=, next = _types.begin()](uint32_t index) mutable {
        const Class type = *next++;
        levels[index] = type == L ? left : type == R ? right : number;
    });
}

void IsolatingRunSequence::ResolveWeakTypes() {
    Class previous = _sos, strong = _sos;
    for (Class& type : _types) {
        // Since previous is already resolved, a row of marks takes the class of its base. After an
        // AL a mark becomes AL too, and W3 below turns it into R.
        if (type == NSM) type = Is<LRI, RLI, FSI, PDI>(previous) ? ON : previous;  // W1
        previous = type;
        if (Is<L, R, AL>(type)) strong = type;
        // Needs strong to remember AL, which is why it is set before W3 replaces the class.
        if (type == EN && strong == AL) type = AN;  // W2
        if (type == AL) type = R;                   // W3
    }

    // W4 looks at the unit ahead, so W1 to W3 must have finished for the whole sequence first; W6
    // then takes only what W4 and W5 leave.
    ResolveSeparatorsAndTerminators();

    strong = _sos;
    for (Class& type : _types) {
        if (Is<ES, ET, CS>(type)) type = ON;  // W6
        if (Is<L, R>(type)) strong = type;
        if (type == EN && strong == L) type = L;  // W7
    }
}

void IsolatingRunSequence::ResolveSeparatorsAndTerminators() {
    const std::span types(_types);
    for (size_t i = 1; i + 1 < types.size(); ++i) {  // W4
        if (!Is<ES, CS>(types[i]) || types[i - 1] != types[i + 1]) continue;
        // A single separator between two numbers of the same class joins them: EN CS EN becomes
        // three EN. AN is joined by CS but not by ES.
        if (types[i - 1] == EN || (types[i - 1] == AN && types[i] == CS)) types[i] = types[i - 1];
    }
    for (auto run = types.begin(); (run = std::find(run, types.end(), ET)) != types.end();) {  // W5
        const auto end = std::find_if(run, types.end(), [](Class type) { return type != ET; });
        // A number on either side is enough to turn the whole run of terminators into EN.
        if ((run != types.begin() && run[-1] == EN) || (end != types.end() && *end == EN))
            std::fill(run, end, EN);
        run = end;
    }
}

/// BD16: the pairs, in the order of their openers.
std::vector<IsolatingRunSequence::BracketPair> IsolatingRunSequence::LocateBrackets() const {
    struct Opener {
        size_t Position;
        char Value;
    };
    std::array<Opener, MAX_PAIRING_DEPTH> openers;
    size_t held = 0;
    std::vector<BracketPair> pairs;
    for (size_t i = 0; i < _types.size(); ++i) {
        // A bracket whose class an override has changed is no longer neutral and can't form a
        // pair.
        if (_types[i] != ON) continue;
        const Bracket bracket = GetBracket(_text[_indexes[i]]);
        if (bracket.Kind == Bracket::Opening) {
            // With 63 openers held the search stops, but the pairs already found are kept.
            if (held == openers.size()) break;
            openers[held++] = {i, bracket.Value};
        } else if (bracket.Kind == Bracket::Closing) {
            size_t depth = held;
            while (depth > 0 && openers[depth - 1].Value != bracket.Value) --depth;
            if (depth == 0) continue;
            // Also drops the openers above the match. In "([)]" the ")" pairs with "(" and
            // discards "[", so the "]" finds nothing.
            held = depth - 1;
            pairs.push_back({openers[held].Position, i});
        }
    }
    // Pairs are found in the order of their closers, but an outer pair must be resolved first,
    // because its new direction can be the context of a pair inside it.
    std::ranges::sort(pairs, {}, &BracketPair::Opener);
    return pairs;
}

/// N0
void IsolatingRunSequence::ResolvePairedBrackets(BracketPair pair) {
    const Class embedding = TypeForLevel(_level);
    Class direction = ON;
    // Stops at the first unit with the embedding direction, which outweighs any opposite ones
    // inside the pair.
    for (size_t i = pair.Opener + 1; i < pair.Closer && direction != embedding; ++i) {
        if (const Class strong = StrongDirection(_types[i]); strong != ON) direction = strong;
    }
    // Nothing strong inside: the brackets stay neutral for N1 and N2.
    if (direction == ON) return;

    // Only the opposite direction was found, so the text before the opener decides. At level 1,
    // brackets around L become L after another L, but R after R or a number.
    if (direction != embedding) {
        size_t i = pair.Opener;
        while (i > 0 && StrongDirection(_types[i - 1]) == ON) --i;
        direction = i > 0 ? StrongDirection(_types[i - 1]) : _sos;
    }
    // Marks that follow a bracket became ON with it in W1, so they are found by their class from
    // before W1 and take its new direction.
    for (size_t i : {pair.Opener, pair.Closer}) {
        _types[i] = direction;
        while (++i < _types.size() && _paragraphTypes[_indexes[i]] == NSM) _types[i] = direction;
    }
}

/// N1, N2
void IsolatingRunSequence::ResolveNeutralTypes() {
    const auto isStrong = [](Class type) { return Is<L, R, EN, AN>(type); };
    const std::span types(_types);
    for (auto run = types.begin(); (run = std::find_if_not(run, types.end(), isStrong)) != types.end();) {
        const auto end = std::find_if(run, types.end(), isStrong);
        const Class before = run == types.begin() ? _sos : StrongDirection(run[-1]);
        const Class after = end == types.end() ? _eos : StrongDirection(*end);
        // Numbers count as R here, so a neutral between R and EN becomes R. Between L and R it
        // takes the direction of the level.
        std::fill(run, end, before == after ? before : TypeForLevel(_level));
        run = end;
    }
}

}  // namespace qel::Bidi
