/*
 * Rearranges lines that mix Arabic with other text so that, printed from left to right, they read
 * correctly from the right edge. The steps depend on their order: PairBrackets marks matching
 * brackets, Cutter splits the line into segments, LookAhead walks these backwards to give bracket
 * pairs a kind and each segment the kind ahead of it, and MergeString walks them forwards, filling
 * one Layout per open bracket. Segments are views into the UTF-16 copy of the line, which must
 * outlive them.
 */
#include "framework/ui/text/arabic_fixer.h"

#include "engine/base/text.h"
#include "framework/ui/text/arabic_fixer_tool.h"
#include "framework/ui/text/unicode_char_map.h"

#include <algorithm>
#include <list>
#include <vector>

// Brackets may nest as deep as a pasted line is long, so nothing here recurses.
namespace qel::ArabicFixer {
namespace {

using ArabicFixerTool::IsNumber;
using View = std::u16string_view;

// The two strings must list the kinds of bracket in the same order, since an opener and its closer
// are matched by their index.
constexpr View Openers = u"([{", Closers = u")]}";
constexpr View NumberLinks = u".,/:\u066B\u066C";
constexpr View CurrencyDict =
    u"$\u00A2\u00A3\u00A5\u0192\u060B\u09F3\u0E3F\u20A0\u20A1\u20A2\u20A3\u20A6"
    u"\u20A7\u20A8\u20A9\u20AA\u20AC\u20AD\u20AF\u20B2\u20B3\u20B4\u20B5\u20B9\u2133";

/// A bracket pair counts as the highest kind that it holds.
enum class Kind { Neutral, Number, OtherLetters, Arabic };

struct Segment {
    View Units;
    Kind Type = Kind::Neutral;  ///< For a bracket, that of its pair.
    enum { Run, Opener, Closer } Role = Run;
    Kind Ahead = Kind::Neutral;  ///< The next kind but neutral within the same brackets.
};

bool IsArabic(char16_t unit) {
    return (unit >= 0x0600 && unit <= 0x06FF) || (unit >= 0x0750 && unit <= 0x077F) ||
           (unit >= 0xFB50 && unit <= 0xFDFD) || (unit >= 0xFE70 && unit <= 0xFEFC);
}

bool IsOtherLetter(char16_t unit) {
    return !IsArabic(unit) && Bidi::UnicodeCharMap::GetCategory(unit) == Bidi::Category::Letter;
}

/// Which units are brackets of a pair. Pairs that cross, as in "([)]", do not count.
std::vector<bool> PairBrackets(View line) {
    // The first pass matches each kind of bracket on its own; the second drops pairs that cross.
    // In "([)]" the partners are 0 and 2, 1 and 3. At index 2 the innermost open bracket is 1, not
    // 0, so that pair is refused and both openers are erased; index 3 then finds no opener. A
    // bracket without a partner is skipped and does not disturb the pairs around it.
    std::vector<size_t> partner(line.size(), View::npos), openByKind[Openers.size()];
    for (size_t i = 0; i < line.size(); ++i) {
        if (const size_t kind = Openers.find(line[i]); kind != View::npos) openByKind[kind].push_back(i);
        if (const size_t kind = Closers.find(line[i]); kind != View::npos && !openByKind[kind].empty()) {
            partner[i] = openByKind[kind].back();
            partner[partner[i]] = i;
            openByKind[kind].pop_back();
        }
    }

    std::vector<bool> paired(line.size());
    std::vector<size_t> open;
    for (size_t i = 0; i < line.size(); ++i) {
        if (partner[i] == View::npos) continue;
        if (partner[i] > i) {
            // Openers are pushed in rising order, so the list is sorted as the binary search
            // requires.
            open.push_back(i);
        } else if (const auto opener = std::ranges::lower_bound(open, partner[i]);
                   opener != open.end() && *opener == partner[i]) {
            paired[i] = paired[*opener] = *opener == open.back();
            open.erase(opener, open.end());
        }
    }
    return paired;
}

/// Cuts a line into segments.
class Cutter {
public:
    explicit Cutter(View line) : _line(line), _paired(PairBrackets(line)) {}

