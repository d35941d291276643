/*
 * Keeps the pixels of 2D textures and cubemaps in main memory and brings them to OpenGL ES.
 * _pixels holds the finest level without gaps, row after row and face after face, and Offset is
 * the one place that knows this layout. Edits change that copy alone; Apply marks it as stale, and
 * Refresh then allocates storage if needed, uploads, and frees the copy if it was given up. From
 * the moment it is given up, RawData throws, and so does whatever reads or edits through it.
 */
#include "engine/gfx/pixel_texture.h"

#include "engine/base/failure.h"
#include "engine/gfx/graphics_device.h"
#include "engine/gfx/lifetime.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/settings.h"
#include "engine/reflect/content.h"

#include <GLES3/gl31.h>

#include <GLES2/gl2ext.h>
#include <stb/stb_dxt.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstring>

namespace qel {
namespace {

using Pixels = std::vector<unsigned char>;

Pixels Shrink(const unsigned char* pixels, int width, int height, int channels, int levels) {
    // Halves once a level and stops at 1, as mipmap sizes do: 5 x 3 pixels at level 2 give 1 x 1.
    const int smallWidth = std::max(width >> levels, 1), smallHeight = std::max(height >> levels, 1);
    Pixels small(size_t(smallWidth) * smallHeight * channels);
    // The zeros are strides and tell stb that the rows lie next to each other.
    stbir_resize_uint8(pixels, width, height, 0, small.data(), smallWidth, smallHeight, 0, channels);
    return small;
}

// Writes 16 bytes for each block of 4 x 4 pixels, and counts a partial block as a whole one: 6 x 5
// pixels take 2 x 2 blocks, or 64 bytes.
Pixels CompressBlocks(const unsigned char* pixels, int width, int height) {
    Pixels blocks;
    for (int y = 0; y < height; y += 4) {
        for (int x = 0; x < width; x += 4) {
            unsigned char block[64];
            for (int i = 0; i < 16; ++i) {
                // Past the right or top end the last column or row is repeated, so small mipmap
                // levels fill their block too.
                const size_t pixel =
                    size_t(std::min(y + i / 4, height - 1)) * width + std::min(x + i % 4, width - 1);
                std::memcpy(block + i * 4, pixels + pixel * 4, 4);
            }
            blocks.resize(blocks.size() + 16);
            stb_compress_dxt_block(&blocks[blocks.size() - 16], block, 1, STB_DXT_NORMAL);
        }
    }
    return blocks;
}

// Keeps one list for each texture class and hands the same texture to all who ask for a colour, so
// an edit by one of them shows for the others.
template <class T>
T& SharedSolid(Color color) {
    static std::vector<std::pair<Color, Ref<T>>> solids;
    auto found = std::ranges::find(solids, color, &std::pair<Color, Ref<T>>::first);
    if (found == solids.end()) found = solids.insert(found, {color, nullptr});
    // True for a new entry, and also for an old one whose Ref no longer holds a texture; the entry
    // is then filled again instead of being added twice.
    if (!found->second) {
        T& texture = CreatePermanent<T>();
        const std::span<char> bytes = texture.EditRawData();
        for (size_t i = 0; i < bytes.size(); i += 4) EncodePixel(TextureFormat::RGBA32, color, &bytes[i]);
        found->second = &texture;
    }
    return *found->second;
}

Object& WithSettingsOf(const Texture& original, Texture& copy) {
    copy.SetName(original.Name());
    CopyFields(original, copy, {});
    return copy;
}

// Brings any coordinate into 0 to size - 1. With a size of 4, -1 becomes 0 for Clamp, 3 for Repeat
// and 0 for Mirror, and 5 becomes 2 for Mirror: period 8, then 8 - 1 - 5.
int WrapCoordinate(int value, int size, TextureWrap mode) {
    if (mode == TextureWrap::Clamp) return std::clamp(value, 0, size - 1);
    const int period = mode == TextureWrap::Mirror ? size * 2 : size;
    // The remainder of a negative number is negative or zero in C++, hence the added period and
    // the second remainder.
    const int wrapped = (value % period + period) % period;
    return wrapped < size ? wrapped : period - 1 - wrapped;
}

}  // namespace

std::string ToRawData(const Image& image, TextureFormat format, bool bottomUp) {
    const size_t size = FormatInfo::Of(format).BytesPerPixel, width = image.Width;
    std::string bytes(width * image.Height * size, '\0');
    for (int y = 0; y < image.Height; ++y) {
        // With bottomUp and a height of 3, the first row written is row 2 of the image.
        const uint8_t* from = &image.Pixels[(bottomUp ? image.Height - 1 - y : y) * width * 4];
        char* to = &bytes[y * width * size];
        // The image already has four bytes a pixel in this layout, so whole rows are copied
        // without going through Color.
        if (format == TextureFormat::RGBA32) {
            std::memcpy(to, from, width * 4);
            continue;
        }
        for (size_t x = 0; x < width; ++x, from += 4, to += size)
            EncodePixel(format, ToColor(Vector4(from[0], from[1], from[2], from[3]) / 255.f), to);
    }
    return bytes;
}

// The colours start with the bottom row and the image with the top one, so the rows are walked
// downwards. There must be width * height colours, since subspan does not check its range.
Image ToImage(std::span<const Color> colors, int width, int height, bool withAlpha) {
    Image image{width, height, std::vector<uint8_t>(colors.size() * 4), withAlpha};
    auto* pixel = reinterpret_cast<char*>(image.Pixels.data());
    for (int y = height - 1; y >= 0; --y) {
        for (Color color : colors.subspan(size_t(y) * width, width)) {
            if (!withAlpha) color.a = 1;
            EncodePixel(TextureFormat::RGBA32, color, pixel);
            pixel += 4;
        }
    }
    return image;
}

void PixelTexture::Reshape(int width, int height, TextureFormat format, bool hasMipmaps, std::string bytes) {
    // Checked before SetShape, so that a refused format leaves the texture as it was.
    if (format == TextureFormat::Depth) throw Failure("only a render texture can have the format Depth");
    SetShape(width, height, format, hasMipmaps);
    // Should the new pixels not come about, the old ones must not be read in the new shape.
    _pixels.clear();
    _keepsPixels = false;
    // Without bytes the texture starts out with all of them zero. Offset of the face after the
    // last one is the size of the whole.
    if (bytes.empty()) bytes.resize(Offset(_faces, 0, 0));
    LoadRawData(std::move(bytes));
}

// In a 4 x 4 texture with 4 bytes a pixel, face 1, x 2, y 3 gives ((1 * 4 + 3) * 4 + 2) * 4 = 120.
// The cast makes the sum run in size_t, so large textures do not overflow int.
size_t PixelTexture::Offset(int face, int x, int y) const {
    return ((size_t(face) * Height() + y) * Width() + x) * FormatInfo::Of(Format()).BytesPerPixel;
}

const std::string& PixelTexture::RawData() const {
    if (!_keepsPixels) throw Failure("the pixels of the texture '{}' were given up", Name());
    return _pixels;
}

std::span<char> PixelTexture::EditRawData() {
    // Called for its check: it throws if the pixels were given up.
    RawData();
    return _pixels;
}

void PixelTexture::LoadRawData(std::string bytes) {
    if (bytes.size() != Offset(_faces, 0, 0))
        throw Failure("the texture '{}' needs {} bytes, got {}", Name(), Offset(_faces, 0, 0), bytes.size());
    _pixels = std::move(bytes);
    _keepsPixels = true;
}

// With keepPixels false the bytes stay until Refresh has uploaded them, but reading, editing or a
// second Apply throws from now on.
void PixelTexture::Apply(bool keepPixels) {
    RawData();
    _isStale = true;
    _keepsPixels = keepPixels;
}

void PixelTexture::Compress() {
    // The compressed levels are made from these pixels, so they must still be there when the
    // storage is built anew.
    RawData();
    _isCompressed = true;
    Release();
}

// Compares with Width() - x because x + width could overflow. An empty block at the very edge
// passes.
void PixelTexture::RequireInside(PixelRect block) const {
    if (block.x < 0 || block.y < 0 || block.width < 0 || block.height < 0 ||
        block.width > Width() - block.x || block.height > Height() - block.y) {
        throw Failure("{} x {} pixels at ({}, {}) do not lie inside the texture '{}' of {} x {}", block.width,
                      block.height, block.x, block.y, Name(), Width(), Height());
    }
}

std::vector<Color> PixelTexture::ReadBlock(int face, PixelRect block) const {
    if (face < 0 || face >= _faces) throw Failure("a cubemap has no face {}", face);
    RequireInside(block);
    const std::string& pixels = RawData();
    std::vector<Color> colors;
    colors.reserve(size_t(block.width) * block.height);
    for (int y = block.y; y < block.y + block.height; ++y) {
        for (int x = block.x; x < block.x + block.width; ++x)
            colors.push_back(DecodePixel(Format(), &pixels[Offset(face, x, y)]));
    }
    return colors;
}

// The checks come before the first write, so a refused call changes no pixel. The colours go row
// by row, in the order in which ReadBlock gives them.
void PixelTexture::WriteBlock(int face, PixelRect block, std::span<const Color> colors) {
    if (face < 0 || face >= _faces) throw Failure("a cubemap has no face {}", face);
    RequireInside(block);
    if (colors.size() != size_t(block.width) * block.height)
        throw Failure("{} x {} pixels cannot be set from {} colours", block.width, block.height,
                      colors.size());
    const std::span<char> pixels = EditRawData();
    auto color = colors.begin();
    for (int y = block.y; y < block.y + block.height; ++y) {
        for (int x = block.x; x < block.x + block.width; ++x)
            EncodePixel(Format(), *color++, &pixels[Offset(face, x, y)]);
    }
}

void PixelTexture::Refresh() {
    // Pixels that were given up and uploaded are gone, so the storage stays as it is, even if the
    // texture limit changes.
    if (_pixels.empty()) return;
    const FormatInfo& info = FormatInfo::Of(Format());
    // Skips the finest levels to honour the quality setting. Other encodings skip none, as Shrink
    // works on bytes, and the clamp leaves at least one level.
    const int skipped = info.Encoding == FormatInfo::Bytes
                            ? std::clamp(QualitySettings::Current().TextureLimit, 0, MipCount() - 1)
                            : 0;
    // The storage is sized for the levels that are kept, so another number of them needs a new
    // one.
    if (std::exchange(_skipped, skipped) != skipped) Release();
    if (_storage && !_isStale) return;

    // The finest level uploaded must consist of whole blocks. With one level skipped both sides
    // must divide by 8: 24 x 16 becomes 12 x 8 and passes, 20 x 16 does not. The bitwise or tests
    // both sides at once.
    const bool compressed = _isCompressed && Format() == TextureFormat::RGBA32 &&
                            GraphicsDevice::Get().HasBlockCompression &&
                            (Width() | Height()) % (4 << skipped) == 0;
    if (!_storage)
        Allocate(compressed ? GL_COMPRESSED_RGBA_S3TC_DXT5_EXT : info.GlStorage,
                 compressed ? 8 : info.BytesPerPixel * 8, skipped);
    for (int face = 0; face < _faces; ++face) Upload(face, skipped, compressed);
    if (HasMipmaps() && !compressed) glGenerateMipmap(BindingPoint());
    _isStale = false;
    // Swapping with an empty string gives the memory back, which clear() need not do. It waits
    // until all faces are uploaded.
    if (!_keepsPixels) std::string().swap(_pixels);
}

void PixelTexture::Upload(int face, int skipped, bool compressed) const {
    const FormatInfo& info = FormatInfo::Of(Format());
    // OpenGL numbers the six faces of a cubemap in sequence from positive X.
    const GLenum target = _faces == 1 ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
    const auto* finest = reinterpret_cast<const unsigned char*>(&_pixels[Offset(face, 0, 0)]);
    // The driver makes the coarser levels, except of a compressed texture.
    for (int level = skipped; level < (compressed ? MipCount() : skipped + 1); ++level) {
        const int width = std::max(Width() >> level, 1), height = std::max(Height() >> level, 1);
        // Each level is made from the finest one, so rounding does not add up from level to level.
        const Pixels small = level > 0 ? Shrink(finest, Width(), Height(), info.Channels, level) : Pixels();
        const unsigned char* pixels = level > 0 ? small.data() : finest;
        if (compressed) {
            const Pixels blocks = CompressBlocks(pixels, width, height);
            // Level 0 of the storage is the first level not skipped, hence the difference.
            glCompressedTexSubImage2D(target, level - skipped, 0, 0, width, height,
                                      GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, static_cast<GLsizei>(blocks.size()),
                                      blocks.data());
        } else {
            glTexSubImage2D(target, 0, 0, 0, width, height, info.GlLayout, info.GlType, pixels);
        }
    }
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool hasMipmaps, std::string bytes)
    : PixelTexture(false) {
    Reshape(width, height, format, hasMipmaps, std::move(bytes));
}

Texture2D& Texture2D::Solid(Color color) {
    return SharedSolid<Texture2D>(color);
}

Object& Texture2D::Clone() const {
    // Copies the pixels through RawData, so a texture that gave them up cannot be cloned.
    return WithSettingsOf(*this, Create<Texture2D>(Width(), Height(), Format(), HasMipmaps(), RawData()));
}

void Texture2D::LoadImage(const Image& image) {
    const TextureFormat format = image.HasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    Reshape(image.Width, image.Height, format, HasMipmaps(), ToRawData(image, format));
}

Image Texture2D::ToImage() const {
    // Alpha8 is named apart because it carries alpha without having four channels.
    const bool hasAlpha = FormatInfo::Of(Format()).Channels == 4 || Format() == TextureFormat::Alpha8;
    return qel::ToImage(GetPixels(Area()), Width(), Height(), hasAlpha);
}

Color Texture2D::GetPixel(int x, int y) const {
    // Coordinates outside follow the wrap mode, while SetPixel ignores them.
    return DecodePixel(
        Format(), &RawData()[Offset(0, WrapCoordinate(x, Width(), Wrap), WrapCoordinate(y, Height(), Wrap))]);
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x >= 0 && y >= 0 && x < Width() && y < Height())
        EncodePixel(Format(), color, &EditRawData()[Offset(0, x, y)]);
}

