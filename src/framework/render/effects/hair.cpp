/*
 * Gathers up to four hair material slots for a camera, renders each from its light into a depth
 * map and, for the deep-opacity method, an opacity map, then draws the hair's shadow from the
 * camera into a reduced texture and blurs it. `HairPasses::Enqueue` refills the shared
 * `HairRenderData` and sets up the passes, which hold a pointer to it. The depth pass works out
 * the light matrices that the later passes read, so it has to run first. Target `i` uses map `i`
 * throughout.
 */
#include "framework/render/effects/hair.h"

#include "engine/gfx/graphics_device.h"
#include "engine/pipeline/pipeline_renderer.h"
#include "engine/pipeline/shadows.h"
#include "framework/resources/shader_cache.h"

namespace qel {
namespace {

const ShaderId SoftKeyword = "_HAIRSHADOW_SOFT", ShadowmapKeyword = "_HAIRSHADOW_SHADOWMAP",
               ExpFalloffKeyword = "_HAIRSHADOW_EXPFALLOFF", DeepOpacityKeyword = "_HAIRSHADOW_DEEPOPACITY",
               TexelSizeId = "Hair_TexelSize", LightDirectionId = "_LightDirection",
               ShadowBiasId = "_ShadowBias", WorldToShadowId = "Hair_WorldToShadow",
               FrustumParamsId = "Hair_ShadowFrustumParams", DepthTextureId = "_HairDepthTexture",
               DepthTextureCmpId = "_HairDepthTextureCMP", DeepOpacityId = "_DeepOpacityTexture",
               ShadowTextureId = "_HairShadowTexture", LightIndexId = "_ShadowLightIndex",
               FaceShadowmapId = "_FaceShadowmap", MainTexId = "_MainTex", BlurSizeId = "_BlurSize";

// Equals the length of the texture arrays in `HairRenderData`, which the passes index by target
// number without a further check.
constexpr size_t MaxTargets = 4;

std::vector<Ref<HairRenderer>>& Registered() {
    static std::vector<Ref<HairRenderer>> hairs;
    return hairs;
}

bool Sees(const Light& light, const SceneObject& object) {
    // The shift binds tighter than `&`, so this tests the layer's own bit: layer 5 with mask 0x20
    // gives 1.
    return light.Shadows != LightShadows::None && (light.CullingMask >> object.Layer() & 1);
}

std::string Numbered(const char* name, size_t index) {
    return name + std::to_string(index);
}

/// Draws each material slot of the renderer that has the pass.
void DrawCaster(Renderer& renderer) {
    for (size_t slot = 0; slot < renderer.SharedMaterials.size(); ++slot) {
        const Material* material = renderer.SharedMaterials[slot];
        const int pass = material ? material->FindPass("ShadowCaster") : -1;
        if (pass >= 0) renderer.DrawNow(*material, int(slot), pass);
    }
}

}  // namespace

Light* HairRenderer::ValidShadowLight() const {
    Light* light = ShadowLight;
    if (!light || !light->IsActiveAndEnabled()) return nullptr;
    if (light->Type != LightType::Directional && light->Type != LightType::Spot) return nullptr;
    return Sees(*light, GetSceneObject()) ? light : nullptr;
}

void HairRenderer::OnEnable() {
    HairRegister::AddHair(*this);
}

void HairRenderer::OnDisable() {
    HairRegister::RemoveHair(*this);
}

const std::vector<Ref<HairRenderer>>& HairRegister::Hairs() {
    return Registered();
}

// Does not look for an earlier entry, so a hair added twice is listed twice.
void HairRegister::AddHair(HairRenderer& hair) {
    Registered().emplace_back(&hair);
}

bool HairRegister::RemoveHair(HairRenderer& hair) {
    // Erases the first match only; a hair added twice needs two removals.
    const auto found = std::find(Registered().begin(), Registered().end(), &hair);
    if (found == Registered().end()) return false;
    Registered().erase(found);
    return true;
}

std::vector<HairTarget> HairRegister::FindHairTargets(const CameraFrame& frame) {
    std::vector<HairTarget> targets;
    Light* main = frame.Lights.Main;
    // Walks a copy, so a change to the register during the loop cannot invalidate the iteration.
    const std::vector<Ref<HairRenderer>> hairs = Registered();
    for (HairRenderer* hair : hairs) {
        if (!hair || !hair->IsActiveAndEnabled()) continue;
        Light* light = hair->ValidShadowLight();
        // The fallback is tested for shadows and layer only, not for its type or whether it is
        // enabled.
        if (!light && main && Sees(*main, hair->GetSceneObject())) light = main;
        if (!light) continue;
        for (Renderer* renderer : hair->GetSceneObject().GetComponents<Renderer>()) {
            if (!renderer->IsEnabled()) continue;
            for (size_t slot = 0; slot < renderer->SharedMaterials.size(); ++slot) {
                Material* material = renderer->SharedMaterials[slot];
                if (!material) continue;
                // Fills the first three fields by position: `script`, `shadowLight`,
                // `shadowCasters`. Reordering the struct's fields would break this.
                HairTarget target{hair, light, hair->ShadowCasters};
                target.renderer = renderer;
                target.mat = material;
                target.submeshIndex = int(slot);
                target.shadowCasterPass = material->FindPass("ShadowCaster");
                target.deepOpacityPass = material->FindPass("DeepOpacityPass");
                target.transparentShadowPass = material->FindPass("ShadowPassTransparent");
                target.preDepthPass = material->FindPass("HairShadingMarschnerPreDepth");
                const bool hasAll = target.shadowCasterPass >= 0 && target.deepOpacityPass >= 0 &&
                                    target.transparentShadowPass >= 0 && target.preDepthPass >= 0;
                // A slot lacking one of the four passes is skipped, even if the chosen shadow
                // method would not draw that pass. Each accepted slot takes one of the four
                // places, so a hair with three slots leaves one for the hairs after it, and later
                // slots are dropped silently.
                if (hasAll && targets.size() < MaxTargets) targets.push_back(std::move(target));
            }
        }
    }
    return targets;
}

void HairDepthPass::CalcLightViewProjMatrix(const Light& light, const Bounds& bounds, int resolution,
                                            bool soft, Matrix4x4& view, Matrix4x4& proj, Vector3& lightDir,
                                            Vector4& shadowFrustumParams, Vector4& shadowBias) {
    const bool directional = light.Type == LightType::Directional;
    const Vector3 lightPosition = light.GetTransform().Position();
    // A spot light is aimed at the centre of the bounds, not along its own forward axis, so the
    // whole map is spent on the hair.
    const Vector3 d = directional ? glm::normalize(light.GetTransform().Forward())
                                  : glm::normalize(bounds.center - lightPosition);
    // The cross product with the world's up axis shrinks to nothing for a nearly vertical light,
    // so the X axis stands in. With `d` = (0, -1, 0), `right` is (1, 0, 0) and `up` becomes (0, 0,
    // 1).
    const Vector3 right =
        std::abs(d.y) < 0.999f ? glm::normalize(glm::cross(-d, Vector3(0, 1, 0))) : Vector3(1, 0, 0);
    const Vector3 up = glm::normalize(glm::cross(right, -d));
    const Vector3 origin = directional ? bounds.center : lightPosition;
    Matrix4x4 basis(1);
    // The view looks down its negative Z axis, hence -d as the third column. The basis maps light
    // space to world space, and its inverse is the view matrix.
    basis[0] = Vector4(right, 0), basis[1] = Vector4(up, 0), basis[2] = Vector4(-d, 0);
    basis[3] = Vector4(origin, 1);
    view = glm::inverse(basis);
    // The bounds' half size as the light sees it, wherever the hair stands.
    float r = -1;
    // Bits 0, 1 and 2 of `corner` choose the signs of x, y and z: corner 5 is (+, -, +). Opposite
    // corners are both visited, so the largest dot product is the half size without taking
    // absolute values.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const Vector3 offset = sign * bounds.extents;
        r = std::max({r, glm::dot(offset, right), glm::dot(offset, up)});
    }
    // Leaves a five percent margin around the bounds. Extents (0.2, 0.3, 0.1) under a light
    // pointing straight down give r = 0.2, then 0.21.
    r *= 1.05f;
    // `texel` is the world width of one map texel: 0.42 / 512, about 0.0008, for r = 0.21. The
    // bias grows with it, and is 2.5 texels for soft shadows.
    const float texel = 2 * r / float(resolution), b = soft ? texel * 2.5f : texel;
    shadowBias = {-b, -b, 0, 0};
    lightDir = d;
    if (directional) {
        // The view's origin is the bounds' centre here, so the depth range reaches `r` to both
        // sides of it and is 2r long.
        proj = OrthographicMatrix(-r, r, -r, r, -r, r);
        shadowFrustumParams = {1, 2 * r, 0, 0};
    } else {
        // The full angle 2·atan(r / distance) makes the view 2r wide at the centre's distance.
        // With distance 3 and r = 0.21 that is about 8 degrees, with near 2.79 and far 3.21. The
        // floor of 0.1 keeps the near plane in front of the light when it stands close to or
        // inside the bounds.
        const float distance = glm::length(bounds.center - lightPosition);
        const float near = std::max(distance - r, 0.1f), far = distance + r;
        proj = PerspectiveMatrix(glm::degrees(2 * std::atan(r / distance)), 1, near, far);
        // The leading 0 marks a perspective map, whose near and far follow in z and w; the
        // directional case has 1 and its depth length in x and y.
        shadowFrustumParams = {0, 0, near, far};
    }
}

