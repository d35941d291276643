/*
 * Gives the game's scripts and settings one place to change render quality at run time, and
 * answers which texture formats the device can draw to. The setters write to the active pipeline
 * asset or to its first renderer's data, fetched again on each call, so nothing here goes stale
 * when the asset changes. Changes to the forward renderer's layer masks and transparent shadows go
 * through SetAndRebuild. Where the first renderer is not the forward one, the functions that need
 * its data do nothing.
 */
#include "framework/render/graphics_manager.h"

#include "engine/base/log.h"
#include "engine/gfx/graphics_device.h"
#include "engine/pipeline/render_objects.h"
#include "framework/resources/shader_cache.h"

namespace qel {
namespace {

PipelineAsset& Asset() {
    return PipelineAsset::RequireActive();
}

// Null when the first renderer is of another kind, so each caller has to check.
ForwardRendererData* GetForwardRendererData() {
    return dynamic_cast<ForwardRendererData*>(Asset().GetRenderData(0));
}

// Returns a pointer to the member, so one piece of code can read and write either mask. Types
// above 0 mean opaque; 0 and below mean transparent.
auto MaskOf(int type) {
    return type > 0 ? &ForwardRendererData::OpaqueLayerMask : &ForwardRendererData::TransparentLayerMask;
}

// Folds the layers into the mask one bit at a time. Indices outside 0 to 31 are skipped, since
// shifting by them would be undefined. Combining 0 with layers 3 and 5 by "or" gives 8 + 32 = 40.
template <class Combine>
int32_t Edited(int32_t mask, const std::vector<int>& layers) {
    for (const int layer : layers) {
        if (layer >= 0 && layer < 32) mask = Combine()(mask, int32_t(1u << layer));
    }
    return mask;
}

template <class Combine>
void EditMask(int type, const std::vector<int>& layers) {
    ForwardRendererData* data = GetForwardRendererData();
    // Or-ing the layers into an empty mask yields 0 only if none of them is valid; the renderer is
    // then not rebuilt for nothing.
    if (!data || Edited<std::bit_or<>>(0, layers) == 0) return;
    // The whole list is applied to the mask first, so the renderer is rebuilt once and not once
    // per layer.
    data->SetAndRebuild(MaskOf(type), Edited<Combine>(data->*MaskOf(type), layers));
}

template <class Combine>
void EditFeatureMask(const std::string& name, const std::vector<int>& layers) {
    ForwardRendererData* data = GetForwardRendererData();
    // The cast also rejects a feature that has the name but is of another kind, as only this kind
    // has a layer mask to edit.
    auto* feature = data ? dynamic_cast<RenderObjectsFeature*>(data->GetFeatureByName(name)) : nullptr;
    if (!feature) return;
    feature->LayerMask = Edited<Combine>(feature->LayerMask, layers);
    // Called after the mask is written, so the feature picks up the new value.
    feature->Refresh();
}

// Tests the format by use: draws white into a small half-float target and reads a pixel back, as a
// device may report support and still draw wrongly.
bool DrawsWhiteIntoHalfFloats() {
    const Graphics::TargetScope scope;
    const TemporaryTexture target({4, 4, TextureFormat::RGBAHalf});
    const OwnedMaterial material(ShaderCache::LoadShader("Unlit/Transparent Colored"));
    Graphics::SetTarget(target);
    // Starts from zero, so a draw that has no effect cannot pass for white.
    Graphics::Clear(Color{0, 0, 0, 0}, false);
    Graphics::Blit(&Texture2D::White(), target, material);
    Texture2D readBack(4, 4);
    readBack.ReadPixels(*target, {0, 0, 4, 4});
    return readBack.GetPixel(0, 0) == Color{1, 1, 1, 1};
}

}  // namespace

namespace GraphicsManager {

void SetEnableDepthTexture(bool enable) {
    Asset().DepthTexture = enable;
}

void SetEnableOpaqueTexture(bool enable) {
    Asset().OpaqueTexture = enable;
}

void SetEnableHDR(bool enable) {
    Asset().HDR = enable;
}

void SetMsaaSampleCount(int count) {
    Asset().MsaaSampleCount = count;
}

void SetRenderScale(float scale) {
    Asset().SetRenderScale(scale);
}

void SetShadowResolution(int resolution) {
    // Main and additional lights share the one value.
    Asset().SetMainShadowResolution(resolution);
    Asset().SetAdditionalShadowResolution(resolution);
}

void SetEnableMainLightShadow(bool enable) {
    Asset().MainLightShadows = enable;
}

void SetMaxAdditionalLightsCount(int count) {
    Asset().SetMaxAdditionalLights(count);
}

void SetEnableAdditionalLightsShadow(bool enable) {
    Asset().AdditionalLightShadows = enable;
}

void SetShadowDistance(float distance) {
    Asset().SetShadowDistance(distance);
}

void SetEnableScreenSpaceShadow(bool enable) {
    Asset().enableScreenSpaceShadow = enable;
}

void SetColorGradingMode(int mode) {
    // The number is cast unchecked, so callers must pass a value of ColorGradingMode.
    Asset().GradingMode = static_cast<ColorGradingMode>(mode);
}

void SetColorGradingLutSize(int size) {
    Asset().SetGradingLutSize(size);
}

void SetTerrainInfoEnable(bool enable) {
    Asset().supportsTerrainInfo = enable;
}

void SetTransparentReceiveShadow(bool enable) {
    if (ForwardRendererData* data = GetForwardRendererData())
        data->SetAndRebuild(&ForwardRendererData::TransparentsReceiveShadows, enable);
}

void SetTAAEnable(bool enable) {
    if (ForwardRendererData* data = GetForwardRendererData()) data->TAA = enable;
}

// Type 0 turns both textures off, 1 turns on the scene camera's and 2 the UI camera's, so at most
// one is on. Other types change nothing. The scale is stored just for the type chosen; the other
// keeps its last one.
void SetSupportsCameraTransparentTexture(int type, int scale) {
    PipelineAsset& asset = Asset();
    if (type < 0 || type > 2) return;
    asset.supportsCameraTransparentTexture = type == 1;
    asset.supportsUICameraTransparentTexture = type == 2;
    if (type == 1) asset.transparentDownsampling = static_cast<Downsampling>(scale);
    if (type == 2) asset.UITransparentDownsampling = static_cast<Downsampling>(scale);
}

// Each count has its own split setting. A count of 1 ignores the ratio and puts all three back to
// fixed values, 2 uses only x, 3 uses the whole vector, and any other count writes the split for
// four.
void SetShadowCascadeCount(int count, Vector3 splitRatio) {
    PipelineAsset& asset = Asset();
    if (count == 1) {
        asset.Cascade2Split = 0.25f;
        asset.Cascade3Split = {0.1f, 0.3f};
        asset.Cascade4Split = {0.067f, 0.2f, 0.467f};
    } else if (count == 2) {
        asset.Cascade2Split = splitRatio.x;
    } else if (count == 3) {
        asset.Cascade3Split = splitRatio;
    } else {
        asset.Cascade4Split = splitRatio;
    }
    asset.SetCascadeCount(count);
}

void SetLayerMask(int type, int layer) {
    ForwardRendererData* data = GetForwardRendererData();
    // Unlike the functions below, this takes a whole mask, not an index, and accepts two: 0 for no
    // layers and -1, all 32 bits set, for every layer.
    if (data && (layer == 0 || layer == -1)) data->SetAndRebuild(MaskOf(type), layer);
}

void AddLayerMasks(int type, const std::vector<int>& layers) {
    EditMask<std::bit_or<>>(type, layers);
}

void RemoveLayerMasks(int type, const std::vector<int>& layers) {
    EditMask<std::bit_xor<>>(type, layers);
}

void AddFeatureLayerMasks(const std::string& name, const std::vector<int>& layers) {
    EditFeatureMask<std::bit_or<>>(name, layers);
}

void RemoveFeatureLayerMasks(const std::string& name, const std::vector<int>& layers) {
    EditFeatureMask<std::bit_xor<>>(name, layers);
}

void SetFeaturesEnable(const std::vector<std::string>& names, bool enable) {
    ForwardRendererData* data = GetForwardRendererData();
    if (!data) return;
    for (const std::string& name : names) {
        // Names that match no feature are passed over, and the rest of the list still applies.
        if (RendererFeature* feature = data->GetFeatureByName(name)) feature->IsActive = enable;
    }
}

// Hands one material the two projection terms that depend on the field of view, plus a weight for
// them. In a usual perspective matrix these are cot(fov / 2) / aspect and cot(fov / 2): for 60
// degrees at 16:9, about 0.974 and 1.732.
void SetCustomFOVToOneMaterial(Material* mat, const Camera* sourceCamera, float customFOVWeight,
                               float customFOV) {
    if (!mat || !sourceCamera) return;
    // The clip planes do not enter these two terms.
    const Matrix4x4 projection = PerspectiveMatrix(customFOV, sourceCamera->Aspect(), 1, 2);
    mat->Values.SetFloat("_CusProjMat00", projection[0][0]);
    mat->Values.SetFloat("_CusProjMat11", projection[1][1]);
    mat->Values.SetFloat("_CustomFOVWeight", customFOVWeight);
}

}  // namespace GraphicsManager

bool QelUtils::IsSupportARGB32() {
    return GraphicsDevice::Get().CanRenderTo(TextureFormat::RGBA32);
}

bool QelUtils::IsSupportARGBHalf() {
    // A value of -1 means untested, 0 failed and 1 passed. The drawing test runs only while
    // untested, and its outcome is kept, so later calls cost no draw. If the device rejects the
    // format outright, the value stays -1 and the device is asked again next time.
    if (supportARGBHalf == -1 && GraphicsDevice::Get().CanRenderTo(TextureFormat::RGBAHalf)) {
        supportARGBHalf = DrawsWhiteIntoHalfFloats();
        Log::Message(supportARGBHalf ? "RenderTexture Support ARGBHalf Success"
                                     : "RenderTexture Support ARGBHalf Error");
    } else if (supportARGBHalf != 1) {
        // Reached on each call while the format is unsupported, whether the device rejected it or
        // an earlier test failed.
        Log::Message("RenderTexture Not Support ARGBHalf");
    }
    return supportARGBHalf == 1;
}

}  // namespace qel
