/*
 * Gives render textures their storage and framebuffers on first use, and lends temporary ones from
 * a pool. A description only fixes the shape; Refresh, reached through Bind, builds the device
 * objects, and once they exist it just resolves. With multisampling, drawing goes to a
 * renderbuffer, and Resolve copies that into the texture that shaders and Read use. The pool finds
 * textures by equal description, and TrimPool destroys those that stay unused.
 */
#include "engine/gfx/render_texture.h"

#include "engine/base/failure.h"
#include "engine/gfx/graphics_device.h"

#include <GLES3/gl31.h>

#include <algorithm>

namespace qel {
namespace {

// Counted in calls of TrimPool: a free texture survives three of them and goes with the fourth.
constexpr int IdleFramesKept = 3;

struct Pooled {
    // Becomes empty when the texture is destroyed elsewhere, so the pool's users test it.
    Ref<RenderTexture> Texture;
    bool IsLent = false;
    int IdleFrames = 0;
};
std::vector<Pooled> pool;
int64_t texturesMade = 0;

/// Textures are made and resolved in the middle of setting up a draw.
class FramebufferScope {
public:
    FramebufferScope() { glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_bound); }
    // This sets the read binding as well, to the framebuffer that was bound for drawing.
    ~FramebufferScope() { glBindFramebuffer(GL_FRAMEBUFFER, _bound); }

private:
    GLint _bound = 0;
};

GLenum DepthStorage(int bits) {
    // Up to 16 bits there is no stencil; AttachDepth chooses its attachment point by the same
    // limit.
    return bits <= 16 ? GL_DEPTH_COMPONENT16 : bits <= 24 ? GL_DEPTH24_STENCIL8 : GL_DEPTH32F_STENCIL8;
}

}  // namespace

RenderTexture::RenderTexture(const TargetDescription& description) : _description{0, 0} {
    Wrap = TextureWrap::Clamp;
    SetDescription(description);
}

void RenderTexture::SetDescription(const TargetDescription& description) {
    // An equal description keeps the storage and its contents. Width 0 does not take this way out,
    // because a new texture starts with a description of that size.
    if (description == _description && description.Width > 0) return;
    if (description.Format == TextureFormat::Alpha8)
        throw Failure("a render texture cannot have the format Alpha8");
    SetShape(description.Width, description.Height, description.Format,
             description.Mipmaps && description.Format != TextureFormat::Depth);
    _description = description;
}

void RenderTexture::Release() {
    // The handles must be empty for the next Refresh, since AttachColor and Resolve tell from
    // `_multisampledColor` whether there is multisampling.
    _framebuffer = {};
    _resolveFramebuffer = {};
    _multisampledColor = {};
    _depth = {};
    Texture::Release();
}

void RenderTexture::Create() {
    if (!IsCreated()) Bind(ScratchUnit);
}

unsigned RenderTexture::Framebuffer() {
    Create();
    return _framebuffer;
}

GpuObject RenderTexture::MakeRenderbuffer(unsigned glStorage, int samples) const {
    GpuObject buffer(GpuObject::Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    // GL takes 0 as single-sampled, while 1 may already give multisampled storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, glStorage, Width(),
                                     Height());
    return buffer;
}

void RenderTexture::Refresh() {
    if (IsCreated()) return Resolve();
    const FramebufferScope scope;
    const FormatInfo& info = FormatInfo::Of(Format());
    const bool isDepth = Format() == TextureFormat::Depth;
    const int samples = isDepth ? 1 : std::clamp(_description.Samples, 1, GraphicsDevice::Get().MaxSamples);
    // A depth texture without any depth bits still counts 2 bytes, as DepthStorage then gives it
    // 16 bits.
    const int depthBytes = _description.DepthBits > 16 ? 4 : _description.DepthBits > 0 || isDepth ? 2 : 0;

    Allocate(isDepth ? DepthStorage(_description.DepthBits) : info.GlStorage, info.BytesPerPixel * 8);
    // At 100 by 100 with 4 samples, 4 bytes of depth and 4 of colour, this adds 10000 * 4 * 8 =
    // 320000 bytes.
    SetMemorySize(MemorySize() + int64_t{Width()} * Height() * samples *
                                     (depthBytes + (samples > 1 ? info.BytesPerPixel : 0)));
    if (samples > 1) {
        _resolveFramebuffer = GpuObject(GpuObject::Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
        // Must run before `_multisampledColor` is made: while that is empty AttachColor takes the
        // texture, afterwards the renderbuffer.
        AttachColor();
        _multisampledColor = MakeRenderbuffer(info.GlStorage, samples);
    }
    if (depthBytes > 0 && !isDepth) _depth = MakeRenderbuffer(DepthStorage(_description.DepthBits), samples);
    _framebuffer = GpuObject(GpuObject::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    AttachColor();
    AttachDepth();
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Drops everything made so far, so that no half-built texture is left behind the
        // exception.
        Release();
        throw Failure("this device cannot draw into the render texture '{}'", Name());
    }

    // Clearing obeys the write masks, and an earlier draw may have left some of them off.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Resolve returns at once while `_isResolved` is set, so the clear has to count as a drawing
    // to reach the texture.
    MarkDrawn();
    Resolve();
}

void RenderTexture::AttachColor() {
    if (_multisampledColor) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _multisampledColor);
    } else if (Format() != TextureFormat::Depth) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _storage, 0);
    }
}