bool HairDepthPass::Setup(HairRenderData& data, const HairData& hair) {
    _data = &data;
    shadowType = hair.shadowType;
    // At least 1, because the texel size below divides by it and the maps are created with it.
    resolution = std::max(hair.resolution, 1);
    supportSoftShadows = hair.supportSoftShadows;
    KeywordSet& keywords = Shader::GlobalKeywords();
    keywords.Set(SoftKeyword, supportSoftShadows);
    Shader::Globals().SetFloat(TexelSizeId, 1.f / float(resolution));
    // At most one of the three method keywords is on afterwards. They are set even when there are
    // no targets, so the global state follows the current settings.
    keywords.Set(ShadowmapKeyword, shadowType == HairShadowType::Shadowmap);
    keywords.Set(ExpFalloffKeyword, shadowType == HairShadowType::ExpFalloff);
    keywords.Set(DeepOpacityKeyword, shadowType == HairShadowType::DeepOpacity);
    return !data.hairTargets.empty();
}

void HairDepthPass::Configure(CameraFrame& frame) {
    // Requests all four maps, however many targets there are.
    for (size_t i = 0; i < MaxTargets; ++i) {
        _data->m_HairDepthTextures[i] = &frame.Temporary(Numbered("_HairDepthTexture", i),
                                                         {resolution, resolution, TextureFormat::Depth, 16});
    }
}

