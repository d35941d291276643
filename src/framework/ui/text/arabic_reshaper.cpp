/*
 * Picks a presentation form for each Arabic letter in one pass over a line, from whether the
 * previous letter joined forward and whether the next one can be joined. Reshape first removes the
 * diacritics, so that they do not separate neighbours, and then writes the shaped units back into
 * the same string. The joining state passes from letter to letter in joinsBefore.
 */
#include "framework/ui/text/arabic_reshaper.h"

#include "framework/ui/text/unicode_char_map.h"

namespace qel::Bidi::ArabicReshaper {
namespace {

constexpr char16_t EMPTY_CHAR = 0x0001;  ///< Never shown.
constexpr char16_t HAMZA = 0x0621, ALEF = 0x0627, LAM = 0x0644, TATWEEL = 0x0640, ZWJ = 0x200D;

struct Ligature {
    std::u16string_view Letters;
    Forms Shapes;
};

// A 0 marks a form that the ligature lacks; Reshape then shapes the letters one by one.
constexpr Ligature LIGATURES[] = {
    {u"\u0627\u0644\u0644\u0647", {0xFDF2, 0, 0, 0}},  // ALLAH
    {u"\u0644\u0627", {0xFEFB, 0, 0, 0xFEFC}},         // LAM WITH ALEF
    {u"\u0644\u0623", {0xFEF7, 0, 0, 0xFEF8}},         // ... WITH HAMZA ABOVE
    {u"\u0644\u0625", {0xFEF9, 0, 0, 0xFEFA}},         // ... WITH HAMZA BELOW
    {u"\u0644\u0622", {0xFEF5, 0, 0, 0xFEF6}},         // ... WITH MADDA ABOVE
};

bool IsHarakah(char16_t unit) {
    const auto in = [unit](char16_t first, char16_t last) { return unit >= first && unit <= last; };
    return in(0x0610, 0x08FF) &&
           (unit <= 0x061A || in(0x064B, 0x065F) || unit == 0x0670 || in(0x06D6, 0x06DC) ||
            in(0x06DF, 0x06E8) || in(0x06EA, 0x06ED) || unit >= 0x08D4);
}

Forms FormsOf(char16_t unit) {
    if (unit < HAMZA) return {};
    // Having all four forms lets these two join on both sides.
    return unit == TATWEEL || unit == ZWJ ? Forms{unit, unit, unit, unit} : UnicodeCharMap::GetForms(unit);
}

const Ligature* LigatureAt(std::u16string_view rest) {
    if (rest[0] != LAM && rest[0] != ALEF) return nullptr;
    for (const Ligature& ligature : LIGATURES) {
        if (rest.starts_with(ligature.Letters)) return &ligature;
    }
    return nullptr;
}

}  // namespace

std::u16string Reshape(std::u16string_view line) {
    std::u16string letters(line);
    std::erase_if(letters, IsHarakah);

    bool joinsBefore = false;
    // The form of something that ends just before `end`, where the string's terminator stands for no letter.
    const auto formUpTo = [&](size_t end, const Forms& lastLetter) {
        return FormFor(joinsBefore, lastLetter[INITIAL] && FormsOf(letters[end])[FINAL]);
    };
    size_t length = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        char16_t unit = letters[i];
        if (const Forms forms = FormsOf(unit); forms[ISOLATED]) {
            Form form = formUpTo(i + 1, forms);
            unit = forms[form];
            if (const Ligature* ligature = LigatureAt(std::u16string_view(letters).substr(i))) {
                const size_t last = i + ligature->Letters.size() - 1;
                // A ligature joins backward through its first letter and forward through its last.
                // LAM and ALEF after a joining letter give the final form 0xFEFC, as ALEF does not
                // join onward.
                if (const Form whole = formUpTo(last + 1, FormsOf(letters[last])); ligature->Shapes[whole]) {
                    form = whole;
                    unit = ligature->Shapes[whole];
                    i = last;
                }
            }
            // A zero-width joiner also passes here, so it affects the next letter before it is
            // dropped below.
            joinsBefore = form == INITIAL || form == MEDIAL;
        }
        // length never exceeds i, so writing in place does not overwrite units still to be read.
        if (unit != ZWJ && unit != EMPTY_CHAR) letters[length++] = unit;
    }
    letters.resize(length);
    return letters;
}

}  // namespace qel::Bidi::ArabicReshaper
