#pragma once

#include "engine/gfx/scene_view.h"
#include "engine/pipeline/camera_data.h"
#include "engine/pipeline/lighting.h"
#include "engine/pipeline/pipeline_asset.h"
#include "engine/pipeline/volume.h"

namespace qel {

/// A part of a render texture to draw into.
struct DrawTarget {
    RenderTexture* Texture = nullptr;
    PixelRect Area;

    DrawTarget() = default;
    DrawTarget(RenderTexture* whole) : Texture(whole), Area(whole->Area()) {}
    DrawTarget(RenderTexture* texture, PixelRect area) : Texture(texture), Area(area) {}

    void Bind() const { Graphics::SetTarget(Texture, Area); }
};

/// All that a renderer and its passes know of the camera being drawn. The cameras of a stack follow each
/// other in one of these.
struct CameraFrame {
    PipelineAsset* Asset = nullptr;
    qel::Camera* Camera = nullptr;
    CameraPipelineData* Data = nullptr;  ///< May be null.
    bool IsOverlay = false, IsLastInStack = true;
    bool ClearsColor = false, ClearsDepth = false;
    Matrix4x4 View, Projection;

    /// Where the stack's picture ends up, and whether another camera drew there in this frame.
    DrawTarget Output;
    bool OutputWasDrawn = false;

    /// What the scene should be drawn into: with the render scale, the dynamic range and the samples.
    TargetDescription Description;
    float RenderScale = 1;

    /// What passes draw into, with its depth buffer. The renderer's Setup chooses it.
    DrawTarget ColorTarget;

    /// The stack's picture while it is not in the output yet, published as "_CameraColorTexture".
    TemporaryTexture StackColor;

    bool PostProcessing = false;
    AntialiasingMode Antialiasing = AntialiasingMode::None;
    qel::AntialiasingQuality AntialiasingQuality = AntialiasingQuality::High;
    bool RequiresDepthTexture = false, RequiresOpaqueTexture = false, requiresCustomDepthTexture = false;
    bool requiresTransparentTexture = false, requiresUITransparentTexture = false,
         requresTerrainInfoTexture = false;
    bool TAAOn = false;

    float ShadowDistance = 0;  ///< 0 when the camera draws no shadows.
    bool requiresScreenSpaceShadowResolve = false;
    HairData Hair;

    SceneView Scene;
    CameraLights Lights;
    VolumeStack Volumes;

    /// Fills all of the above but `ColorTarget` for the next camera of the stack.
    void Begin(qel::Camera& next);

    /// Makes `StackColor` when there is none; with `keepPicture` it starts as what the output shows.
    RenderTexture& RequireStackColor(const TargetDescription& wanted, bool keepPicture);

    /// A texture of the pool that is the global `name` until the stack ends or the name is taken again.
    RenderTexture& Temporary(ShaderId name, const TargetDescription& wanted);
    void EndStack();

    std::vector<Ref<qel::Camera>> Stack;

private:
    void ReadTarget();
    void ReadRequirements();

    std::vector<std::pair<ShaderId, TemporaryTexture>> _temporaries;
};

}  // namespace qel