void HairDepthPass::Execute(CameraFrame& frame) {
    std::vector<HairTarget>& targets = _data->hairTargets;
    // Works out every target's light data before anything is drawn. The results are stored in the
    // shared targets, where the deep-opacity and shadow passes read them again.
    for (HairTarget& target : targets) {
        if (!target.renderer || !target.shadowLight) continue;
        CalcLightViewProjMatrix(*target.shadowLight, target.renderer->WorldBounds(), resolution,
                                supportSoftShadows, target.viewMatrix, target.projMatrix, target.lightDir,
                                target.shadowFrustumParams, target.shadowBias);
        target.worldToShadow = ShadowTransform(target.projMatrix, target.viewMatrix);
        const auto& additional = frame.Lights.Additional;
        // Searches from the back, so a light listed twice yields its last position. For a match at
        // index 2 of three lights, `rend() - last` is 3 and the result is 2.
        const auto last = std::find(additional.rbegin(), additional.rend(), target.shadowLight.Get());
        target.lightIndex = frame.Lights.Main && frame.Lights.Main == target.shadowLight ? -2
                            : last != additional.rend() ? int(additional.rend() - last - 1)
                                                        : -1;
        target.renderer->Block.SetFloat(LightIndexId, float(target.lightIndex));
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        HairTarget& target = targets[i];
        if (!target.renderer) continue;
        // Negated, so the shader gets the direction towards the light, while `lightDir` points
        // away from it.
        Shader::Globals().SetVector(LightDirectionId, {-target.lightDir, 0});
        Shader::Globals().SetVector(ShadowBiasId, target.shadowBias);
        Graphics::SetTarget(_data->m_HairDepthTextures[i]);
        Graphics::Clear(Color{1, 1, 1, 1}, true);
        Graphics::SetViewProjection(target.viewMatrix, target.projMatrix);
        // The hair slot and its extra casters go into the same map, with no clear between them.
        target.renderer->DrawNow(*target.mat, target.submeshIndex, target.shadowCasterPass);
        for (Renderer* caster : target.shadowCasters) {
            if (caster && caster->IsActiveAndEnabled() && caster->ShadowCasting != ShadowCastingMode::Off)
                DrawCaster(*caster);
        }
    }
    // Each hair gives its faces its own map; a hair without faces leaves the others theirs.
    std::vector<Ref<Renderer>> given;
    for (size_t i = 0; i < targets.size(); ++i) {
        const HairTarget& target = targets[i];
        if (!target.script) continue;
        for (Renderer* face : target.script->Face) {
            if (!face) continue;
            // A face shared by several targets keeps the values of the last one, because each
            // target overwrites the block. A hair with two slots therefore gives its faces the
            // second slot's map.
            face->Block.SetFloat(LightIndexId, float(target.lightIndex));
            face->Block.SetMatrix(WorldToShadowId, target.worldToShadow);
            face->Block.SetTexture(FaceShadowmapId, _data->m_HairDepthTextures[i]);
            given.emplace_back(face);
        }
    }
    ForgetFaces(given);
}

