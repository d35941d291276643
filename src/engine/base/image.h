#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

/// A picture in memory.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;  ///< Red, green, blue and alpha, a byte each; the top row comes first.
    bool HasAlpha = false;        ///< Whether the file had an alpha channel. Without one, alpha is 255.

    /// Decodes a PNG or a JPG, on any thread. Throws a Failure with the reason.
    static Image Decode(std::string_view bytes);

    /// With an alpha channel when HasAlpha is set. Throws for a picture without pixels.
    std::string EncodePng() const;

    /// At the encoder's default quality, and without alpha. Throws in the same case.
    std::string EncodeJpg() const;
};

}  // namespace qel