    std::vector<Segment> ParseMixLangeLine() {
        std::vector<Segment> segments;
        // Each segment holds at least one unit, so the loop ends and the segments cover the line
        // without gaps.
        for (size_t i = 0; i < _line.size(); i += segments.back().Units.size())
            segments.push_back(SegmentAt(i));
        return segments;
    }

private:
    Segment SegmentAt(size_t start) {
        const auto run = [&](Kind kind, auto continuesAt) {
            // The first unit is taken untested, so the tests that look back at i - 1 never reach
            // before the line.
            size_t end = start + 1;
            while (end < _line.size() && continuesAt(end)) ++end;
            return Segment{_line.substr(start, end - start), kind};
        };
        const char16_t unit = _line[start];
        // This comes before the Arabic test because digits may lie in the Arabic block too. After
        // Arabic, a number ends before a currency sign that follows it: "5$" gives "5" and "$".
        // Elsewhere the amount rule below keeps "5$" whole.
        if (_afterArabic && IsNumber(unit))
            return run(Kind::Number, [this](size_t i) { return InNumber(i); });
        if (_paired[start]) {
            const bool opens = Openers.find(unit) != View::npos;
            return {_line.substr(start, 1), Kind::Neutral, opens ? Segment::Opener : Segment::Closer};
        }
        if (IsArabic(unit)) {
            _afterArabic = true;
            return run(Kind::Arabic, [this](size_t i) { return IsArabic(_line[i]); });
        }
        if (IsOtherLetter(unit)) {
            _afterArabic = false;
            return run(Kind::OtherLetters, [this](size_t i) { return IsOtherLetter(_line[i]); });
        }
        if (StartsAmount(start)) {
            return run(Kind::Number, [this](size_t i) {
                return InNumber(i) || StartsAmount(i) || (CurrencyAt(i) && NumberAt(i - 1));
            });
        }
        // An unpaired bracket ends up here as ordinary punctuation, while a paired one ends the
        // run and becomes a segment of its own.
        return run(Kind::Neutral, [this](size_t i) {
            return !_paired[i] && !IsArabic(_line[i]) && !IsOtherLetter(_line[i]) && !StartsAmount(i);
        });
    }

    bool NumberAt(size_t i) const { return i < _line.size() && IsNumber(_line[i]); }
    bool CurrencyAt(size_t i) const { return CurrencyDict.find(_line[i]) != View::npos; }
    bool StartsAmount(size_t i) const { return NumberAt(i) || (CurrencyAt(i) && NumberAt(i + 1)); }

    bool InNumber(size_t i) const {
        // A link counts only between two digits: "3.14" is one number, but the dot of "3." stays
        // outside.
        return NumberAt(i) ||
               (NumberLinks.find(_line[i]) != View::npos && NumberAt(i - 1) && NumberAt(i + 1));
    }

    View _line;
    std::vector<bool> _paired;
    bool _afterArabic = false;
};

/// Gives the brackets their kind, and every segment the kind ahead of it.
void LookAhead(std::vector<Segment>& segments) {
    // One entry per bracket pair being crossed, with the line itself at the bottom. Walking
    // backwards, a closer opens an entry and its opener closes it, so the kind of the pair is
    // known before it counts in the range outside. The pointer to the closer holds because no
    // segment is added or removed here.
    struct Range {
        Segment* Closer = nullptr;
        Kind Highest = Kind::Neutral, Ahead = Kind::Neutral;
    };
    std::vector<Range> ranges(1);
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
        // Set before this segment's own kind is recorded, so it describes only what follows. A
        // closer gets the kind that follows the whole pair.
        segment->Ahead = ranges.back().Ahead;
        if (segment->Role == Segment::Closer) {
            ranges.push_back({&*segment});
            continue;
        }
        if (segment->Role == Segment::Opener) {
            segment->Type = ranges.back().Closer->Type = ranges.back().Highest;
            ranges.pop_back();
        }
        ranges.back().Highest = std::max(ranges.back().Highest, segment->Type);
        if (segment->Type != Kind::Neutral) ranges.back().Ahead = segment->Type;
    }
}

using Pieces = std::list<std::u16string>;

/// Fills a line, or the inside of a bracket pair, from its right edge.
class Layout {
public:
    /// A neutral reads from left to right only inside a phrase of other letters; next to Arabic it would end
    /// up on the wrong side of that phrase.
    bool ReadsLeftToRight(const Segment& segment) const {
        const Kind kind = segment.Type == Kind::Neutral && _afterOtherLetters ? segment.Ahead : segment.Type;
        return kind == Kind::OtherLetters || kind == Kind::Number;
    }

