#pragma once

#include "engine/gfx/geometry.h"
#include "engine/gfx/texture.h"

namespace qel {

struct TargetDescription {
    int Width = 256, Height = 256;
    TextureFormat Format = TextureFormat::RGBA32;
    int DepthBits = 0;  ///< 0, 16, 24 or 32. From 24 on there is a stencil buffer too.
    int Samples = 1;    ///< The device may allow fewer.
    bool Mipmaps = false;

    bool operator==(const TargetDescription&) const = default;

    /// For a picture of the same format that is only copied through: no depth, one sample.
    TargetDescription Flat(int divisor = 1) const {
        return {std::max(Width / divisor, 1), std::max(Height / divisor, 1), Format};
    }
};

/// A texture that is drawn into, or written by compute shaders. It starts transparent black. Its samples are
/// resolved when it is next read.
class RenderTexture final : public Texture {
public:
    bool AutoGenerateMips = true;

    explicit RenderTexture(const TargetDescription& description = {});

    const TargetDescription& Description() const { return _description; }

    /// A change loses the picture.
    void SetDescription(const TargetDescription& description);

    /// Takes its memory now instead of on first use. Throws when the device cannot draw into it.
    void Create();
    bool IsCreated() const { return _framebuffer != 0; }
    void Release() override;
    void GenerateMips();

    /// `area` must lie inside. Waits for the device.
    std::vector<Color> Read(PixelRect area);
    PixelRect Area() const { return {0, 0, Width(), Height()}; }

    /// Lends a texture of the pool: clamped, bilinear, and holding whatever was last drawn into it.
    static RenderTexture& GetTemporary(const TargetDescription& description);

    /// False for null, and for what is not on loan.
    static bool ReleaseTemporary(RenderTexture* texture);

    /// Once a frame: destroys the pool's textures that have lain unused for some frames.
    static void TrimPool();

    /// How many textures the pool has made since the program started, for tests and benchmarks.
    static int64_t PoolTexturesMade();

    /// The driver's side, for graphics.cpp.
    unsigned Framebuffer();
    void AttachColor();
    void AttachDepth();
    void MarkDrawn() { _isResolved = false; }

private:
    void Refresh() override;
    void Resolve();
    GpuObject MakeRenderbuffer(unsigned glStorage, int samples) const;

    TargetDescription _description;
    GpuObject _framebuffer, _resolveFramebuffer, _multisampledColor, _depth;
    bool _isResolved = true;
};

/// A texture of the pool, for as long as this lives.
class TemporaryTexture {
public:
    TemporaryTexture() = default;
    explicit TemporaryTexture(const TargetDescription& description)
        : _texture(&RenderTexture::GetTemporary(description)) {}
    TemporaryTexture(TemporaryTexture&& other) noexcept : _texture(std::exchange(other._texture, nullptr)) {}
    TemporaryTexture& operator=(TemporaryTexture other) noexcept {
        std::swap(_texture, other._texture);
        return *this;
    }
    ~TemporaryTexture() { RenderTexture::ReleaseTemporary(_texture); }

    RenderTexture* Get() const { return _texture; }
    operator RenderTexture*() const { return _texture; }
    RenderTexture* operator->() const { return _texture; }

private:
    Ref<RenderTexture> _texture;
};

}  // namespace qel
