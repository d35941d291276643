#include "framework/ui/text/arabic_fixer_tool.h"

#include "engine/base/text.h"
#include "framework/ui/text/mirror.h"
#include "framework/ui/text/unicode_char_map.h"

#include <algorithm>
#include <vector>

namespace qel::ArabicFixerTool {
namespace {

using Bidi::Category;
using Bidi::UnicodeCharMap::GetCategory;
using View = std::u16string_view;

constexpr char16_t Hamza = 0x0621, Lam = 0x0644, AlefMaksura = 0x0649, FarsiYeh = 0x06CC;
constexpr char16_t Fatha = 0x064E, Kasra = 0x0650, Shadda = 0x0651, ShaddaWithFatha = 0xFC60;

bool IsAmong(char16_t unit, View set) {
    return set.find(unit) != View::npos;
}

/// A run without its harakat. `Tashkeel[i]` are those typed before letter i; the last follow the last letter.
struct BareRun {
    std::u16string Letters;
    std::vector<std::u16string> Tashkeel{1};
};

/// A shadda and a fatha, damma or kasra next to it become one combined mark.
void AddMark(std::u16string& marks, char16_t mark) {
    if (!marks.empty()) {
        const char16_t vowel = std::min(marks.back(), mark), other = std::max(marks.back(), mark);
        if (other == Shadda && vowel >= Fatha && vowel <= Kasra) {
            marks.back() = ShaddaWithFatha + (vowel - Fatha);
            return;
        }
    }
    marks += mark;
}

BareRun RemoveTashkeel(View run) {
    BareRun bare;
    for (const char16_t unit : run) {
        if (unit >= 0x064B && unit <= 0x0653) {
            AddMark(bare.Tashkeel.back(), unit);
        } else {
            bare.Letters += unit;
            bare.Tashkeel.emplace_back();
        }
    }
    return bare;
}

/// The forms of the Arabic alphabet and of five Persian letters. Anything else is shown as it was typed.
Bidi::Forms FormsOf(char16_t letter) {
    if (letter > 0x064A && !IsAmong(letter, u"\u067E\u0686\u0698\u06A9\u06AF")) return {};
    return Bidi::UnicodeCharMap::GetForms(letter == AlefMaksura ? FarsiYeh : letter);
}

/// Whether a letter never joins the next one, like ALEF, WAW and TEH MARBUTA. Pasted text may hold such
/// letters in their isolated forms.
bool IsNonJoining(char16_t letter) {
    if (IsAmong(letter, u"\uFB8A\uFE80\uFE81\uFE83\uFE85\uFE87\uFE8D\uFEA9\uFEAB\uFEAD\uFEAF\uFEED"))
        return true;
    const Bidi::Forms forms = FormsOf(letter);
    return forms[Bidi::ISOLATED] && !forms[Bidi::INITIAL];
}

bool JoinsBefore(View letters, size_t i) {
    return i > 0 && letters[i] != Hamza && !IsNonJoining(letters[i - 1]) &&
           GetCategory(letters[i - 1]) != Category::Punctuation;
}

bool JoinsAfter(View letters, size_t i) {
    if (i + 1 == letters.size() || IsNonJoining(letters[i]) || letters[i + 1] == Hamza) return false;
    const Category next = GetCategory(letters[i + 1]);
    return next == Category::Letter || next == Category::Other;
}

/// The isolated LAM-ALEF ligature that begins at letter i, or 0. Its final form is the next code.
char16_t LamAlefAt(View letters, size_t i) {
    if (letters[i] != Lam || i + 1 == letters.size()) return 0;
    const size_t alef = View(u"\u0622\u0623\u0625\u0627").find(letters[i + 1]);
    return alef == View::npos ? 0 : 0xFEF5 + 2 * alef;
}

std::u16string Shape(View run, bool showTashkeel) {
    const auto [letters, tashkeel] = RemoveTashkeel(run);
    std::u16string shaped = showTashkeel ? tashkeel[0] : u"";
    for (size_t i = 0; i < letters.size(); ++i) {
        if (const char16_t ligature = LamAlefAt(letters, i)) {
            shaped += ligature + JoinsBefore(letters, i);
        } else if (i == 0 || !LamAlefAt(letters, i - 1)) {
            const Bidi::Form form = Bidi::FormFor(JoinsBefore(letters, i), JoinsAfter(letters, i));
            const char16_t shape = FormsOf(letters[i])[form];
            shaped += shape ? shape : letters[i];
        }
        if (showTashkeel) shaped += tashkeel[i + 1];
    }
    return shaped;
}

}  // namespace

bool IsNumber(char16_t unit) {
    return GetCategory(unit) == Category::Number;
}

std::u16string FixLine2(View run, bool showTashkeel) {
    std::u16string shown = Shape(run, showTashkeel);
    std::ranges::reverse(shown);
    const auto canBeInNumber = [](char16_t unit) {
        return IsNumber(unit) || GetCategory(unit) == Category::Punctuation;
    };
    for (auto number = shown.begin();
         (number = std::find_if(number, shown.end(), IsNumber)) != shown.end();) {
        auto end = std::find_if_not(number, shown.end(), canBeInNumber);
        while (!IsNumber(end[-1])) --end;
        std::reverse(number, end);
        number = end;
    }
    return shown;
}

std::u16string ReversString(View run) {
    std::u16string shown(run.rbegin(), run.rend());
    for (size_t i = 0; i < shown.size(); ++i) {
        if (IsAmong(shown[i], u"()[]{}")) {
            shown[i] = Bidi::Mirror::Mirrored(shown[i]);
        } else if (Text::IsLowSurrogate(shown[i]) && Text::IsHighSurrogate(shown[i + 1])) {
            std::swap(shown[i], shown[i + 1]);
            ++i;
        }
    }
    return shown;
}

}  // namespace qel::ArabicFixerTool
