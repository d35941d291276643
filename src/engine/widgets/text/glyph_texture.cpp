#include "engine/widgets/text/glyph_texture.h"

#include <algorithm>
#include <cstring>

namespace qel {

GlyphTexture::~GlyphTexture() {
    DestroyNow(_texture);
}

Texture2D& GlyphTexture::Texture() {
    if (!_texture) {
        _texture = &Create<Texture2D>(_width, _height, TextureFormat::Alpha8, false);
        _texture->SetName("Glyphs");
        _texture->Wrap = TextureWrap::Clamp;
        _isStale = true;
    }
    return *_texture;
}

std::optional<PixelRect> GlyphTexture::Reserve(int width, int height) {
    const int paddedWidth = width + Padding, paddedHeight = height + Padding;
    if (paddedWidth > _maxSize || paddedHeight > _maxSize) return std::nullopt;
    for (;;) {
        // The lowest shelf that is tall enough, and not much too tall, with room left.
        for (Shelf& shelf : _shelves) {
            if (shelf.Height < paddedHeight || shelf.Height > paddedHeight * 3 / 2 + 2) continue;
            if (shelf.X + paddedWidth > _width) continue;
            const PixelRect block{shelf.X, shelf.Y, width, height};
            shelf.X += paddedWidth;
            return block;
        }
        if (_top + paddedHeight <= _height && paddedWidth <= _width) {
            _shelves.push_back({_top, paddedHeight, paddedWidth});
            const PixelRect block{0, _top, width, height};
            _top += paddedHeight;
            return block;
        }
        if (!Grow()) return std::nullopt;
    }
}

bool GlyphTexture::Grow() {
    if (_width >= _maxSize && _height >= _maxSize) return false;
    const int oldWidth = _width, oldHeight = _height;
    // Wider first, so that the shelves gain room along their length; then taller for new shelves.
    if (_width <= _height && _width < _maxSize) {
        _width *= 2;
    } else {
        _height *= 2;
    }
    ++_growths;
    if (!_texture) return true;
    const std::string old = _texture->RawData();
    _texture->Resize(_width, _height, TextureFormat::Alpha8, false);
    std::span<char> pixels = _texture->EditRawData();
    for (int y = 0; y < oldHeight; ++y) {
        std::memcpy(pixels.data() + static_cast<size_t>(y) * _width,
                    old.data() + static_cast<size_t>(y) * oldWidth, oldWidth);
    }
    _isStale = true;
    return true;
}

void GlyphTexture::Write(const PixelRect& block, const unsigned char* coverage) {
    std::span<char> pixels = Texture().EditRawData();
    for (int row = 0; row < block.height; ++row) {
        // Coverage comes from the top down, and texture rows go from the bottom up.
        const int y = block.y + block.height - 1 - row;
        std::memcpy(pixels.data() + static_cast<size_t>(y) * _width + block.x,
                    coverage + static_cast<size_t>(row) * block.width, block.width);
    }
    _isStale = true;
}

void GlyphTexture::Apply() {
    if (!_isStale) return;
    Texture().Apply(true);
    _isStale = false;
}

void GlyphTexture::Clear() {
    _shelves.clear();
    _top = 0;
    if (_texture) {
        std::span<char> pixels = _texture->EditRawData();
        std::fill(pixels.begin(), pixels.end(), 0);
        _isStale = true;
    }
}

}  // namespace qel
