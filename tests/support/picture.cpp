/*
 * Copies the pixels of a render texture once, then answers questions about that copy, so later
 * drawing does not change the results. Pixels lie row by row from the bottom left, and the
 * comparisons walk both pictures by the same index, which presumes equal sizes.
 */
#include "support/picture.h"

#include "engine/base/files.h"
#include "engine/base/image.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"

#include <fmt/core.h>

namespace qel {

void PrintTo(const Color& color, std::ostream* out) {
    *out << fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", color.r, color.g, color.b, color.a);
}

namespace test {

Picture::Picture(RenderTexture& texture)
    : _width(texture.Width()), _height(texture.Height()), _pixels(texture.Read(texture.Area())) {}

Picture Picture::OfScreen() {
    return Picture(Graphics::Screen());
}

Color Picture::At(Vector3 point) const {
    const Vector3 place = Camera::Main()->WorldToViewportPoint(point);
    // Viewport coordinates run from 0 to 1 across the picture: 0.5 in a width of 200 gives column
    // 100. The point has to lie in view.
    return Pixel(int(place.x * _width), int(place.y * _height));
}

int Picture::CountDifferences(const Picture& other) const {
    int count = 0;
    for (size_t i = 0; i < _pixels.size(); ++i) {
        // A smaller `other` makes at() throw instead of reading past its end.
        const Vector3 difference = glm::abs(ToVector(_pixels[i]) - ToVector(other._pixels.at(i)));
        // The extra half step keeps rounding from deciding: a channel 5 steps apart does not
        // count, one 6 apart does.
        count += std::max({difference.x, difference.y, difference.z}) > 5.5f / 255;
    }
    return count;
}

double Picture::Error(const Picture& other) const {
    double sum = 0;
    for (size_t i = 0; i < _pixels.size(); ++i) {
        const Vector3 difference = ToVector(_pixels[i]) - ToVector(other._pixels.at(i));
        sum += glm::dot(difference, difference);
    }
    return sum;
}

int Picture::SoftPixels(int y) const {
    int count = 0;
    for (int x = 0; x < _width; ++x) {
        const float brightness = Brightness(Pixel(x, y));
        count += brightness > 0.05f && brightness < 0.95f;
    }
    return count;
}

void Picture::Save(const std::string& path) const {
    Image image{_width, _height, {}, false};
    image.Pixels.reserve(_pixels.size() * 4);
    // PNG rows start at the top, so the rows are written in reverse.
    for (int y = _height - 1; y >= 0; --y) {
        for (int x = 0; x < _width; ++x) {
            const Color color = Pixel(x, y);
            // Clamping comes first because converting a value outside the byte's range is
            // undefined. Adding 0.5 rounds to nearest: 0.5 becomes 128.
            for (const float channel : {color.r, color.g, color.b, color.a})
                image.Pixels.push_back(static_cast<uint8_t>(std::clamp(channel, 0.f, 1.f) * 255 + 0.5f));
        }
    }
    Files::Replace(path, image.EncodePng());
}

}  // namespace test
}  // namespace qel