void HairDepthPass::ForgetFaces(const std::vector<Ref<Renderer>>& kept) {
    // The maps are lent for one frame; a face that no hair shades any more must not read one.
    for (Renderer* face : _faces) {
        if (!face || std::find(kept.begin(), kept.end(), face) != kept.end()) continue;
        // Removes only the three values that `Execute` sets; the rest of the face's block stays.
        for (const ShaderId id : {LightIndexId, WorldToShadowId, FaceShadowmapId}) face->Block.Remove(id);
    }
    _faces = kept;
}

bool HairDeepOpacityPass::Setup(HairRenderData& data, const HairData& hair) {
    _data = &data;
    // Clamped just as in the depth pass, so both maps of a target have the same size.
    resolution = std::max(hair.resolution, 1);
    return hair.shadowType == HairShadowType::DeepOpacity && !data.hairTargets.empty();
}

void HairDeepOpacityPass::Configure(CameraFrame& frame) {
    for (size_t i = 0; i < MaxTargets; ++i) {
        _data->m_DeepOpacityTextures[i] = &frame.Temporary(
            Numbered("m_DeepOpacityTexture", i), {resolution, resolution, TextureFormat::RGBA32, 16});
    }
}

void HairDeepOpacityPass::Execute(CameraFrame&) {
    // Needs the matrices and depth maps that the depth pass has filled for the same targets, and
    // draws with the same view so that both maps line up.
    for (size_t i = 0; i < _data->hairTargets.size(); ++i) {
        const HairTarget& target = _data->hairTargets[i];
        if (!target.renderer) continue;
        Graphics::SetTarget(_data->m_DeepOpacityTextures[i]);
        Graphics::Clear(Color{0, 0, 0, 0}, true);
        Graphics::SetViewProjection(target.viewMatrix, target.projMatrix);
        Shader::Globals().SetMatrix(WorldToShadowId, target.worldToShadow);
        Shader::Globals().SetTexture(DepthTextureId, _data->m_HairDepthTextures[i]);
        Shader::Globals().SetTexture(DepthTextureCmpId, _data->m_HairDepthTextures[i]);
        target.renderer->DrawNow(*target.mat, target.submeshIndex, target.deepOpacityPass);
    }
}

bool HairShadowPass::Setup(HairRenderData& data, const HairData& hair) {
    _data = &data;
    blurSize = hair.blurSize;
    blurResolutionScale = hair.blurResolutionScale;
    return !data.hairTargets.empty();
}

void HairShadowPass::Configure(CameraFrame& frame) {
    // A 1920 by 1080 camera at scale 0.5 gives 960 by 540. The lower limit of 1 keeps the texture
    // from having no size.
    const int width = std::max(int(float(frame.ColorTarget.Area.width) * blurResolutionScale), 1);
    const int height = std::max(int(float(frame.ColorTarget.Area.height) * blurResolutionScale), 1);
    const GraphicsDevice& device = GraphicsDevice::Get();
    const auto format = [&](TextureFormat wanted) {
        // Falls back to RGBA32 when the device cannot render to the wanted format.
        return device.CanRenderTo(wanted) ? wanted : TextureFormat::RGBA32;
    };
    m_HairShadowTexture =
        &frame.Temporary(ShadowTextureId, {width, height, format(TextureFormat::RGB565), 24});
    // Has no depth bits of its own; `StencilBlit` lends it those of the hair-shadow texture, which
    // is why both are created with the same size.
    m_BlurredShadowTexture =
        &frame.Temporary("_BlurredHairShadowTexture", {width, height, format(TextureFormat::R8)});
    Graphics::SetTarget(m_HairShadowTexture);
    Graphics::Clear(Color{0.5f, 0, 0.5f, 0}, true);
}

