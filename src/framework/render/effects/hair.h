#pragma once

#include "engine/gfx/light.h"
#include "engine/gfx/renderer.h"
#include "engine/pipeline/camera_frame.h"
#include "engine/pipeline/render_pass.h"

namespace qel {

/// Marks a hair object, whose material slots with the four hair passes cast hair shadows: into small depth
/// maps from their light, which the `Face` renderers take as their face shadow map, and into a screen-sized
/// hair-shadow texture.
class HairRenderer final : public Component {
public:
    Ref<Light> ShadowLight;  ///< When unusable, the frame's main light is tried.
    std::vector<Ref<Renderer>> Face;
    std::vector<Ref<Renderer>> ShadowCasters;  ///< Also drawn into this hair's depth map.

    /// `ShadowLight` when it is on, directional or spot, casts shadows and sees the hair's layer.
    Light* ValidShadowLight() const;

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// One hair material slot to shadow in this camera's frame.
struct HairTarget {
    Ref<HairRenderer> script;
    Ref<Light> shadowLight;
    std::vector<Ref<Renderer>> shadowCasters;
    int lightIndex = -1;  ///< -2 the main light, an additional light's index, or -1.
    Ref<Renderer> renderer;
    Ref<Material> mat;
    int submeshIndex = -1, shadowCasterPass = -1, deepOpacityPass = -1, transparentShadowPass = -1,
        preDepthPass = -1;
    Matrix4x4 viewMatrix{1}, projMatrix{1};
    Vector3 lightDir{0, 0, 1};
    Vector4 shadowFrustumParams{0}, shadowBias{0};
    Matrix4x4 worldToShadow{1};
};

/// The enabled hair components, in the order they were enabled; one may be there more than once.
namespace HairRegister {

const std::vector<Ref<HairRenderer>>& Hairs();
void AddHair(HairRenderer& hair);
bool RemoveHair(HairRenderer& hair);

/// Up to four, in registration and slot order; empty when there are none.
std::vector<HairTarget> FindHairTargets(const CameraFrame& frame);

}  // namespace HairRegister

/// What the three hair passes share in one camera's frame.
struct HairRenderData {
    std::vector<HairTarget> hairTargets;
    RenderTexture* m_HairDepthTextures[4] = {};
    RenderTexture* m_DeepOpacityTextures[4] = {};
};

class HairDepthPass final : public RenderPass {
public:
    HairShadowType shadowType = HairShadowType::Shadowmap;
    int resolution = 512;
    bool supportSoftShadows = false;

    HairDepthPass() : RenderPass("Hair Depth", PassEvent::BeforeShadows) {}

    bool Setup(HairRenderData& data, const HairData& hair);
    void Configure(CameraFrame& frame) override;
    void Execute(CameraFrame& frame) override;

    /// Fits the light's view and projection around the bounds.
    static void CalcLightViewProjMatrix(const Light& light, const Bounds& bounds, int resolution, bool soft,
                                        Matrix4x4& view, Matrix4x4& proj, Vector3& lightDir,
                                        Vector4& shadowFrustumParams, Vector4& shadowBias);

    /// Takes the maps back from the faces given them last time but not in `kept`.
    void ForgetFaces(const std::vector<Ref<Renderer>>& kept);

private:
    HairRenderData* _data = nullptr;
    std::vector<Ref<Renderer>> _faces;  ///< Given a map last time: a face left out loses it.
};

class HairDeepOpacityPass final : public RenderPass {
public:
    int resolution = 512;

    HairDeepOpacityPass() : RenderPass("Hair DeepOpacity", PassEvent::BeforeShadows) {}

    /// Only for the deep-opacity method.
    bool Setup(HairRenderData& data, const HairData& hair);
    void Configure(CameraFrame& frame) override;
    void Execute(CameraFrame& frame) override;

private:
    HairRenderData* _data = nullptr;
};

/// Draws the hair's shadow as the camera sees it into "_HairShadowTexture", at a reduced size, and blurs it
/// with "Character/Hair/Gaussian Blur Flow" when the shader cache has it.
class HairShadowPass final : public RenderPass {
public:
    float blurSize = 1, blurResolutionScale = 0.5f;

    HairShadowPass() : RenderPass("Hair Shadow", PassEvent::AfterOpaques) {}

    bool Setup(HairRenderData& data, const HairData& hair);
    void Configure(CameraFrame& frame) override;
    void Execute(CameraFrame& frame) override;

    /// The textures go back to the pool, and the global must not keep pointing at one.
    void CleanUp(CameraFrame& frame) override;

    /// Draws `source` through the material into `destination`, over the reduced camera rectangle, with the
    /// source's depth and stencil as the target's; the camera's matrices are set again afterwards.
    void StencilBlit(CameraFrame& frame, RenderTexture& source, RenderTexture& destination,
                     Material& material, int pass);

private:
    HairRenderData* _data = nullptr;
    RenderTexture *m_HairShadowTexture = nullptr, *m_BlurredShadowTexture = nullptr;
    std::optional<OwnedMaterial> _blur;
};

/// The hair passes of one renderer, set up for each camera that is no preview.
class HairPasses {
public:
    void Enqueue(class PipelineRenderer& renderer, CameraFrame& frame);

private:
    HairRenderData _data;
    HairDepthPass _depth;
    HairDeepOpacityPass _deepOpacity;
    HairShadowPass _shadow;
};

}  // namespace qel
