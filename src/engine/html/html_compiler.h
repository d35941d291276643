#pragma once

#include "engine/html/html_device.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

/// One laid-out piece: a run of text in one style, an image, or a filled box behind a run.
struct HtmlPiece {
    enum class Kind { Text, Image, Box };
    Kind Type = Kind::Text;
    HtmlRect Rect;
    HtmlColor Color;
    std::string Text;
    std::string Link;  ///< Empty for no link.
    std::string Id;    ///< The `id` of the nearest element that has one.
    HtmlFont* Font = nullptr;
    HtmlImage* Image = nullptr;
    HtmlEffect Effect = HtmlEffect::None;
    HtmlColor EffectColor{0, 0, 0, 255};
    int32_t EffectAmount = 1;
};

struct HtmlLine {
    int32_t Top = 0, Height = 0, Width = 0;
    std::vector<HtmlPiece> Pieces;  ///< Boxes first, so that what they lie behind draws over them.
};

/// Lays out one HTML text at a width and draws it through the registered device. Hostile text is safe: it
/// ends in a layout of bounded size, in time linear in its length. See docs/rich-text.md for the tags.
class HtmlCompiler {
public:
    /// What keeps a layout bounded, whatever the text says.
    static constexpr int32_t MaxDepth = 256;           ///< Deeper tags are dropped; their text stays.
    static constexpr int32_t MaxLines = 10000;         ///< Text beyond is not laid out.
    static constexpr int32_t MaxFontSize = 256;        ///< Sizes are clamped into [1, MaxFontSize].
    static constexpr int32_t MaxImageSize = 4096;      ///< Image widths and heights too.
    static constexpr int32_t MaxWidth = 16384;         ///< The layout width.
    static constexpr size_t MaxSourceBytes = 8 << 20;  ///< A longer text is cut there.

    static constexpr int32_t DefaultFontSize = 20;

    /// Joins neighbouring runs of one style that come from different elements.
    bool MergeSameTextChunks = false;

    /// Where the program reorders and shapes right-to-left text. `IsRightToLeft` decides a paragraph's
    /// direction from its text; `Display` turns one run's logical text into what is drawn, in a line of that
    /// direction. Unset: all text runs left to right as it stands.
    struct Direction {
        std::function<bool(const std::string&)> IsRightToLeft;
        std::function<std::string(const std::string&, bool rightToLeft)> Display;
    };
    static inline Direction TextDirection;

    /// Parses and lays out with the registered device. Without a device, the layout is empty.
    void Compile(const std::string& html, int32_t width, int32_t lineGap);

    /// Draws at most `maxLines` lines through the device the layout was made with. `deltaTime` is for
    /// what moves; nothing in the layout itself does.
    void Draw(float deltaTime, HtmlUserData userData, int32_t maxLines);

    int32_t CompiledHeight() const { return _height; }
    int32_t DrewHeight() const { return _drewHeight; }
    int32_t MaxLineWidth() const { return _maxLineWidth; }
    int32_t LineCount() const { return static_cast<int32_t>(_lines.size()); }
    const std::vector<HtmlLine>& Lines() const { return _lines; }

    void Clear();

private:
    std::shared_ptr<HtmlDevice> _device;
    std::vector<HtmlLine> _lines;
    int32_t _height = 0, _drewHeight = 0, _maxLineWidth = 0;
};

}  // namespace qel