void HairShadowPass::Execute(CameraFrame& frame) {
    Graphics::SetTarget(m_HairShadowTexture);
    // The earlier passes leave a light's matrices set, so the camera's must be put back before
    // drawing.
    Graphics::SetViewProjection(frame.View, frame.Projection);
    for (size_t i = 0; i < _data->hairTargets.size(); ++i) {
        const HairTarget& target = _data->hairTargets[i];
        if (!target.renderer) continue;
        ShaderValues& globals = Shader::Globals();
        globals.SetVector(FrustumParamsId, target.shadowFrustumParams);
        globals.SetMatrix(WorldToShadowId, target.worldToShadow);
        globals.SetTexture(DepthTextureId, _data->m_HairDepthTextures[i]);
        globals.SetTexture(DepthTextureCmpId, _data->m_HairDepthTextures[i]);
        // Null unless the deep-opacity pass was set up for this camera, since `Enqueue` clears the
        // shared data first.
        if (_data->m_DeepOpacityTextures[i])
            globals.SetTexture(DeepOpacityId, _data->m_DeepOpacityTextures[i]);
        // Drawn before the shadow pass into the same target, so the depth and stencil it writes
        // are in place for the second draw.
        target.renderer->DrawNow(*target.mat, target.submeshIndex, target.preDepthPass);
        target.renderer->DrawNow(*target.mat, target.submeshIndex, target.transparentShadowPass);
    }
    Shader* blur = ShaderCache::HairBlurShader ? ShaderCache::HairBlurShader.Get()
                                               : ShaderCache::LoadShader(ShaderCache::HairGaussianBlurFlow);
    // Without the blur shader the unblurred texture is published, so the global still holds this
    // camera's shadow.
    if (!blur) return Shader::Globals().SetTexture(ShadowTextureId, m_HairShadowTexture);
    // Made on first use and kept for later frames; only the blur size is set again each time.
    if (!_blur) _blur.emplace(blur);
    Material& material = **_blur;
    material.Values.SetFloat(BlurSizeId, blurSize);
    StencilBlit(frame, *m_HairShadowTexture, *m_BlurredShadowTexture, material, 0);
    Shader::Globals().SetTexture(ShadowTextureId, m_BlurredShadowTexture);
}

void HairShadowPass::CleanUp(CameraFrame&) {
    Texture* published = Shader::Globals().GetTexture(ShadowTextureId);
    // Clears the global only while it still holds one of this pass's textures, so a texture set
    // there by other code is left alone.
    if (published && (published == m_HairShadowTexture || published == m_BlurredShadowTexture))
        Shader::Globals().SetTexture(ShadowTextureId, nullptr);
    m_HairShadowTexture = m_BlurredShadowTexture = nullptr;
}

void HairShadowPass::StencilBlit(CameraFrame& frame, RenderTexture& source, RenderTexture& destination,
                                 Material& material, int pass) {
    material.Values.SetTexture(MainTexId, &source);
    // The hair's stencil marks stay readable: the source's depth and stencil go with the destination.
    const PixelRect camera = frame.ColorTarget.Area;
    const PixelRect viewport{0, 0, int(float(camera.width) * blurResolutionScale),
                             int(float(camera.height) * blurResolutionScale)};
    // The depth buffer is lent only when both textures have the same size and the source has one;
    // otherwise the target gets no depth or stencil.
    const bool sameSize = source.Width() == destination.Width() && source.Height() == destination.Height();
    Graphics::SetTarget(&destination, viewport,
                        sameSize && source.Description().DepthBits ? &source : nullptr);
    Graphics::DrawFullscreen(&source, &material, pass);
    Graphics::SetViewProjection(frame.View, frame.Projection);
}

void HairPasses::Enqueue(PipelineRenderer& renderer, CameraFrame& frame) {
    if (frame.Camera->Type == CameraType::Preview) return;
    // Starts empty for each camera. The passes keep a pointer to `_data`, so one camera's passes
    // must have run before the next call refills it, and this object must not move in between.
    _data = {};
    _data.hairTargets = HairRegister::FindHairTargets(frame);
    if (_depth.Setup(_data, frame.Hair)) {
        renderer.Enqueue(_depth);
        if (_deepOpacity.Setup(_data, frame.Hair)) renderer.Enqueue(_deepOpacity);
    } else {
        // With no targets the depth pass is not enqueued and its `Execute` cannot take the maps
        // back, so the faces are released here.
        _depth.ForgetFaces({});
    }
    // Enqueued after the depth pass, whose maps and matrices it reads; both depend on the same
    // target list, so neither is enqueued without the other.
    if (_shadow.Setup(_data, frame.Hair)) renderer.Enqueue(_shadow);
}

}  // namespace qel
