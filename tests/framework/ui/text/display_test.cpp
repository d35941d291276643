/*
 * Checks how typed Arabic becomes text in display order: first class lookup and letter joining
 * alone, then whole strings through BidiInterface and ArabicFixer, then random and deeply nested
 * input. Most of the tests loop over a table that pairs typed text with the expected result and
 * print the typed text on failure. The random and nested tests have no expected strings; they
 * share RunEveryOperation, which runs the calls and looks for broken characters.
 */
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "framework/ui/text/arabic_fixer.h"
#include "framework/ui/text/arabic_reshaper.h"
#include "framework/ui/text/bidi_interface.h"
#include "framework/ui/text/bidi_reference.h"
#include "support/mutation.h"

#include <gmock/gmock.h>

// Arabic is spelled in escapes or named words, since an editor would reorder it on the screen.
namespace qel::Bidi {
namespace {

using Cases = std::initializer_list<std::pair<std::string, std::string>>;

// Each word as typed, and as shown from left to right.
const std::string Castle = "\u0642\u0644\u0639\u0629", CastleShown = "\uFE94\uFECC\uFEE0\uFED7";
// Four letters are typed but three shapes shown, since LAM and ALEF merge into the ligature
// U+FEFC.
const std::string Peace = "\u0633\u0644\u0627\u0645", PeaceShown = "\uFEE1\uFEFC\uFEB3";
// The first letter does not join the one after it, so it stands alone and HEH starts a new joined
// group with its initial form.
const std::string Gold = "\u0630\u0647\u0628", GoldShown = "\uFE90\uFEEB\uFEAB";
// Both lie above U+FFFF and take two UTF-16 units each, so reordering by unit must not swap the
// halves.
const std::string Crown = "\U0001F451", Dragon = "\U0001F409";

TEST(UnicodeCharMap, HoldsTheClassesOfUnicode11) {
    // The lookup takes a single UTF-16 unit, so half of a surrogate pair, such as 0xD83D, needs a
    // class too. The neighbours 0x9FEF and 0x9FF0 expect different classes and so pin the end of a
    // range.
    for (const auto& [unit, type] : {std::pair<char16_t, Class>{0x05EF, R},  // new in 11.0
                                     {0x0C77, UD},                           // new in 12.0
                                     {0x1734, NSM},
                                     {0xA9BD, L},
                                     {0x9FEF, L},
                                     {0x9FF0, UD},
                                     {0xD83D, L},
                                     {0xE000, L},
                                     {0xFFFF, UD}}) {
        EXPECT_EQ(UnicodeCharMap::GetType(unit), type) << std::hex << int{unit};
    }
}

// The expected text is still in typed order, because reshaping picks forms and drops harakat and
// joiners but does not turn anything round. Three BEH become initial, medial and final: FE91,
// FE92, FE90. A joiner between LAM and ALEF keeps them joined but prevents the ligature.
TEST(ArabicReshaper, JoinsLettersAndFormsLigatures) {
    for (const auto& [typed, shaped] : Cases{
             {"\u0628\u0628\u0628 \u0628", "\uFE91\uFE92\uFE90 \uFE8F"},
             {"\u0628\u0627\u0628", "\uFE91\uFE8E\uFE8F"},              // ALEF never joins on
             {"\u0628x\u0628", "\uFE8Fx\uFE8F"},                        // nor does Latin
             {"\u067E\u06CC\u06A9", "\uFB58\uFBFF\uFB8F"},              // Persian
             {"\u0628\u064E\u0640\u0628\u0651", "\uFE91\u0640\uFE90"},  // harakat go, the tatweel stays
             {"\u0644\u064E\u0627 \u0628\u0644\u0623", "\uFEFB \uFE91\uFEF8"},
             {"\u0627\u0644\u0644\u0647", "\uFDF2"},
             {"\u0628\u0627\u0644\u0644\u0647", "\uFE91\uFE8E\uFEDF\uFEE0\uFEEA"},  // it has no final form
             {"\u0628\u200D \u200D\u0628", "\uFE91 \uFE90"},
             {"\u0644\u200D\u0627", "\uFEDF\uFE8E"},
             {"\u0628\u200D \u0644\u0627 x", "\uFE91 \uFEFB x"},  // a ligature after a joiner
             {"\u200D\u200D\u200D\u0644\u0627", "\uFEFC"},
         }) {
        EXPECT_EQ(Text::ToUtf8(ArabicReshaper::Reshape(Text::ToUtf16(typed))), shaped) << typed;
    }
}

TEST(BidiInterface, FindsTheBaseLevel) {
    using Levels = std::array<int, 3>;  // plain, bracket tags, HTML
    // The first strong letter decides, and the three readers differ in what they skip. Before
    // Gold, [b] is text with a Latin letter to the plain and HTML readers, giving 0, but a tag to
    // the bracket reader, giving 1. [url=x] and the seven digits of [ff00000] are not taken as
    // tags, so their letters count. Letters inside an isolate count as well: Gold between &LRI;
    // and &PDI; gives 1 although abc follows.
    for (const auto& [text, levels] : std::initializer_list<std::pair<std::string, Levels>>{
             {"", {0, 0, 0}},
             {"12 34", {0, 0, 0}},
             {"12 \u0378" + Gold + " abc", {1, 1, 1}},
             {"&RLM;abc", {1, 1, 1}},
             {"&LRI;" + Gold + "&PDI;abc", {1, 1, 1}},
             {"[b][ff0000][Ff0000aA][/url][-]" + Gold, {0, 1, 0}},
             {"[url=x]" + Gold, {0, 0, 0}},
             {"[ff00000]" + Gold, {0, 0, 0}},
             {"<b>&lt;&gt;&nbsp;" + Gold, {0, 0, 1}},
             {"<" + Gold, {1, 1, 1}},
         }) {
        EXPECT_EQ((Levels{BidiInterface::GetBaseLevel(text), BidiInterface::GetBBCodeBaseLevel(text),
                          BidiInterface::GetHtmlBaseLevel(text)}),
                  levels)
            << text;
    }
}

TEST(BidiInterface, ShowsSentencesInVisualOrder) {
    // Level 2 lets each line find its own direction, so the line "Gold." keeps its full stop on
    // the right below an Arabic line. The true argument turns names such as &RLO; into control
    // characters, which act on the order and are then left out; the unknown &abc; and the
    // unfinished &RLI stay as text. In a(a)b) the last bracket has no partner, so it follows the
    // line to the left end and is mirrored.
    for (const auto& [typed, shown] : Cases{
             {"", ""},
             {Gold + " 1,250.5 " + Castle + "!", "!" + CastleShown + " 1,250.5 " + GoldShown},
             {Peace + " King Arthur (" + Castle + ")", "(" + CastleShown + ") King Arthur " + PeaceShown},
             {"Take " + Castle + " " + Gold + " now", "Take " + GoldShown + " " + CastleShown + " now"},
             {Gold + " < \u00AB5\u00BB \u221F", "\u221F \u00AB5\u00BB > " + GoldShown},
             {Gold + ".\r\n\nGold.\n", "." + GoldShown + "\n\nGold.\n"},
             {Peace + " " + Crown + Dragon, Crown + Dragon + " " + PeaceShown},
             {"&RLO;a" + Crown + Dragon + "b&PDF;&LRM;&ALM;", "b" + Dragon + Crown + "a"},
             {"x &RLI;a!&PDI; &abc; &RLI", "x !a &abc; &RLI"},
             {"&RLM;a[x>", "a[x>"},
             {"&RLM;a<x>", "<a<x"},
             {"&RLM;a(a)b)", "(a(a)b"},
         }) {
        EXPECT_EQ(BidiInterface::GetDisplay(typed, 2, true), shown) << typed;
    }
    // Without the third argument the name is ordinary text. The next two calls force a level: 1
    // moves the mark to the left of a Latin letter, and 0 keeps it on the right of an Arabic word.
    EXPECT_EQ(BidiInterface::GetDisplay("&RLI;a!"), "&RLI;a!");
    EXPECT_EQ(BidiInterface::GetDisplay("a!", 1), "!a");
    EXPECT_EQ(BidiInterface::GetDisplay(Gold + "!", 0), GoldShown + "!");
}

TEST(BidiInterface, LabelFlagsChangeWhatCountsAsANumber) {
    EXPECT_EQ(BidiInterface::GetDisplay("a/b c", 1), "a/b c");
    EXPECT_EQ(BidiInterface::GetDisplay("a/b c", 1, false, ArabicType::Cs_to), "c a/b");
    // After an Arabic letter the 7 counts as an Arabic number, which # does not join, so the sign
    // is placed by itself on the right of the digit. With Et_to it stays in front of the digit as
    // typed.
    EXPECT_EQ(BidiInterface::GetDisplay(Gold + " #7", 1), "7# " + GoldShown);
    EXPECT_EQ(BidiInterface::GetDisplay(Gold + " #7", 1, false, ArabicType::Et_to), "#7 " + GoldShown);
}

TEST(BidiInterface, KeepsBracketTagsWhole) {
    // A tag moves as one unit. In the first case 5 and Gold change places inside the colour pair,
    // and Castle goes to the left of the pair. Text without tags, as in the fourth case, still
    // takes its direction line by line.
    for (const auto& [typed, shown] : Cases{
             {"[00ff00]" + Gold + " 5[-] " + Castle, CastleShown + " [00ff00]5 " + GoldShown + "[-]"},
             // Each line carries its own markup, since it is turned round on its own.
             {"[b]" + Gold + "\n" + Peace + "[/b]!", "[b]" + GoldShown + "[/b]\n![b]" + PeaceShown + "[/b]"},
             {"[b]Take[/b] " + Gold + "!", "[b]Take[/b] " + GoldShown + "!"},
             {Gold + "!\nGold!", "!" + GoldShown + "\nGold!"},
             {"[b]" + Gold + "!\nGold!",
              "[b]!" + GoldShown + "[/b]\n[b]!Gold[/b]"},  // with a tag, one direction for all
             {"[b]12[/b]", "[b]12[/b]"},
         }) {
        EXPECT_EQ(BidiInterface::GetBBCodeDisplay(typed), shown) << typed;
    }
}

// A printer reads tags from the left, so in right-to-left text each pair must still open before it closes.
TEST(BidiInterface, KeepsTagPairsInReadingOrder) {
    // Plain reversal would put [-] on the left of [ffcc00], so the tags of a pair trade ends while
    // the text between them is turned round. Nested pairs keep their nesting.
    for (const auto& [typed, shown] : Cases{
             {"[ffcc00]" + Gold + "[-]", "[ffcc00]" + GoldShown + "[-]"},
             {"[b][ff0000]" + Gold + "[-][/b] " + Castle,
              CastleShown + " [b][ff0000]" + GoldShown + "[-][/b]"},
             {Castle + " [00ff00]Gold 5[-]", "[00ff00]Gold 5[-] " + CastleShown},
             {"[-]" + Gold, GoldShown + "[-]"},  // a closing tag without its pair stays where it falls
         }) {
        EXPECT_EQ(BidiInterface::GetBBCodeDisplay(typed), shown) << typed;
    }
}

TEST(BidiInterface, AddsLetterMarks) {
    // U+061C opens a piece and U+2069 ends it: in the second case 1-2 and x are wrapped, but Gold
    // between them is not. An opening tag is followed by U+061C, a closing tag is preceded by
    // U+2069, and a line break after [b] ends one piece and starts the next. The digits of a
    // colour come back in capitals.
    for (const auto& [typed, marked] : Cases{
             {"", ""},
             {"1-2 " + Gold + "x", "\u061C1-2\u2069 " + Gold + "\u061Cx\u2069"},
             {"[ff00aa]" + Gold + "[-][/b]", "[FF00AA]\u061C" + Gold + "\u2069[-]\u2069[/b]"},
             {"[b]\n\n", "[b]\u061C\u2069\n\u061C\u2069\n\u061C\u2069"},
         }) {
        EXPECT_EQ(BidiInterface::AddALM(typed), marked) << typed;
    }
    EXPECT_EQ(BidiInterface::GetDisplay("10-20", 1), "10-20");
    // A hyphen between European digits belongs to the number, so 10-20 holds together. After the
    // letter mark the digits count as Arabic numbers, which a hyphen does not join, and the two
    // halves change places.
    EXPECT_EQ(BidiInterface::GetDisplay(BidiInterface::AddALM("10-20"), 1), "20-10");
}

TEST(BidiInterface, LogsAndReturnsWhatItCannotReorder) {
    std::vector<std::string> log;
    // These failures arrive as ordinary messages with [ERROR] in their text, so the filter is on
    // LogType::Message.
    const Log::Callback listener = [&](const std::string& message, const std::string&, LogType type) {
        if (type == LogType::Message) log.push_back(message);
    };
    Log::AddListener(listener);
    // One bad line makes the whole text come back as it was, including the Arabic line before it
    // and the invalid byte. The index counts from the start of the failing line: U+0378 follows a
    // and b, hence 2. A carriage return without a line feed does not end a line and is refused at
    // 3, after the three letters of Gold.
    for (const auto& [text, level, reason] : std::initializer_list<std::tuple<std::string, int, std::string>>{
             {Gold + "\nab\u0378\xFF", 2, "illegal type value at 2: 255"},
             {Gold + "\r.", 2, "B type before end of paragraph at index: 3"},
             {Gold, 3, "illegal paragraph embedding level: 3"},
         }) {
        log.clear();
        EXPECT_EQ(BidiInterface::GetDisplay(text, level), text);
        EXPECT_THAT(
            log, testing::ElementsAre(testing::AllOf(testing::StartsWith("[ERROR]Failure:" + reason + "\n"),
                                                     testing::EndsWith("\ninputStr==" + text))));
    }
    // The listener refers to the local log, so it has to go before the test returns.
    Log::RemoveListener(listener);
}

TEST(ArabicFixer, ShapesWords) {
    // Fix shapes and reverses in one call. It keeps harakat, unlike the reshaper, and merges
    // SHADDA with a vowel mark in either typed order, giving U+FC60 and U+FC62. Arabic digits keep
    // their order while the question mark moves to their left.
    for (const auto& [typed, shown] : Cases{
             {Castle, CastleShown},
             {Peace, PeaceShown},
             {"\u0644\u0622\u0644\u0623\u0644\u0625\u0628", "\uFE8F\uFEF9\uFEF7\uFEF5"},
             {"\u0639\u0644\u0649", "\uFBFD\uFEE0\uFECB"},              // ALEF MAKSURA as Farsi yeh
             {"\u0628\u0621\u0628\u061F", "\u061F\uFE8F\uFE80\uFE8F"},  // HAMZA and punctuation
             {"\u0628\u0629\u0628 \u0629\u0628", "\uFE8F\uFE93 \uFE8F\uFE94\uFE91"},  // TEH MARBUTA inside
             {"\uFE91\uFE92\uFE90\uFEFB", "\uFEFB\uFE90\uFE92\uFE91"},                // shaped already
             {"\uFE8D\u0628\u0628", "\uFE90\uFE91\uFE8D"},  // typed after a shaped ALEF
             {"\u0628\u0651\u064E\u0628\u0650\u0651\u0628\u064F", "\u064F\uFE90\uFC62\uFE92\uFC60\uFE91"},
             {"\u0644\u064E\u0627\u0628\u0652", "\u0652\uFE8F\u064E\uFEFB"},
             {"\u0661\u0662\u066B\u0665\u061F", "\u061F\u0661\u0662\u066B\u0665"},
         }) {
        EXPECT_EQ(ArabicFixer::Fix(typed), shown) << typed;
    }
    // With false the harakat are dropped, even one that comes before the first letter.
    EXPECT_EQ(ArabicFixer::Fix("\u064E\u0628\u064E\u0628", false), "\uFE90\uFE91");
}

TEST(ArabicFixer, LaysOutMixedLines) {
    // A line without Arabic comes back untouched, mismatched brackets and invalid byte included.
    // In a line with Arabic, Latin words and prices keep their inner order, and a bracket is
    // mirrored even when it has no partner. The two emoji do change places here, unlike in
    // GetDisplay, but each stays whole.
    for (const auto& [typed, shown] : Cases{
             {"", ""},
             {"no (Arabic] \xFF\n" + Gold + "!\n", "no (Arabic] \xFF\n!" + GoldShown + "\n"},
             {Peace + " King Arthur 2, " + Gold, GoldShown + " ,King Arthur 2 " + PeaceShown},
             {Gold + " $12.50 10:30", "10:30 $12.50 " + GoldShown},
             {"12.50\u20AC " + Gold, GoldShown + " 12.50\u20AC"},
             {Gold + " \u0661\u0662\u066B\u0665", "\u0661\u0662\u066B\u0665 " + GoldShown},
             {Gold + " (" + Castle + " [5])", "([5] " + CastleShown + ") " + GoldShown},
             {Gold + " King (of old) Arthur", "King (of old) Arthur " + GoldShown},
             {Gold + " (" + Castle, CastleShown + ") " + GoldShown},
             {Gold + "([)]", "[(])" + GoldShown},
             {"(a[" + Gold + ")b]", "[b(" + GoldShown + "]a)"},
             {Gold + " " + Crown + Dragon, Dragon + Crown + " " + GoldShown},
         }) {
        EXPECT_EQ(ArabicFixer::Fix(typed), shown) << typed;
    }
}

// The base levels are computed only to see that the calls return. For the texts, U+FFFD must
// appear in the repaired output exactly when it appears in the repaired input.
void RunEveryOperation(const std::string& text, int level, ArabicType flags) {
    BidiInterface::GetBaseLevel(text);
    BidiInterface::GetBBCodeBaseLevel(text);
    BidiInterface::GetHtmlBaseLevel(text);
    for (const std::string& result :
         {BidiInterface::GetDisplay(text, level, true, flags), ArabicFixer::Fix(text),
          BidiInterface::GetBBCodeDisplay(BidiInterface::AddALM(text), level, flags)}) {
        // A split surrogate pair would come out as U+FFFD.
        ASSERT_EQ(Text::Contains(Text::ToValidUtf8(result), "\uFFFD"),
                  Text::Contains(Text::ToValidUtf8(text), "\uFFFD"))
            << text;
    }
}

TEST(RightToLeftText, SurvivesRandomAndDamagedText) {
    const std::vector<std::string> pieces{Peace,    Crown,    "\u0644", "\u0627",   "\u0651",      "\u064E",
                                          "\u200D", "\u0661", "&RLO;",  "&PDF;",    "&FSI;",       "&RLI;",
                                          "&PDI;",  "[b]",    "[-]",    "[00ff00]", "(",           ")",
                                          "[",      "]",      "<",      ">",        "1",           "$",
                                          ".",      " ",      "\n",     "a",        "\xED\xA0\xBD"};
    std::mt19937 random(7);
    // An ASSERT in the helper leaves only the helper, so the loop itself has to stop at the first
    // failure. Odd rounds also damage the text, which can cut through a tag or a character.
    for (int round = 0; round < 5000 && !HasFailure(); ++round) {
        std::string text;
        for (int count = random() % 24; count > 0; --count) text += pieces[random() % pieces.size()];
        if (round % 2) text = test::Mutate(text, random);
        RunEveryOperation(text, random() % 3, static_cast<ArabicType>(random() % 8));
    }
}

TEST(RightToLeftText, SurvivesDeepNesting) {
    // This goes far beyond the 125 embedding levels and 63 open brackets that the bidirectional
    // algorithm tracks, and could exhaust the stack of code that recursed per level. The pairs ([
    // and )] cross instead of nesting, and < is never closed.
    for (const auto& [opener, closer] : Cases{{"(", ")"}, {"([", ")]"}, {"&FSI;", "&PDI;"}, {"<", "[-]"}}) {
        std::string before, after;
        for (int depth = 0; depth < 50'000; ++depth) before += opener, after += closer;
        RunEveryOperation(before + Gold + after, 2, ArabicType::None);
    }
}

}  // namespace
}  // namespace qel::Bidi
