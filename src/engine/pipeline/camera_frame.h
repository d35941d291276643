#pragma once

#include "engine/gfx/scene_view.h"
#include "engine/pipeline/camera_data.h"
#include "engine/pipeline/lighting.h"
#include "engine/pipeline/pipeline_asset.h"
#include "engine/pipeline/volume.h"

namespace qel {

/// A part of a render texture to draw into.
struct DrawTarget {
    RenderTexture* texture = nullptr;
    PixelRect area;

    DrawTarget() = default;
    DrawTarget(RenderTexture* whole) : texture(whole), area(whole->Area()) {}
    DrawTarget(RenderTexture* texture, PixelRect area) : texture(texture), area(area) {}

    void Bind() const { Graphics::SetTarget(texture, area); }
};

/// All that a renderer and its passes know of the camera being drawn. The cameras of a stack follow each
/// other in one of these.
struct CameraFrame {
    PipelineAsset* asset = nullptr;
    Camera* camera = nullptr;
    CameraPipelineData* data = nullptr;  ///< May be null.
    bool isOverlay = false, isLastInStack = true;
    bool clearsColor = false, clearsDepth = false;
    Matrix4x4 view, projection;

    /// Where the stack's picture ends up, and whether another camera drew there in this frame.
    DrawTarget output;
    bool outputWasDrawn = false;

    /// What the scene should be drawn into: with the render scale, the dynamic range and the samples.
    TargetDescription description;
    float renderScale = 1;

    /// What passes draw into, with its depth buffer. The renderer's Setup chooses it.
    DrawTarget color;

    /// The stack's picture while it is not in the output yet, published as "_CameraColorTexture".
    TemporaryTexture stackColor;

    bool postProcessing = false;
    AntialiasingMode antialiasing = AntialiasingMode::None;
    AntialiasingQuality antialiasingQuality = AntialiasingQuality::High;
    bool requiresDepthTexture = false, requiresOpaqueTexture = false, requiresCustomDepthTexture = false;
    bool requiresTransparentTexture = false, requiresUITransparentTexture = false,
         requresTerrainInfoTexture = false;
    bool TAAOn = false;

    float shadowDistance = 0;  ///< 0 when the camera draws no shadows.
    bool requiresScreenSpaceShadowResolve = false;
    HairData hairData;

    SceneView scene;
    CameraLights lights;
    VolumeStack volumes;

    /// Fills all of the above but `color` for the next camera of the stack.
    void Begin(Camera& next);

    /// Makes `stackColor` when there is none; with `keepPicture` it starts as what the output shows.
    RenderTexture& RequireStackColor(const TargetDescription& wanted, bool keepPicture);

    /// A texture of the pool that is the global `name` until the stack ends or the name is taken again.
    RenderTexture& Temporary(ShaderId name, const TargetDescription& wanted);
    void EndStack();

    std::vector<Ref<Camera>> stack;

private:
    void ReadTarget();
    void ReadRequirements();

    std::vector<std::pair<ShaderId, TemporaryTexture>> _temporaries;
};

}  // namespace qel
