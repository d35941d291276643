/*
 * Times the conversion of mixed Arabic and Latin lines to display order. BidiDisplay races
 * BidiInterface against fribidi_log2vis on the same 5,000 lines. BidiLongLines compares one long
 * line with 100 short ones of the same total length, to show how the cost grows with a line's
 * length.
 */
#include "engine/base/failure.h"
#include "engine/base/text.h"
#include "framework/ui/text/bidi_interface.h"
#include "support/benchmark.h"

#include <fribidi/fribidi.h>

#include <random>

namespace qel::bench {
namespace {

/// Lines of Arabic and Latin words, numbers and brackets.
std::vector<std::u16string> MixedLines(size_t count, size_t length) {
    constexpr std::u16string_view Words[] = {u"\u0633\u0644\u0627\u0645",
                                             u"\u0642\u0644\u0639\u0629",
                                             u"\u0627\u0644\u0645\u0645\u0644\u0643\u0629",
                                             u"\u062C\u0646\u0648\u062F!",
                                             u"(\u0630\u0647\u0628 12)",
                                             u"King",
                                             u"Arthur",
                                             u"1,250"};
    // The fixed seed gives the same lines in every run.
    std::mt19937 random(1);
    std::vector<std::u16string> lines(count);
    for (std::u16string& line : lines) {
        while (line.size() < length) line.append(Words[random() % std::size(Words)]) += u' ';
        // Cuts the last word to reach the exact length, which the FriBidi call relies on. No
        // character here needs a surrogate pair, so the cut can't split one.
        line.resize(length);
    }
    return lines;
}

/// From UTF-8 to UTF-8, as a label calls it.
Work Display(const std::vector<std::u16string>& lines) {
    // Converted before the timing and copied into the returned work, which outlives this function.
    std::vector<std::string> texts;
    for (const std::u16string& line : lines) texts.push_back(Text::ToUtf8(line));
    return [texts] {
        for (const std::string& text : texts) Bidi::BidiInterface::GetDisplay(text);
    };
}

QEL_BENCHMARK(BidiDisplay) {
    constexpr size_t Count = 5'000, Length = 80;
    const auto lines = MixedLines(Count, Length);
    std::vector<std::vector<FriBidiChar>> decoded;
    // Widening each UTF-16 unit is a full decoding only because the words have no surrogate pairs.
    for (const std::u16string& line : lines) decoded.emplace_back(line.begin(), line.end());

    const auto [seconds, reference] = Race(Display(lines), [&] {
        FriBidiChar shown[Length];
        for (const auto& line : decoded) {
            // Set anew for each line, because the call writes the direction it resolved back into
            // it.
            FriBidiParType direction = FRIBIDI_PAR_ON;
            if (!fribidi_log2vis(line.data(), Length, &direction, shown, nullptr, nullptr, nullptr)) {
                throw Failure("fribidi_log2vis failed");
            }
        }
    });
    ReportRatio("a mixed line of 80 characters", seconds / Count, "fribidi_log2vis", reference / Count, 1);
}

QEL_BENCHMARK(BidiLongLines) {
    const auto [one, many] = Race(Display(MixedLines(1, 100'000)), Display(MixedLines(100, 1'000)));
    // Quadratic work would give 100. The margin is for the fresh pages that the long line's buffers take.
    ReportRatio("a line of 100,000 characters", one, "100 lines of 1,000", many, 3);
}

}  // namespace
}  // namespace qel::bench
