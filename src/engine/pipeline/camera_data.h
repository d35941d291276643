#pragma once

#include "engine/gfx/camera.h"

namespace qel {

enum class CameraOverride { Off, On, UsePipelineSettings };
enum class AntialiasingMode { None, FastApproximate, SubpixelMorphological };
enum class AntialiasingQuality { Low, Medium, High };

/// What the pipeline lets the camera beside it choose for itself.
class CameraPipelineData final : public Component {
public:
    int RendererIndex = -1;  ///< Into the asset's renderer data; -1 is its default.

    /// An overlay camera is drawn only as part of a stack, over its base camera's picture.
    bool IsOverlay = false;
    bool OverlayClearsDepth = true;
    std::vector<Ref<Camera>> Stack;

    bool RenderShadows = true;
    bool PostProcessing = false;
    int32_t VolumeMask = -1;  ///< The layers whose volumes count.
    AntialiasingMode Antialiasing = AntialiasingMode::None;
    AntialiasingQuality Quality = AntialiasingQuality::High;

    CameraOverride DepthTextureOption = CameraOverride::UsePipelineSettings;
    CameraOverride OpaqueTextureOption = CameraOverride::UsePipelineSettings;

    /// One override for the transparent, the UI-transparent and the terrain-information texture; content
    /// relies on their going together.
    CameraOverride m_RequiresTransparentTextureOption = CameraOverride::UsePipelineSettings;

    static bool Resolve(CameraOverride option, bool pipelineSetting) {
        return option == CameraOverride::UsePipelineSettings ? pipelineSetting : option == CameraOverride::On;
    }

    /// Adds one when the camera has none.
    static CameraPipelineData& Of(const Camera& camera) {
        auto* data = camera.GetSceneObject().GetComponent<CameraPipelineData>();
        return data ? *data : camera.GetSceneObject().AddComponent<CameraPipelineData>();
    }
};

/// For an enabled component beside a camera that changes the camera's finished picture.
class ImageFilter {
public:
    /// Writes the filtered picture over whatever `destination` holds.
    virtual void FilterImage(RenderTexture& source, RenderTexture& destination) = 0;

    /// The camera's call: `destination` shows the picture of `source` already, so a filter that changes only
    /// some pixels may leave the rest.
    virtual void FilterImageOver(RenderTexture& source, RenderTexture& destination) {
        FilterImage(source, destination);
    }

protected:
    ~ImageFilter() = default;
};

}  // namespace qel
