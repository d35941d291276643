#pragma once

#include "engine/gfx/render_texture.h"

#include <gmock/gmock.h>

namespace qel {

void PrintTo(const Color& color, std::ostream* out);

namespace test {

/// What a render texture showed when this was made.
class Picture {
public:
    explicit Picture(RenderTexture& texture);
    static Picture OfScreen();

    int Width() const { return _width; }
    int Height() const { return _height; }

    /// From the bottom left.
    Color Pixel(int x, int y) const { return _pixels.at(size_t(y) * _width + x); }
    Color Centre() const { return Pixel(_width / 2, _height / 2); }

    /// Where the main camera sees a point of the world.
    Color At(Vector3 point) const;

    /// How many pixels differ by more than 5/255 in red, green or blue.
    int CountDifferences(const Picture& other) const;

    /// The sum of the squared differences.
    double Error(const Picture& other) const;

    /// How many pixels of row `y` are neither black nor white: how far an edge across it is spread.
    int SoftPixels(int y) const;

    /// Writes it as a PNG, to look at.
    void Save(const std::string& path) const;

private:
    int _width, _height;
    std::vector<Color> _pixels;
};

inline float Brightness(Color color) {
    return (color.r + color.g + color.b) / 3;
}

MATCHER_P3(IsColor, red, green, blue, "") {
    return std::abs(arg.r - red) < 0.03 && std::abs(arg.g - green) < 0.03 && std::abs(arg.b - blue) < 0.03;
}

}  // namespace test
}  // namespace qel