void RenderTexture::AttachDepth() {
    const GLenum point = _description.DepthBits > 16 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    if (Format() == TextureFormat::Depth)
        glFramebufferTexture2D(GL_FRAMEBUFFER, point, GL_TEXTURE_2D, _storage, 0);
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, _depth);
}

void RenderTexture::Resolve() {
    // Sets the flag and returns its old value, so repeated binds without a new drawing cost
    // nothing.
    if (std::exchange(_isResolved, true)) return;
    if (_multisampledColor) {
        const FramebufferScope scope;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
        // OpenGL ES resolves samples only between identical rectangles.
        glBlitFramebuffer(0, 0, Width(), Height(), 0, 0, Width(), Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Comes after the blit, because the smaller levels are made from level 0. It acts on the
    // texture bound to the active unit, which must be this one.
    if (HasMipmaps() && AutoGenerateMips) glGenerateMipmap(GL_TEXTURE_2D);
}

void RenderTexture::GenerateMips() {
    if (!HasMipmaps()) throw Failure("the render texture '{}' has no mipmaps", Name());
    Bind(ScratchUnit);
    glGenerateMipmap(GL_TEXTURE_2D);
}

std::vector<Color> RenderTexture::Read(PixelRect area) {
    if (Format() == TextureFormat::Depth) throw Failure("the depth texture '{}' cannot be read back", Name());
    Bind(ScratchUnit);
    const FramebufferScope scope;
    // glReadPixels cannot read a multisampled framebuffer, so the resolved one is used, which the
    // Bind above has brought up to date.
    glBindFramebuffer(GL_FRAMEBUFFER, _multisampledColor ? _resolveFramebuffer : _framebuffer);
    std::vector<Color> colors(size_t(area.width) * area.height);
    if (FormatInfo::Of(Format()).IsFloat()) {
        glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_FLOAT, colors.data());
        return colors;
    }
    // Formats that are not float are read as bytes, the combination OpenGL ES guarantees for them,
    // and scaled: 255 becomes 1 and 51 becomes 0.2.
    std::vector<glm::u8vec4> bytes(colors.size());
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::ranges::transform(bytes, colors.begin(),
                           [](glm::u8vec4 pixel) { return ToColor(Vector4(pixel) / 255.f); });
    return colors;
}

RenderTexture& RenderTexture::GetTemporary(const TargetDescription& description) {
    auto found = std::ranges::find_if(pool, [&](const Pooled& entry) {
        return !entry.IsLent && entry.Texture && entry.Texture->Description() == description;
    });
    if (found == pool.end()) {
        found = pool.insert(found, {&qel::Create<RenderTexture>(description)});
        ++texturesMade;
    }
    found->IsLent = true;
    found->IdleFrames = 0;
    RenderTexture& texture = *found->Texture;
    // The last borrower may have changed these. The pixels are not cleared here.
    texture.Wrap = TextureWrap::Clamp;
    texture.Filter = FilterMode::Bilinear;
    texture.AutoGenerateMips = true;
    return texture;
}

bool RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (!texture) return false;
    for (Pooled& entry : pool) {
        // Tells whether the texture was lent, so returning it twice gives false the second time.
        // It stays in the pool for the next borrower.
        if (entry.Texture == texture) return std::exchange(entry.IsLent, false);
    }
    return false;
}

int64_t RenderTexture::PoolTexturesMade() {
    return texturesMade;
}

void RenderTexture::TrimPool() {
    for (Pooled& entry : pool) {
        if (!entry.IsLent && ++entry.IdleFrames > IdleFramesKept) DestroyNow(entry.Texture);
    }
    // A separate pass, because erasing inside the loop would invalidate it. Entries whose texture
    // was destroyed elsewhere go too.
    std::erase_if(pool, [](const Pooled& entry) { return !entry.Texture; });
}

}  // namespace qel
