#pragma once

#include "engine/pipeline/camera_frame.h"
#include "engine/pipeline/render_pass.h"

namespace qel {

namespace ShadowKeywords {
inline const ShaderId Main = "_MAIN_LIGHT_SHADOWS", Additional = "_ADDITIONAL_LIGHT_SHADOWS",
                      ScreenSpace = "_SCREEN_SPACE_SHADOWS";
}

/// From the world to a shadow map's texture coordinates and depth.
Matrix4x4 ShadowTransform(const Matrix4x4& projection, const Matrix4x4& view);

/// The globals of a ShadowCaster pass; see glsl/shadow_caster.glsl.
void SetShadowBias(Vector4 lightDirection, Vector2 bias);

/// A spot light's whole angle, within what a projection can show.
inline float ConeAngle(const Light& light) {
    return std::clamp(light.SpotAngle, 1.f, 170.f);
}

/// Draws the main light's cascades into one map. Each is fitted to a sphere and moves in whole texels, so
/// that shadows do not shimmer when the camera moves or turns.
class MainLightShadowPass final : public RenderPass {
public:
    MainLightShadowPass() : RenderPass("Main Light Shadows", PassEvent::BeforeShadows) {}

    /// Whether there are shadows to draw.
    bool Setup(CameraFrame& frame);
    void Execute(CameraFrame& frame) override;

private:
    DrawFilter _filter{.PassTags = {"ShadowCaster"}};
    float _nearestCaster = 0;  ///< Along the light's direction.
};

/// Draws the shadows of spot lights, and six for each point light, into one map while there is room.
class AdditionalLightsShadowPass final : public RenderPass {
public:
    AdditionalLightsShadowPass() : RenderPass("Additional Light Shadows", PassEvent::BeforeShadows) {}

    bool Setup(CameraFrame& frame);
    void Execute(CameraFrame& frame) override;

private:
    static constexpr int MaxSlices = 16;

    DrawFilter _filter{.PassTags = {"ShadowCaster"}};
    std::array<Vector4, CameraLights::MaxAdditional> _shadows;
    int _sliceCount = 0;
};

}  // namespace qel