void Texture2D::ReadPixels(RenderTexture& source, const Rect& area, int x, int y) {
    const PixelRect from = PixelRect::Inside(area, source.Width(), source.Height());
    if (from.IsEmpty()) return;
    // Moves the target by what was cut off the source. With area.x = -10 and x = 5, from.x is 0
    // and left is 15.
    const float left = float(x) + from.x - std::trunc(area.x),
                bottom = float(y) + from.y - std::trunc(area.y);
    const PixelRect to =
        PixelRect::Inside({left, bottom, float(from.width), float(from.height)}, Width(), Height());
    if (to.IsEmpty()) return;
    // Carries the second cut back to the source: with area.x = 0 and x = -4, left is -4 and to.x
    // is 0, so reading starts at column 4.
    SetPixels(to, source.Read({from.x + to.x - int(left), from.y + to.y - int(bottom), to.width, to.height}));
}

std::vector<Rect> Texture2D::Pack(const std::vector<Texture2D*>& textures, int padding, int maxSize) {
    padding = std::clamp(padding, 0, MaxSize);
    std::vector<stbrp_rect> places;
    std::vector<std::vector<Color>> pixels;
    for (const Texture2D* texture : textures) {
        if (!texture) throw Failure("a texture to pack is missing");
        places.push_back({0, texture->Width() + padding, texture->Height() + padding});
        // Read before Resize below, so this texture may itself be among those packed.
        pixels.push_back(texture->GetPixels(texture->Area()));
    }
    int width = 1, height = 1;
    // Tries 1 x 1, 2 x 1, 2 x 2, 4 x 2 and so on. The width is never the smaller side, so testing
    // it against the limit is enough.
    for (;; (width > height ? height : width) *= 2) {
        if (width > std::min(maxSize, MaxSize))
            throw Failure("the textures do not fit into {0} x {0}", maxSize);
        stbrp_context packer;
        std::vector<stbrp_node> nodes(width + padding);
        // The extra room lets the padding of the outermost textures hang over the edge: one of 64
        // pixels with padding 2 asks for 66 and still fits a width of 64.
        stbrp_init_target(&packer, width + padding, height + padding, nodes.data(), width + padding);
        if (stbrp_pack_rects(&packer, places.data(), static_cast<int>(places.size()))) break;
    }
    // Comes after the search, so textures that do not fit leave this one unchanged.
    Resize(width, height, TextureFormat::RGBA32, HasMipmaps());
    std::vector<Rect> areas;
    for (size_t i = 0; i < places.size(); ++i) {
        const PixelRect block{places[i].x, places[i].y, places[i].w - padding, places[i].h - padding};
        SetPixels(block, pixels[i]);
        // Areas are fractions of the result, in the order of the input: 64 pixels at x = 64 of 128
        // give x 0.5 and width 0.5.
        areas.push_back({float(block.x) / width, float(block.y) / height, float(block.width) / width,
                         float(block.height) / height});
    }
    return areas;
}

Cubemap::Cubemap(int size, TextureFormat format, bool hasMipmaps, std::string bytes) : PixelTexture(true) {
    Wrap = TextureWrap::Clamp;
    // The faces of a cubemap are square, so one size serves for both sides, and Clone passes on
    // just the width. The bytes must cover all the faces, one after the other.
    Reshape(size, size, format, hasMipmaps, std::move(bytes));
}

Cubemap& Cubemap::Solid(Color color) {
    return SharedSolid<Cubemap>(color);
}

Object& Cubemap::Clone() const {
    return WithSettingsOf(*this, Create<Cubemap>(Width(), Format(), HasMipmaps(), RawData()));
}

}  // namespace qel
