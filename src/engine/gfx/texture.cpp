/*
 * Keeps the shape, memory count and sampling state that all kinds of texture share. SetShape
 * records a size and gives up the old storage; Bind later has the derived class's Refresh bring
 * the contents up to date, then applies the sampling. Allocate makes the storage and books its
 * bytes in the global total.
 */
#include "engine/gfx/texture.h"

#include "engine/base/failure.h"
#include "engine/gfx/graphics_device.h"
#include "engine/gfx/settings.h"

#include <GLES3/gl31.h>

#include <GLES2/gl2ext.h>

#include <bit>

namespace qel {
namespace {

// Far above what a game needs, and below what makes a driver, or the system, give up on the process.
constexpr int64_t MaxMebibytes = 512;

int64_t totalMemorySize = 0;

// When forced, 2 becomes 8, and a device that can do only 4 lowers that to 4.
float AllowedAnisotropy(int wanted) {
    const AnisotropicFiltering mode = QualitySettings::Current().Anisotropy;
    if (wanted <= 0 || mode == AnisotropicFiltering::Off) return 1;
    if (mode == AnisotropicFiltering::Forced) wanted = std::max(wanted, 8);
    return std::min(static_cast<float>(wanted), GraphicsDevice::Get().MaxAnisotropy);
}

}  // namespace

// One level for each halving down to 1: a side of 300 gives 9 levels, 300, 150, 75, 37, 18, 9, 4,
// 2 and 1.
int Texture::MipCount() const {
    return _hasMipmaps ? std::bit_width(static_cast<unsigned>(std::max(_width, _height))) : 1;
}

int64_t Texture::TotalMemorySize() {
    return totalMemorySize;
}

// Adds only the difference to the total: going from 100 to 40 bytes takes off 60. Setting 0 twice
// is harmless.
void Texture::SetMemorySize(int64_t bytes) {
    totalMemorySize += bytes - std::exchange(_memorySize, bytes);
}

void Texture::SetShape(int width, int height, TextureFormat format, bool hasMipmaps) {
    if (width < 1 || height < 1 || width > MaxSize || height > MaxSize)
        throw Failure("a texture cannot be {} x {}: each side must be from 1 to {}", width, height, MaxSize);
    const int pixelBytes = format == TextureFormat::Depth ? 4 : FormatInfo::Of(format).BytesPerPixel;
    // Only the finest level counts. In RGBA32, 16384 x 8192 is exactly 512 MiB and passes. The
    // 64-bit product cannot overflow here.
    if (int64_t{width} * height * pixelBytes * (_isCube ? 6 : 1) > MaxMebibytes << 20) {
        throw Failure("a texture of {} x {} would take more than {} MiB in this format", width, height,
                      MaxMebibytes);
    }
    Release();
    _width = width;
    _height = height;
    _format = format;
    _hasMipmaps = hasMipmaps;
}

// A new texture object starts with the driver's default sampling, so what was applied to the old
// one must be forgotten.
void Texture::Release() {
    _storage = {};
    _applied.reset();
    SetMemorySize(0);
}

unsigned Texture::BindingPoint() const {
    return _isCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}

// Skipping 2 levels of 1024 x 256 stores 256 x 64 with 11 - 2 = 9 levels. `skipped` must stay
// below MipCount(), since storage needs at least one level.
void Texture::Allocate(unsigned glStorage, int bitsPerPixel, int skipped) {
    const int width = std::max(_width >> skipped, 1), height = std::max(_height >> skipped, 1);
    if (std::max(width, height) > GraphicsDevice::Get().MaxTextureSize)
        throw Failure("the texture '{}' of {} x {} is too large for this device", Name(), width, height);
    _storage = GpuObject(GpuObject::Texture);
    _applied.reset();
    glBindTexture(BindingPoint(), _storage);
    glTexStorage2D(BindingPoint(), MipCount() - skipped, glStorage, width, height);
    // The single channel is stored as red. Shaders read it as alpha, with white as the colour.
    if (_format == TextureFormat::Alpha8) {
        for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B})
            glTexParameteri(BindingPoint(), channel, GL_ONE);
        glTexParameteri(BindingPoint(), GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    // The smaller levels add 1/4 + 1/16 + ..., about a third of the finest one.
    const int64_t bytes = int64_t{width} * height * bitsPerPixel / 8 * (_isCube ? 6 : 1);
    SetMemorySize(_hasMipmaps ? bytes * 4 / 3 : bytes);
}

// Refresh may replace the storage, so sampling is applied and the name is returned only after it.
unsigned Texture::Bind(int unit) {
    GraphicsDevice::Get();
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(BindingPoint(), _storage);
    Refresh();
    ApplySampling();
    return _storage;
}

void Texture::ApplySampling() {
    const GraphicsDevice& device = GraphicsDevice::Get();
    const bool filters = _format != TextureFormat::Depth &&
                         (device.FiltersFloats || FormatInfo::Of(_format).Encoding != FormatInfo::Floats);
    const Sampling wanted{Wrap, filters ? Filter : FilterMode::Point,
                          _hasMipmaps ? AllowedAnisotropy(Anisotropy) : 1};
    // Quality settings are part of the comparison, so a change to them takes effect at the next
    // Bind.
    if (std::exchange(_applied, wanted) == wanted) return;

    // Both tables follow the order of their enumerations.
    constexpr GLint Wraps[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT};
    constexpr GLint MipFilters[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                    GL_LINEAR_MIPMAP_LINEAR};
    const GLenum point = BindingPoint();
    const GLint filter = wanted.Filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(point, GL_TEXTURE_WRAP_S, Wraps[static_cast<int>(Wrap)]);
    glTexParameteri(point, GL_TEXTURE_WRAP_T, Wraps[static_cast<int>(Wrap)]);
    glTexParameteri(point, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(point, GL_TEXTURE_MIN_FILTER,
                    _hasMipmaps ? MipFilters[static_cast<int>(wanted.Filter)] : filter);
    if (device.MaxAnisotropy > 1) glTexParameterf(point, GL_TEXTURE_MAX_ANISOTROPY_EXT, wanted.Anisotropy);
}

}  // namespace qel