    // Left-to-right pieces collect in reading order until something else arrives; then the whole
    // phrase goes in front of the result, and the new pieces in front of that. For Arabic A, "abc
    // def" and Arabic B, the space between the words stays in the phrase, and the outcome from the
    // left is B, "abc def", A.
    void Add(const Segment& segment, Pieces pieces) {
        if (ReadsLeftToRight(segment)) {
            _leftToRight.splice(_leftToRight.end(), pieces);
            _afterOtherLetters |= segment.Type == Kind::OtherLetters;
        } else {
            _result.splice(_result.begin(), _leftToRight);
            _result.splice(_result.begin(), pieces);
            _afterOtherLetters = false;
        }
    }

    Pieces Finish() {
        _result.splice(_result.begin(), _leftToRight);
        return std::move(_result);
    }

private:
    Pieces _result, _leftToRight;
    bool _afterOtherLetters = false;
};

std::u16string MergeString(const std::vector<Segment>& segments, bool showTashkeel) {
    std::vector<Layout> layouts(1);
    for (const Segment& segment : segments) {
        if (segment.Role == Segment::Opener) {
            layouts.emplace_back();
            continue;
        }
        Pieces pieces;
        if (segment.Role == Segment::Closer) {
            pieces = layouts.back().Finish();
            // From here on the outer layout is the last one, so the finished pair is added to it
            // as a single block.
            layouts.pop_back();
            // The opener is put on the left and the closer on the right whatever the direction, so
            // a pair in right-to-left text needs no mirroring.
            pieces.emplace_front(1, Openers[Closers.find(segment.Units)]);
            pieces.emplace_back(segment.Units);
        } else if (segment.Type == Kind::Arabic) {
            pieces.push_back(ArabicFixerTool::FixLine2(segment.Units, showTashkeel));
        } else if (layouts.back().ReadsLeftToRight(segment)) {
            pieces.emplace_back(segment.Units);
        } else {
            // Only neutral runs get here, since letters and numbers of other scripts always read
            // from left to right.
            pieces.push_back(ArabicFixerTool::ReversString(segment.Units));
        }
        layouts.back().Add(segment, std::move(pieces));
    }
    std::u16string line;
    for (const std::u16string& piece : layouts[0].Finish()) line += piece;
    return line;
}

std::string FixMixLangLine(std::string_view line, bool showTashkeel) {
    const std::u16string units = Text::ToUtf16(line);
    // Returning the input itself avoids the trip through UTF-16, which might alter malformed
    // bytes.
    if (std::ranges::none_of(units, IsArabic)) return std::string(line);
    std::vector<Segment> segments = Cutter(units).ParseMixLangeLine();
    LookAhead(segments);
    return Text::ToUtf8(MergeString(segments, showTashkeel));
}

}  // namespace

std::string Fix(std::string_view text, bool showTashkeel) {
    std::string fixed;
    for (const std::string_view line : Text::Split(text, "\n"))
        fixed += FixMixLangLine(line, showTashkeel) + '\n';
    // Removes the line break added after the last line. It needs a non-empty string, so Split has
    // to give at least one piece even for an empty text.
    fixed.pop_back();
    return fixed;
}

}  // namespace qel::ArabicFixer
