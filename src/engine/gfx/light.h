#pragma once

#include "engine/gfx/command_buffer.h"
#include "engine/gfx/texture.h"
#include "engine/world/scene_object.h"

namespace qel {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };
enum class LightBakeType { Realtime, Mixed, Baked };
enum class MixedLightingMode { IndirectOnly, Shadowmask, Subtractive };
enum class LightEvent { BeforeShadowMap, AfterShadowMap };

/// Which lights an object keeps when more reach it than the pipeline allows.
enum class LightRenderMode { Auto, Important, NotImportant };

/// Shines along its transform's z axis.
class Light final : public Component {
public:
    LightType Type = LightType::Point;
    Color Tint{1, 1, 1, 1};
    float Intensity = 1;
    float Range = 10;
    float SpotAngle = 30, InnerSpotAngle = 20;  ///< Of the whole cone.
    int32_t CullingMask = -1;
    uint32_t RenderingLayerMask = 1;
    LightRenderMode RenderMode = LightRenderMode::Auto;

    LightShadows Shadows = LightShadows::None;
    float ShadowStrength = 1;
    int ShadowResolution = 0;  ///< Above 0, the most texels that it takes of the pipeline's map.
    float ShadowBias = 1, ShadowNormalBias = 1;  ///< In texels of the map.

    /// A picture that a spot or a directional light shines through; the latter repeats it every CookieSize
    /// units.
    Ref<Texture> Cookie;
    float CookieSize = 10;

    /// A light that was baked as Baked lives in the lightmaps only.
    bool IsBaked = false;
    LightBakeType BakeType = LightBakeType::Realtime;

    /// How a Mixed light was baked. With Shadowmask, the channel of the lightmaps' shadow masks that holds
    /// where it is hidden darkens it on lightmapped surfaces; -1 is none.
    MixedLightingMode MixedMode = MixedLightingMode::IndirectOnly;
    int32_t OcclusionMaskChannel = -1;
    int32_t ProbeOcclusionLightIndex = -1;

    /// The active and enabled ones, in the order in which they were enabled.
    static const std::vector<Light*>& All();

    void AddCommandBuffer(LightEvent event, std::shared_ptr<CommandBuffer> commands);
    void RemoveCommandBuffer(LightEvent event, const CommandBuffer* commands);
    void RemoveAllCommandBuffers() { _commandBuffers.clear(); }
    int CommandBufferCount() const { return static_cast<int>(_commandBuffers.size()); }

    /// For the pipeline, with the light's shadow map as the target.
    void ExecuteCommandBuffers(LightEvent event) const;

private:
    void OnEnable() override;
    void OnDisable() override;

    std::vector<std::pair<LightEvent, std::shared_ptr<CommandBuffer>>> _commandBuffers;
};

}  // namespace qel
