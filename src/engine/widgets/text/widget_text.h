#pragma once

#include "engine/widgets/markup.h"
#include "engine/widgets/text/label_font.h"

#include <string>
#include <string_view>
#include <vector>

namespace qel {

enum class TextAlignment { Automatic = 0, Left = 1, Center = 2, Right = 3, Justified = 4 };
enum class LabelEffect { None = 0, Shadow = 1, Outline = 2, Outline8 = 3 };

/// Printed text: quads of four corners each (bottom left, top left, top right, bottom right), in pixels from
/// the top left corner of the text's region, y up.
struct TextGeometry {
    std::vector<Vector3> Positions;
    std::vector<Vector2> Uvs;
    std::vector<Color> Colors;

    void Clear() { Positions.clear(), Uvs.clear(), Colors.clear(); }
    size_t QuadCount() const { return Positions.size() / 4; }
};

/// A "[url=...]" span as printed: one rectangle per line that it covers, in the geometry's space.
struct LinkSpan {
    std::string Url;
    std::vector<Rect> Rects;
};

}  // namespace qel

/// The text layout of labels: measuring, wrapping and printing with markup. Main thread only.
namespace qel::WidgetText {

/// How one label lays its text out; the label fills it in before each pass.
struct Settings {
    LabelFont* Font = nullptr;
    int FontSize = 20;
    FontStyle Style = FontStyle::Normal;  ///< Markup adds to it.
    Color Tint{1, 1, 1, 1};
    bool Gradient = false;
    Color GradientTop{1, 1, 1, 1}, GradientBottom{0.7f, 0.7f, 0.7f, 1};
    float SpacingX = 0, SpacingY = 0;
    float RegionWidth = 0, RegionHeight = 0;        ///< 0 leaves that side unbounded.
    int MaxLines = 0;                               ///< 0 for any number.
    TextAlignment Alignment = TextAlignment::Left;  ///< Automatic counts as Left here.
    bool Encoding = true;                           ///< Bracket tags are markup rather than text.
    bool SeparateText = false;                      ///< Wrapping keeps words of ASCII letters whole.
    LabelEffect Effect = LabelEffect::None;
    Color EffectColor{0, 0, 0, 1};
    Vector2 EffectDistance{1, 1};
};

/// How wrapping cuts text. The framework sets it to its surrogate-safe cut; it must stay inside the text.
inline std::u16string (*Substring)(std::u16string_view text, int32_t start, int32_t length) =
    [](std::u16string_view text, int32_t start, int32_t length) {
        return std::u16string(text.substr(start, length));
    };

/// Puts the glyphs of the text, in every style its markup asks for, into the font's texture.
void Prepare(const Settings& settings, std::u16string_view text);

/// The size of the printed text in pixels, without wrapping.
Vector2 CalculatePrintedSize(const Settings& settings, std::u16string_view text);

/// The line height in pixels, with the spacing.
float LineHeight(const Settings& settings);

/// Breaks the text into lines that fit the region. Gives false when it had to leave text out (or, keeping the
/// character count, when it does not fit). With `keepCharCount` every character of the text stays in `result`
/// and breaks only add line feeds or turn a space into one. With `ellipsis`, a cut ends its last line in "...".
bool WrapText(const Settings& settings, std::u16string_view text, std::u16string& result, bool keepCharCount,
              bool ellipsis);

/// The same for text already in visual order that reads from right to left: each paragraph is filled from
/// its end backwards, and the ellipsis goes at the start of the cut line.
bool WrapTextRightToLeft(const Settings& settings, std::u16string_view text, std::u16string& result,
                         bool keepCharCount, bool ellipsis);

/// Lays out text that already has its line breaks. Gives the links it printed when asked for them.
void Print(const Settings& settings, std::u16string_view text, TextGeometry& geometry,
           std::vector<LinkSpan>* links = nullptr);

/// The text without its markup tags.
std::u16string StripSymbols(std::u16string_view text);

/// Whether a line may break before the character: CJK ideographs and the fullwidth closing marks.
bool IsEastAsian(char32_t character);

}  // namespace qel::WidgetText
