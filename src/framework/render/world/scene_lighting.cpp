/*
 * Carries a scene's lighting into the render settings and the shaders' global values.
 * SetupLightmap copies the environment from a SceneData, installs its lightmaps, then ties the
 * child mesh renderers to them through the saved records. Every frame the main directional light
 * is chosen anew and published as a direction or, with an enabled TrickySpotLight on its object,
 * as a spot matrix. The rim light publishes its parameters when enabled and again as they change.
 * These light components write to one global set of values, so the last writer wins.
 */
#include "framework/render/world/scene_lighting.h"

#include "engine/base/log.h"
#include "engine/gfx/light_beam.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/pipeline/pipeline_asset.h"

#include <fmt/core.h>

namespace qel {
namespace {

const ShaderId MainLightDir("MainLightDir"), MainLightSpot("MAIN_LIGHT_SPOT"), SpotLightPos("SpotLightPos"),
    SpotLightCookie("SpotLightCookie"), MainLightColor("MainLightColor_LC"),
    ShadowMaskId("custom_ShadowMask"), ShadowColorId("_ShadowColor");
const ShaderId SpotRows[] = {"SpotLightMatrix_R0", "SpotLightMatrix_R1", "SpotLightMatrix_R2",
                             "SpotLightMatrix_R3"};
const ShaderId SilhouetteIds[] = {
    "_SilhouetteLight",         "_SilhouetteLightIntensity",        "_SilhouetteLightDir",
    "_SilhouetteLightDirAngle", "_Use_SilhouetteLightDirFreeAngle", "_SilhouetteLightBand",
    "_SilhouetteLightSpecular"};
// The values index SilhouetteIds, so both lists must keep the same order: DirAngleId is 3, and
// entry 3 is "_SilhouetteLightDirAngle".
enum Silhouette { ColorId, IntensityId, DirId, DirAngleId, FreeAngleId, BandId, SpecularId };

ShaderValues& Globals() {
    return Shader::Globals();
}

// GLM indexes by column first, so a row is gathered across the columns: row 3 is m[0][3], m[1][3],
// m[2][3], m[3][3].
Vector4 Row(const Matrix4x4& m, int row) {
    return {m[0][row], m[1][row], m[2][row], m[3][row]};
}

}  // namespace

void SceneData::Release() {
    LightmapColors.clear();
    LightProbes = nullptr;
    RendererRefs.clear();
    ShadowMasks.clear();
}

void LightmapBehaviour::SetupLightmap(SceneData* data) {
    if (!data) return;
    RenderSettings::Skybox = data->Skybox;
    RenderSettings::Fog = data->Fog;
    RenderSettings::FogFalloff = data->FogMode;
    RenderSettings::FogColor = data->FogColor;
    RenderSettings::FogStartDistance = data->FogStartDistance;
    RenderSettings::FogEndDistance = data->FogEndDistance;
    RenderSettings::FogDensity = data->FogDensity;
    RenderSettings::Ambient = data->AmbientMode;
    RenderSettings::AmbientSkyColor = data->AmbientLight;
    RenderSettings::AmbientEquatorColor = data->AmbientEquatorColor;
    RenderSettings::AmbientGroundColor = data->AmbientGroundColor;
    RenderSettings::AmbientIntensity = data->AmbientIntensity;
    RenderSettings::ReflectionIntensity = data->ReflectionIntensity;
    RenderSettings::Reflections = data->DefaultReflectionMode;
    RenderSettings::CustomReflection = data->CustomReflection;
    // Data from a loaded scene stops here, so the lightmaps, probes and renderer bindings already
    // in place stay as they are.
    if (data->UseLoadScene) return;

    SceneLightmapNum = static_cast<int32_t>(data->LightmapColors.size());
    std::vector<LightmapData> lightmaps;
    for (size_t i = 0; i < data->LightmapColors.size(); ++i) {
        LightmapData& entry = lightmaps.emplace_back();
        entry.LightmapColor = data->LightmapColors[i];
        // Masks pair with colours by position: with three colours and two masks, entry 2 gets no
        // mask.
        if (i < data->ShadowMasks.size()) {
            entry.ShadowMask = data->ShadowMasks[i];
            SetShadowMask = true;
        }
    }
    LightmapSettings::Mode = LightmapsMode::NonDirectional;
    LightmapSettings::Lightmaps = std::move(lightmaps);
    LightmapSettings::Probes = data->LightProbes;
    // New lightmaps bring new shadow masks; blocks made for the old ones would show those.
    _index2Mpb.clear();

    RendererRefs = data->RendererRefs;
    // A record's RendererIndex is a place in this list, so the order that GetComponents gives must
    // be kept; sorting or filtering it would tie records to other renderers.
    MeshRenderers.clear();
    for (MeshRenderer* renderer :
         GetSceneObject().GetComponents<MeshRenderer>(SceneObject::Reach::Children, true))
        MeshRenderers.emplace_back(renderer);
    // Comes last, because binding looks up the shadow masks in the lightmaps installed above.
    ResetLightmap();
}

// The index must be stored first, since the mask is looked up by the renderer's own index.
void LightmapBehaviour::Bind(MeshRenderer& renderer, const RendererRef& record) {
    renderer.LightmapIndex = record.LightmapIndex;
    renderer.LightmapScaleOffset = record.LightmapOffsetScale;
    SetupRendererCustomShadowmask(renderer);
}

void LightmapBehaviour::ResetLightmap() {
    std::map<std::string, const RendererRef*> byName;
    for (const RendererRef& record : RendererRefs) {
        // The first nameless record ends the named part: with the names A, empty and B only A
        // enters the map. When the very first is nameless the map stays empty and the indices are
        // used.
        if (record.RendererName.empty()) break;
        // When a name occurs twice the later record wins, and each renderer whose object bears the
        // name receives it.
        byName[record.RendererName] = &record;
    }
    if (!byName.empty()) {
        for (const Ref<MeshRenderer>& renderer : MeshRenderers) {
            if (!renderer) continue;
            const auto found = byName.find(renderer->GetSceneObject().Name());
            if (found != byName.end()) Bind(*renderer, *found->second);
        }
        return;
    }
    for (size_t i = 0; i < RendererRefs.size() && i < MeshRenderers.size(); ++i) {
        const int32_t index = RendererRefs[i].RendererIndex;
        // A record that points past the renderers is bad content, and passed over.
        if (index < 0 || index >= std::ssize(MeshRenderers)) continue;
        if (MeshRenderer* renderer = MeshRenderers[size_t(index)].Get()) Bind(*renderer, RendererRefs[i]);
    }
}

// Moves the recorded renderers to index SceneLightmapNum, which SetupLightmap leaves one past its
// last lightmap: after lightmaps 0 to 2 they get 3. Their shader blocks are not touched.
void LightmapBehaviour::ChangeLightmap() {
    for (const RendererRef& record : RendererRefs) {
        if (record.RendererIndex < 0 || record.RendererIndex >= std::ssize(MeshRenderers)) continue;
        MeshRenderer* renderer = MeshRenderers[size_t(record.RendererIndex)].Get();
        if (!renderer) continue;
        renderer->LightmapIndex = SceneLightmapNum;
        renderer->LightmapScaleOffset = record.LightmapOffsetScale;
    }
}

// Gives a renderer the shadow mask of its lightmap. The values are built once for each lightmap
// index and reused by the renderers that share it. An index outside the installed lightmaps leaves
// the renderer's block alone.
void LightmapBehaviour::SetupRendererCustomShadowmask(Renderer& renderer) {
    const int index = renderer.LightmapIndex;
    if (!SetShadowMask || index < 0 || index >= std::ssize(LightmapSettings::Lightmaps)) return;
    Texture* mask = LightmapSettings::Lightmaps[size_t(index)].ShadowMask.Get();
    // SetShadowMask stays true after earlier lightmaps had masks, so a lightmap without one can
    // still get here.
    if (!mask) return;
    auto found = _index2Mpb.find(index);
    if (found == _index2Mpb.end()) {
        found = _index2Mpb.emplace(index, ShaderValues()).first;
        found->second.SetTexture(ShadowMaskId, mask);
    }
    renderer.Block = found->second;
}

// Takes a world position into the light's space, divides it by the range, which must not be zero,
// and makes w from the depth alone. At 30 degrees the half angle is 15, its cotangent 3.732, and
// the depth factor 2 / 3.732 = 0.536. A point on the cone's edge at depth z has x = 0.268 z, so x
// / w is 0.5: the cone spans -0.5 to 0.5 after the division.
Matrix4x4 TrickySpotLight::GetLightMatrix() const {
    const float half = spotAngle * 0.017453292f * 0.5f;
    Matrix4x4 projection(1);
    // Row 3, column 2 and row 3, column 3; GLM holds columns.
    projection[2][3] = 2 / (std::cos(half) / std::sin(half));
    projection[3][3] = 0;
    const Matrix4x4 scale = glm::scale(Matrix4x4(1), Vector3(1 / range));
    return projection * scale * glm::inverse(GetTransform().LocalToWorldMatrix());
}

void ColorCorrectionUpdator::Refresh() {
    DirLightArray.clear();
    MainLight = nullptr;
    const PipelineAsset* asset = PipelineAsset::Active();
    const int32_t hair = asset ? asset->LayerMask("Hair") : 0;
    for (Light* light : GetSceneObject().GetComponents<Light>(SceneObject::Reach::Children, true)) {
        const SceneObject& object = light->GetSceneObject();
        if (!object.IsActiveInHierarchy() || light->Type != LightType::Directional) continue;
        if (hair && (int32_t(1u << object.Layer()) & hair)) continue;
        DirLightArray.emplace_back(light);
    }
    // Brightness is the intensity times a weighted tint: pure red at intensity 2 weighs 1.06 and
    // beats white at intensity 1, which weighs 0.99.
    const auto weight = [](const Light& light) {
        return light.Intensity * (0.53f * light.Tint.r + 0.33f * light.Tint.g + 0.13f * light.Tint.b);
    };
    Light* brightest = nullptr;
    float brightestWeight = -1;
    Light* shadowed = nullptr;
    for (const Ref<Light>& light : DirLightArray) {
        const float w = weight(*light);
        // The comparison is strict, so of equally bright lights the first in the list is kept.
        if (w > brightestWeight) brightest = light.Get(), brightestWeight = w;
        if (light->Shadows != LightShadows::None && (!shadowed || w > weight(*shadowed)))
            shadowed = light.Get();
    }
    // A light that casts shadows goes before a brighter one that does not: 0.4 with shadows wins
    // over 0.99 without.
    MainLight = shadowed ? shadowed : brightest;
}

void ColorCorrectionUpdator::Update() {
    Refresh();
    Publish();
}

void ColorCorrectionUpdator::Publish() {
    Light* light = MainLight.Get();
    if (!light || !light->IsEnabled() || !light->GetSceneObject().IsActiveSelf()) {
        Globals().SetVector(MainLightColor, Vector4(0));
        return;
    }
    const auto* spot = light->GetSceneObject().GetComponent<TrickySpotLight>();
    if (spot && spot->IsEnabled()) {
        Shader::GlobalKeywords().Set(MainLightSpot, true);
        Globals().SetVector(SpotLightPos, Vector4(spot->GetTransform().Position(), 0));
        Globals().SetTexture(SpotLightCookie, spot->spotCookie.Get());
        const Matrix4x4 matrix = spot->GetLightMatrix();
        for (int row = 0; row < 4; ++row) Globals().SetVector(SpotRows[row], Row(matrix, row));
        // MainLightDir is not sent in this case and keeps its last value.
        return;
    }
    Shader::GlobalKeywords().Set(MainLightSpot, false);
    // Negated, so that it points towards the light: one that shines straight down, (0, -1, 0), is
    // published as (0, 1, 0).
    Globals().SetVector(MainLightDir, Vector4(-glm::normalize(light->GetTransform().Forward()), 0));
}

int32_t SilhouetteLight::SilhouetteLightPpid() {
    return SilhouetteIds[ColorId].Number();
}
int32_t SilhouetteLight::SilhouetteLightIntensityPpid() {
    return SilhouetteIds[IntensityId].Number();
}
int32_t SilhouetteLight::SilhouetteLightDirPpid() {
    return SilhouetteIds[DirId].Number();
}
int32_t SilhouetteLight::SilhouetteLightDirAnglePpid() {
    return SilhouetteIds[DirAngleId].Number();
}
int32_t SilhouetteLight::UseSilhouetteLightDirFreeAnglePpid() {
    return SilhouetteIds[FreeAngleId].Number();
}
int32_t SilhouetteLight::SilhouetteLightBandPpid() {
    return SilhouetteIds[BandId].Number();
}
int32_t SilhouetteLight::SilhouetteLightSpecularPpid() {
    return SilhouetteIds[SpecularId].Number();
}

// Turns a unit vector along x by the rotation. With no rotation and Side false it is (-1, 0, 0),
// and the float is -1.
void SilhouetteLight::PublishDirection() {
    direction = FromEulerAngles(LightRotation) * Vector3(Side ? 1 : -1, 0, 0);
    // The shaders read the x alone here, a float.
    Globals().SetFloat(SilhouetteIds[DirId], direction.x);
    Globals().SetVector(SilhouetteIds[DirAngleId], Vector4(direction, 0));
}

// Publishes everything, since OnDisable zeroed the intensity and another light may have written
// the globals meanwhile. The values are then remembered, so that Update sends only what changes
// later.
void SilhouetteLight::OnEnable() {
    Globals().SetColor(SilhouetteIds[ColorId], color);
    Globals().SetFloat(SilhouetteIds[IntensityId], Intensity);
    direction = FromEulerAngles(LightRotation) * Vector3(Side ? 1 : -1, 0, 0);
    Globals().SetFloat(SilhouetteIds[FreeAngleId], 1);
    Globals().SetFloat(SilhouetteIds[DirId], direction.x);
    Globals().SetVector(SilhouetteIds[DirAngleId], Vector4(direction, 0));
    BandWidth = std::max(1.f, BandWidth);
    Globals().SetFloat(SilhouetteIds[BandId], BandWidth);
    Globals().SetFloat(SilhouetteIds[SpecularId], CustomSpecularLerpValue);
    _lastColor = color;
    _lastIntensity = Intensity;
    _lastRotation = LightRotation;
    _lastBandWidth = BandWidth;
    _lastSpecular = CustomSpecularLerpValue;
}

// Only the shaders get the zero; the field keeps its value for OnEnable to publish again.
void SilhouetteLight::OnDisable() {
    Globals().SetFloat(SilhouetteIds[IntensityId], 0);
}

void SilhouetteLight::Update() {
    if (Intensity != _lastIntensity) {
        _lastIntensity = Intensity;
        Globals().SetFloat(SilhouetteIds[IntensityId], Intensity);
    }
    if (BandWidth != _lastBandWidth) {
        _lastBandWidth = BandWidth;
        Globals().SetFloat(SilhouetteIds[BandId], BandWidth);
    }
    if (LightRotation != _lastRotation || Side != _lastSide) {
        _lastRotation = LightRotation;
        _lastSide = Side;
        PublishDirection();
    }
    if (color != _lastColor) {
        _lastColor = color;
        Globals().SetColor(SilhouetteIds[ColorId], color);
    }
    if (CustomSpecularLerpValue != _lastSpecular) {
        _lastSpecular = CustomSpecularLerpValue;
        Globals().SetFloat(SilhouetteIds[SpecularId], CustomSpecularLerpValue);
    }
}

void RectLightUploader::Start() {
    Globals().SetFloat("AreaLightLength", 0);
    const std::vector<Matrix4x4> matrices(4, Matrix4x4(0));
    const std::vector<float> floats(4, 0.f);
    const std::vector<Vector4> vectors(4, Vector4(0));
    Globals().SetArray<Matrix4x4>("SamplePointArray", matrices);
    Globals().SetArray<float>("AreaLightIntensity", floats);
    for (const char* name : {"AreaLightColor", "AreaLightDirWS", "AreaLightPositionWS"})
        Globals().SetArray<Vector4>(name, vectors);
}

void ReflectionProbeProxy::Start() {
    if (probe) probe->BakedTexture = cube;
}

void SceneUtils::SetGlobalShadowColor(float r, float g, float b, float a) {
    Globals().SetColor(ShadowColorId, {r, g, b, a});
}

// Enabling sets BlendProbes whatever mode the renderer had before, as the earlier one is not
// remembered.
void SceneUtils::SetLightProbeEnable(SceneObject* go, bool enable) {
    if (!go) return;
    for (SkinnedMeshRenderer* renderer :
         go->GetComponents<SkinnedMeshRenderer>(SceneObject::Reach::Children, false))
        renderer->LightProbeUsage = enable ? ProbeUsage::BlendProbes : ProbeUsage::Off;
}

void QelUtils::OutPutLightProbos(Vector3 position, const std::string& extreInfo) {
    // Zeroed first, so a scene without probes logs zeros.
    SphericalHarmonics light{};
    if (LightmapSettings::Probes) LightmapSettings::Probes->Interpolate(position, light);
    for (int i = 0; i < 8; ++i)
        Log::Message(
            fmt::format("========set LightProbes Test==========={}     {}", extreInfo, light[size_t(i)]));
}

void QelUtils::AddLightBeamToObj(SceneObject* obj) {
    if (obj && !obj->GetComponent<VolumetricLightBeam>()) obj->AddComponent<VolumetricLightBeam>();
}

// Without a beam on the object this does nothing, so AddLightBeamToObj has to come first.
void QelUtils::SetLightBeamData(SceneObject* obj, Color lightColor, float spotAngle, float fallOffEnd) {
    VolumetricLightBeam* beam = obj ? obj->GetComponent<VolumetricLightBeam>() : nullptr;
    if (!beam) return;
    beam->color = lightColor;
    beam->spotAngle = spotAngle;
    beam->fallOffEnd = fallOffEnd;
}

}  // namespace qel
