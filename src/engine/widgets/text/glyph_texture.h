#pragma once

#include "engine/base/math.h"
#include "engine/gfx/pixel_texture.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace qel {

/// Coverage of glyphs packed in shelves into one Alpha8 texture, which doubles in size when it is full, up to
/// a limit. Growing keeps every glyph at its pixel; only clearing moves them. Main thread only.
class GlyphTexture {
public:
    static constexpr int StartSize = 256;
    static constexpr int Padding = 1;

    explicit GlyphTexture(int maxSize = 2048) : _maxSize(maxSize) {}
    ~GlyphTexture();

    /// Finds room for a block, growing the texture when it must. Empty when not even an empty texture of the
    /// largest size would hold what is there and this block.
    std::optional<PixelRect> Reserve(int width, int height);

    /// The same for many blocks, in order, as many calls of Reserve would give, but growing the texture at most
    /// once. Stops at the first block that does not fit, so the result may be shorter than the sizes.
    std::vector<PixelRect> ReserveAll(std::span<const std::pair<int, int>> sizes);

    /// Copies coverage rows, given from the top down, into a block that Reserve gave.
    void Write(const PixelRect& block, const unsigned char* coverage);

    /// Sends what was written to the device.
    void Apply();

    /// Forgets every glyph; the texture keeps its size.
    void Clear();

    Texture2D& Texture();
    int Width() const { return _packing.Width; }
    int Height() const { return _packing.Height; }
    int MaxSize() const { return _maxSize; }
    void SetMaxSize(int size) { _maxSize = size; }

    /// Counts the times the texture grew, for tests and figures.
    int Growths() const { return _packing.Growths; }

private:
    /// Where the blocks go: shelves along the bottom of a texture that doubles as they need.
    struct Packing {
        struct Shelf {
            int Y, Height, X;
        };

        int Width = StartSize, Height = StartSize;
        int Top = 0;  ///< Rows used by the shelves, from the bottom.
        int Growths = 0;
        std::vector<Shelf> Shelves;

        std::optional<PixelRect> Reserve(int width, int height, int maxSize);
        bool Grow(int maxSize);
    };

    /// Makes the texture as large as the packing, keeping every pixel where it is.
    void Fit();

    int _maxSize;
    Packing _packing;
    Ref<Texture2D> _texture;
    bool _isStale = false;
};

}  // namespace qel
