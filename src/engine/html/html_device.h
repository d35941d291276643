#pragma once

#include <cstdint>
#include <string>

/// What the rich-text layout draws with. A device belongs to the program that shows the text: it makes fonts
/// and images, measures, and turns each drawn run into something on screen. Main thread only.
namespace qel {

/// Pixels, from the top left of the laid-out text, y growing downwards.
struct HtmlRect {
    int32_t X = 0, Y = 0, W = 0, H = 0;
    bool operator==(const HtmlRect&) const = default;
};

struct HtmlSize {
    int32_t W = 0, H = 0;
    bool operator==(const HtmlSize&) const = default;
};

/// Red, green, blue and alpha.
struct HtmlColor {
    uint8_t R = 255, G = 255, B = 255, A = 255;
    bool operator==(const HtmlColor&) const = default;

    /// 0xRRGGBBAA.
    uint32_t ToUInt32() const { return uint32_t(R) << 24 | uint32_t(G) << 16 | uint32_t(B) << 8 | A; }
};

enum class HtmlEffect { None = 0, Shadow = 1, Outline = 2 };

/// The user data of a draw: whatever the caller of the draw passed, handed back to every piece.
using HtmlUserData = void*;

class HtmlFont {
public:
    HtmlFont(std::string face, int32_t size, bool bold, bool italic)
        : Face(std::move(face)), Size(size), Bold(bold), Italic(italic) {}
    virtual ~HtmlFont() = default;

    const std::string Face;
    const int32_t Size;
    const bool Bold, Italic;

    virtual int32_t LineSpacing() = 0;
    /// The advance of a blank between words.
    virtual int32_t WhiteSize() = 0;
    virtual HtmlSize Measure(const std::string& text) = 0;
    /// `effectPass` is a first pass for the effect alone, before the text itself is drawn.
    virtual void Draw(const std::string& id, HtmlRect rect, HtmlColor color, const std::string& text,
                      bool effectPass, HtmlEffect effect, HtmlColor effectColor, int32_t effectAmount,
                      const std::string& link, HtmlUserData userData) = 0;
    virtual void OnRelease() {}
};

class HtmlImage {
public:
    virtual ~HtmlImage() = default;
    virtual int32_t Width() = 0;
    virtual int32_t Height() = 0;
    virtual void Draw(const std::string& id, HtmlRect rect, HtmlColor color, const std::string& link,
                      HtmlUserData userData) = 0;
};

/// Fonts and images that it makes stay its own, and live as long as it does.
class HtmlDevice {
public:
    virtual ~HtmlDevice() = default;
    virtual HtmlFont* LoadFont(const std::string& face, int32_t size, bool bold, bool italic) = 0;
    /// `framesPerSecond` below 0 asks for a still image.
    virtual HtmlImage* LoadImage(const std::string& source, int32_t framesPerSecond) = 0;
    virtual void FillRect(HtmlRect rect, HtmlColor color, HtmlUserData userData) = 0;
    /// Lets go of what its fonts and images hold; the engine calls it when it gives the device up.
    virtual void OnRelease() = 0;
};

}  // namespace qel
