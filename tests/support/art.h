#pragma once

#include "engine/base/image.h"

#include <algorithm>

namespace qel::test {

/// A picture from rows of letters, the top one first: red, green, blue, white, or a dot for nothing. Each
/// letter becomes a square of `scale` pixels.
inline Image Paint(const std::vector<std::string>& rows, int scale = 1) {
    Image image{int(rows[0].size()) * scale, int(rows.size()) * scale, {}, true};
    for (int i = 0; i < image.Width * image.Height; ++i) {
        const char letter = rows[i / image.Width / scale][i % image.Width / scale];
        for (const std::string_view lit : {"rw", "gw", "bw", "rgbw"})
            image.Pixels.push_back(std::ranges::count(lit, letter) * 255);
    }
    return image;
}

}  // namespace qel::test
