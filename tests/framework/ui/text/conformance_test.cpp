// The reordering core against the test files of the Unicode Character Database.

#include "engine/base/text.h"
#include "framework/ui/text/bidi_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace qel::Bidi {
namespace {

// Skips blank lines and # comments and turns tabs into spaces, so that a split on spaces is
// enough. A file that cannot be opened gives an empty list and no error; the counts that end each
// test then fail.
std::vector<std::string> ReadLines(const std::string& name) {
    std::ifstream file(QEL_UNICODE_DIR "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line[0] != '#') lines.push_back(Text::Replace(line, "\t", " "));
    }
    return lines;
}

/// The levels and the order as the files write them: "1 x 2;2 0".
std::string Describe(const BidiReference& analysis) {
    const auto types = analysis.GetCodes();
    std::string levels, order;
    for (size_t i = 0; i < types.size(); ++i) {
        // A class that rule X9 removes keeps its place here as x but is left out of the order, so
        // the order still counts positions in the whole text.
        levels += (IsRemovedByX9(types[i]) ? "x" : std::to_string(analysis.GetLevels()[i])) + ' ';
    }
    for (const uint32_t i : analysis.GetReordering()) {
        if (!IsRemovedByX9(types[i])) order += std::to_string(i) + ' ';
    }
    return std::string(Text::Trim(levels)).append(";").append(Text::Trim(order));
}

TEST(BidiConformance, CharacterTest) {
    constexpr std::u16string_view WideBrackets = u"\u2329\u232A\u3008\u3009";
    size_t passed = 0, withWideBrackets = 0;
    for (const std::string& line : ReadLines("BidiCharacterTest.txt")) {
        const auto fields = Text::Split(line, ";");
        std::u16string text;
        for (const auto code : Text::Split(fields[0], " ")) text += std::stoi(std::string(code), nullptr, 16);
        if (text.find_first_of(WideBrackets) != text.npos) {
            ++withWideBrackets;  // Only ASCII brackets pair here.
            continue;
        }
        const BidiReference analysis(text, fields[1][0] - '0');
        // The fields are views into the line, so data() runs on to the line's end, and one
        // comparison covers base level, levels and order.
        ASSERT_EQ(std::to_string(analysis.GetBaseLevel()) + ';' + Describe(analysis), fields[2].data())
            << line;
        ++passed;
    }
    // An exact count shows that the skip takes no other lines.
    EXPECT_EQ(withWideBrackets, 8);
    EXPECT_GE(passed, 91'699);
}

TEST(BidiConformance, ClassTest) {
    const std::map<std::string_view, char16_t> samples{
        {"L", u'a'},     {"R", 0x05D0},   {"AL", 0x0627},  {"EN", u'1'},    {"ES", u'+'},    {"ET", u'$'},
        {"AN", 0x0661},  {"CS", u','},    {"NSM", 0x0300}, {"BN", 0x00AD},  {"B", 0x2029},   {"S", u'\t'},
        {"WS", u' '},    {"ON", u'!'},    {"LRE", 0x202A}, {"RLE", 0x202B}, {"PDF", 0x202C}, {"LRO", 0x202D},
        {"RLO", 0x202E}, {"LRI", 0x2066}, {"RLI", 0x2067}, {"FSI", 0x2068}, {"PDI", 0x2069}};
    // Both hold for the data lines that follow, until the next @ line replaces one of them.
    std::string levels, order;
    size_t passed = 0;
    for (const std::string& line : ReadLines("BidiTest.txt")) {
        const auto fields = Text::Split(line, ":;");
        if (line[0] == '@') {
            (fields[0] == "@Levels" ? levels : order) = Text::Trim(fields[1]);
            continue;
        }
        std::u16string text;
        for (const auto name : Text::Split(fields[0], " ")) text += samples.at(name);
        // The last digit is a set of bits, each standing for a paragraph level to try. A 7 runs
        // the line with 2, 0 and 1, where 2 takes the level from the text.
        for (const auto& [bit, level] : {std::pair{1, 2}, {2, 0}, {4, 1}}) {
            if (!((fields[1].back() - '0') & bit)) continue;
            ASSERT_EQ(Describe(BidiReference(text, level)), levels + ';' + order) << line << " at " << level;
            ++passed;
        }
    }
    EXPECT_GE(passed, 770'241);
}

}  // namespace
}  // namespace qel::Bidi
