#pragma once

#include "engine/gfx/renderer.h"
#include "engine/pipeline/passes.h"
#include "engine/pipeline/post_process.h"

namespace qel {

/// The sub-pixel jitter of temporal anti-aliasing, which repeats every 8 frames of the pipeline.
namespace TemporalJitter {

/// The phase, 0 to 7; the pipeline advances it once a frame, before any camera.
inline int taaFrameIndex = 0;
void Advance();

/// The offset of the current phase, in pixels, each from -0.5 to 0.5.
Vector2 Offset();

/// `origProj` moved by the current offset, for a picture of that size.
Matrix4x4 GetJitteredProjectionMatrix(const Matrix4x4& origProj, float actualWidth, float actualHeight);

/// Publishes qel_MatrixVjitteredP, qel_MatrixInvVjitteredP and qel_MatrixPrevVjitteredP.
void SetJitteredProjectionMatrix(const Matrix4x4& viewMatrix, const Matrix4x4& lastViewMatrix,
                                 const Matrix4x4& jitteredProjectionMatrix,
                                 const Matrix4x4& prevJitteredProjectionMatrix);

}  // namespace TemporalJitter

/// Blends each frame with a history of the frames before, for the cameras with temporal anti-aliasing. The
/// history is one for all cameras of a renderer, and is seeded from the picture whenever it is made.
class TemporalAntialiasing final : public PostEffect {
public:
    static const VolumeParameter SharpenStrength, HistorySharpening, AntiFlicker, BaseBlendFactor,
        BlurrinessReduce;

    TemporalAntialiasing(Shader* taa, Shader* blit) : _material(taa), _blit(blit) {}
    ~TemporalAntialiasing() override { DestroyNow(history); }

    bool taa_firstframe = true;
    Ref<RenderTexture> history;

    bool Setup(CameraFrame& frame) override;
    void Apply(CameraFrame& frame, RenderTexture& source, const DrawTarget& destination) override;

private:
    void Seed(RenderTexture& source);
    /// Draws the resolve's two passes into `destination`, with the camera's depth bound where it can be.
    void Resolve(CameraFrame& frame, const RenderTexture& source, const DrawTarget& destination);
    bool ResolveReadsDepth() const;

    OwnedMaterial _material, _blit;
};

/// Bends the picture by what the registered renderers draw into a distortion texture. It acts while a volume
/// has `on` and a renderer is registered.
class Distortion final : public PostEffect {
public:
    static const VolumeParameter on;

    /// For the whole type, not per volume.
    static void AddRenderer(Renderer& renderer);
    static void DeleteRenderer(Renderer& renderer);
    static const std::vector<Ref<Renderer>>& Renderers();

    Distortion(Shader* information, Shader* merge) : _information(information), _merge(merge) {}

    bool Setup(CameraFrame& frame) override;
    void Apply(CameraFrame& frame, RenderTexture& source, const DrawTarget& destination) override;

private:
    OwnedMaterial _information, _merge;
};

/// A two-pass blur out from a point of the screen, while its intensity is above 0.
class RadialBlur final : public PostEffect {
public:
    static const VolumeParameter downSample, intensity, center, sampleDistance;

    explicit RadialBlur(Shader* shader) : _material(shader) {}

    bool Setup(CameraFrame& frame) override;
    void Apply(CameraFrame& frame, RenderTexture& source, const DrawTarget& destination) override;

private:
    OwnedMaterial _material;
};

/// Draws the "MotionVector" passes of the objects on one layer into "_MotionVectorRT", for cameras with
/// temporal anti-aliasing.
class MotionVectorPass final : public RenderPass {
public:
    MotionVectorPass(const StencilState& stencil);

    void Configure(CameraFrame& frame) override;
    void Execute(CameraFrame& frame) override;

private:
    using Placed = std::vector<std::pair<Ref<Renderer>, Matrix4x4>>;

    DrawFilter _filter;
    RenderTexture* _target = nullptr;
    int32_t _frame = -1;
    Placed _previous, _current;  ///< Where each object drawn stood in the frame before, and in this one.
};

/// Scene objects whose renderers are drawn only into the distortion texture while it is enabled.
class DistortionRender final : public Component {
public:
    std::vector<Ref<Renderer>> myRenderers;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qel
