#pragma once

#include "engine/base/math.h"
#include "engine/gfx/pixel_texture.h"

#include <optional>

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

    /// Copies coverage rows, given from the top down, into a block that Reserve gave.
    void Write(const PixelRect& block, const unsigned char* coverage);

    /// Sends what was written to the device.
    void Apply();

    /// Forgets every glyph; the texture keeps its size.
    void Clear();

    Texture2D& Texture();
    int Width() const { return _width; }
    int Height() const { return _height; }
    int MaxSize() const { return _maxSize; }
    void SetMaxSize(int size) { _maxSize = size; }

    /// Counts the times the texture grew, for tests and figures.
    int Growths() const { return _growths; }

private:
    struct Shelf {
        int Y, Height, X;
    };

    bool Grow();

    int _maxSize;
    int _width = StartSize, _height = StartSize;
    int _top = 0;  ///< Rows used by the shelves, from the bottom.
    int _growths = 0;
    std::vector<Shelf> _shelves;
    Ref<Texture2D> _texture;
    bool _isStale = false;
};

}  // namespace qel
