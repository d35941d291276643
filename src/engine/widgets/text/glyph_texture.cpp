/*
 * Packs glyph blocks on shelves and keeps one Alpha8 texture in step with that packing. Reserving
 * changes the packing first and then has Fit resize the texture, if one exists yet; otherwise
 * Texture makes it at the current size on first use. Writes touch the raw pixels and set a stale
 * flag, and Apply uploads when that flag is set, so many writes can share one upload.
 */
#include "engine/widgets/text/glyph_texture.h"

#include <algorithm>
#include <cstring>

namespace qel {

GlyphTexture::~GlyphTexture() {
    DestroyNow(_texture);
}

Texture2D& GlyphTexture::Texture() {
    if (!_texture) {
        _texture = &Create<Texture2D>(Width(), Height(), TextureFormat::Alpha8, false);
        _texture->SetName("Glyphs");
        _texture->Wrap = TextureWrap::Clamp;
        _isStale = true;
    }
    return *_texture;
}

std::optional<PixelRect> GlyphTexture::Reserve(int width, int height) {
    // A failed reservation may still have grown the packing on the way, so Fit runs whatever the
    // outcome.
    std::optional<PixelRect> block = _packing.Reserve(width, height, _maxSize);
    Fit();
    return block;
}

std::vector<PixelRect> GlyphTexture::ReserveAll(std::span<const std::pair<int, int>> sizes) {
    std::vector<PixelRect> blocks;
    blocks.reserve(sizes.size());
    for (const auto& [width, height] : sizes) {
        const std::optional<PixelRect> block = _packing.Reserve(width, height, _maxSize);
        if (!block) break;
        blocks.push_back(*block);
    }
    Fit();
    return blocks;
}

// Retries after each growth until the block fits or Grow refuses. A height of 20 is padded to 21
// and takes shelves from 21 to 33 rows high, so small glyphs don't waste tall shelves.
std::optional<PixelRect> GlyphTexture::Packing::Reserve(int width, int height, int maxSize) {
    const int paddedWidth = width + Padding, paddedHeight = height + Padding;
    if (paddedWidth > maxSize || paddedHeight > maxSize) return std::nullopt;
    for (;;) {
        // The lowest shelf that is tall enough, and not much too tall, with room left.
        for (Shelf& shelf : Shelves) {
            if (shelf.Height < paddedHeight || shelf.Height > paddedHeight * 3 / 2 + 2) continue;
            if (shelf.X + paddedWidth > Width) continue;
            const PixelRect block{shelf.X, shelf.Y, width, height};
            shelf.X += paddedWidth;
            return block;
        }
        if (Top + paddedHeight <= Height && paddedWidth <= Width) {
            Shelves.push_back({Top, paddedHeight, paddedWidth});
            const PixelRect block{0, Top, width, height};
            Top += paddedHeight;
            return block;
        }
        if (!Grow(maxSize)) return std::nullopt;
    }
}

bool GlyphTexture::Packing::Grow(int maxSize) {
    // From 256 by 256 the sizes go 512 by 256, 512 by 512, then 1024 by 512.
    if (Width >= maxSize && Height >= maxSize) return false;
    // Wider first, so that the shelves gain room along their length; then taller for new shelves.
    if (Width <= Height && Width < maxSize) {
        Width *= 2;
    } else {
        Height *= 2;
    }
    ++Growths;
    return true;
}

void GlyphTexture::Fit() {
    if (!_texture || (_texture->Width() == Width() && _texture->Height() == Height())) return;
    const int oldWidth = _texture->Width(), oldHeight = _texture->Height();
    // The copy is taken before resizing, and rows are then moved singly because a wider texture
    // starts each row at a new offset.
    const std::string old = _texture->RawData();
    _texture->Resize(Width(), Height(), TextureFormat::Alpha8, false);
    std::span<char> pixels = _texture->EditRawData();
    for (int y = 0; y < oldHeight; ++y) {
        std::memcpy(pixels.data() + static_cast<size_t>(y) * Width(),
                    old.data() + static_cast<size_t>(y) * oldWidth, oldWidth);
    }
    _isStale = true;
}

void GlyphTexture::Write(const PixelRect& block, const unsigned char* coverage) {
    std::span<char> pixels = Texture().EditRawData();
    for (int row = 0; row < block.height; ++row) {
        // Coverage comes from the top down, and texture rows go from the bottom up.
        const int y = block.y + block.height - 1 - row;
        std::memcpy(pixels.data() + static_cast<size_t>(y) * Width() + block.x,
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
    _packing.Shelves.clear();
    _packing.Top = 0;
    if (_texture) {
        // Later writes cover their own blocks but not the padding, so old coverage would otherwise
        // stay visible between new glyphs.
        std::span<char> pixels = _texture->EditRawData();
        std::fill(pixels.begin(), pixels.end(), 0);
        _isStale = true;
    }
}

}  // namespace qel
