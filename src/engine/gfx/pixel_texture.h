#pragma once

#include "engine/base/image.h"
#include "engine/gfx/geometry.h"
#include "engine/gfx/texture.h"

#include <span>

namespace qel {

class RenderTexture;

/// A picture's pixels as a texture's raw data, on any thread. Only a cubemap's rows are not `bottomUp`.
std::string ToRawData(const Image& image, TextureFormat format, bool bottomUp = true);

/// The picture of colours whose rows run from the bottom up.
Image ToImage(std::span<const Color> colors, int width, int height, bool withAlpha);

/// A texture whose pixels are kept in memory, and sent to the device when it is next drawn after an Apply.
class PixelTexture : public Texture {
public:
    /// Marks pixels that are data rather than colours. Both kinds are sampled as they are stored.
    bool IsLinear = false;

    /// All pixels in the texture's format, without padding or mipmaps; a cubemap's faces follow each other.
    /// Whatever touches pixels throws once they were given up.
    const std::string& RawData() const;
    std::span<char> EditRawData();
    void LoadRawData(std::string bytes);

    /// Without `keepPixels`, the copy in memory is given up as soon as the device has it.
    void Apply(bool keepPixels = true);

    /// Keeps an RGBA32 texture block-compressed on the device, where that is possible.
    void Compress();

protected:
    explicit PixelTexture(bool isCube) : Texture(isCube), _faces(isCube ? 6 : 1) {}

    /// All pixels become zero, or `bytes` when there are any.
    void Reshape(int width, int height, TextureFormat format, bool hasMipmaps, std::string bytes = {});

    std::vector<Color> ReadBlock(int face, PixelRect block) const;
    void WriteBlock(int face, PixelRect block, std::span<const Color> colors);
    size_t Offset(int face, int x, int y) const;

private:
    void Refresh() override;
    void Upload(int face, int skipped, bool compressed) const;
    void RequireInside(PixelRect block) const;

    std::string _pixels;
    int _faces;
    int _skipped = 0;
    bool _isStale = true, _keepsPixels = true, _isCompressed = false;
};

class Texture2D final : public PixelTexture {
public:
    /// `bytes` are the raw data; without any, all pixels are zero.
    explicit Texture2D(int width = 1, int height = 1, TextureFormat format = TextureFormat::RGBA32,
                       bool hasMipmaps = false, std::string bytes = {});

    /// A shared texture of one pixel, which cannot be destroyed.
    static Texture2D& Solid(Color color);
    static Texture2D& White() { return Solid({1, 1, 1, 1}); }

    /// Loses the pixels.
    void Resize(int width, int height, TextureFormat format, bool hasMipmaps) {
        Reshape(width, height, format, hasMipmaps);
    }

    /// Takes the picture's size, and the format RGBA32 or, for one without alpha, RGB24.
    void LoadImage(const Image& image);
    Image ToImage() const;

    /// Reading outside the texture follows the wrap mode; writing there does nothing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);

    /// These throw for a block that does not lie inside, or a wrong number of colours.
    std::vector<Color> GetPixels(PixelRect block) const { return ReadBlock(0, block); }
    void SetPixels(PixelRect block, std::span<const Color> colors) { WriteBlock(0, block, colors); }
    PixelRect Area() const { return {0, 0, Width(), Height()}; }

    /// Copies what lies inside both `source` and this texture, with the corner of `area` landing on (x, y).
    void ReadPixels(RenderTexture& source, const Rect& area, int x = 0, int y = 0);

    /// Becomes the smallest RGBA32 atlas of the textures, and gives where each lies, from 0 to 1. Throws when
    /// they do not fit into `maxSize`.
    std::vector<Rect> Pack(const std::vector<Texture2D*>& textures, int padding, int maxSize);

    Object& Clone() const override;
};

/// Faces are in the order +x, -x, +y, -y, +z, -z. Unlike other textures', their rows run from the top down.
class Cubemap final : public PixelTexture {
public:
    explicit Cubemap(int size = 1, TextureFormat format = TextureFormat::RGBA32, bool hasMipmaps = false,
                     std::string bytes = {});

    static Cubemap& Solid(Color color);

    std::vector<Color> GetPixels(int face) const { return ReadBlock(face, {0, 0, Width(), Height()}); }
    void SetPixels(int face, std::span<const Color> colors) {
        WriteBlock(face, {0, 0, Width(), Height()}, colors);
    }

    Object& Clone() const override;
};

}  // namespace qel
