/*
 * Chooses the lights of one camera, assigns them to the objects it sees and hands the result to
 * the shaders as globals and keywords. Gather must run before Publish: it fills Main and the
 * sorted Additional list, and the numbers that Assign packs into each object are positions in that
 * list, which Publish keeps as positions in its arrays. Publish also draws the cookies into a
 * shared texture and sends the ambient light, reflections and fog from RenderSettings.
 */
#include "engine/pipeline/lighting.h"

#include "engine/pipeline/camera_frame.h"
#include "engine/pipeline/shadows.h"

namespace qel {
namespace {

constexpr int CookieTexels = 256;

const ShaderId MainOcclusionId = "qel_MainLightOcclusion";
const ShaderId MainDirectionId = "qel_MainLightDirection", MainColorGlobalId = "qel_MainLightColor",
               PositionsId = "qel_LightPositions", ColorsId = "qel_LightColors", ConesId = "qel_LightCones",
               CookieMatricesId = "qel_CookieMatrices", CookieTextureId = "_LightCookieTexture",
               AmbientIds[] = {"qel_AmbientSky", "qel_AmbientEquator", "qel_AmbientGround"},
               SkyboxColorIds[] = {"_SkyColor", "_HorizonColor", "_GroundColor"},
               SkyboxCubemapId = "_Cubemap", ReflectionId = "qel_Reflection",
               ReflectionIntensityId = "qel_ReflectionIntensity", SunGlowId = "qel_SunGlow",
               FogColorId = "qel_FogColor", FogParametersId = "qel_FogParameters";
const ShaderId AdditionalKeyword = "_ADDITIONAL_LIGHTS", CookieKeyword = "_LIGHT_COOKIES",
               CubemapKeyword = "_ENVIRONMENT_CUBEMAP", FogKeyword = "_FOG";

Vector3 Radiance(const Light& light) {
    return Vector3(ToVector(light.Tint)) * light.Intensity;
}

// An unweighted sum of the channels: a radiance of (1, 0.5, 0) counts as 1.5. It serves only to
// compare lights.
float Strength(const Light& light) {
    return glm::dot(Radiance(light), Vector3(1));
}

// A baked light drops out only if its type is fully baked; a mixed one still shines in real time.
bool Shines(const Light& light, const Camera& camera) {
    return Strength(light) > 0 && (camera.CullingMask >> light.GetSceneObject().Layer() & 1) &&
           !(light.IsBaked && light.BakeType == LightBakeType::Baked);
}

// Both masks must let the object through: the light's bit for its layer, and at least one
// rendering layer in common.
bool Affects(const Light& light, const SceneView::Item& item) {
    return (light.CullingMask >> item.Layer & 1) &&
           (light.RenderingLayerMask & item.Source->RenderingLayerMask);
}

// Callers negate this, so that an ascending sort puts important lights first.
int Importance(const Light& light) {
    return light.RenderMode == LightRenderMode::Important ? 1
           : light.RenderMode == LightRenderMode::Auto    ? 0
                                                          : -1;
}

// The sun wins at once if it is directional and shines, however weak it is. Otherwise the
// strongest directional light is taken, the first of equals, or null when there is none.
Light* FindMainLight(const Camera& camera) {
    Light* best = nullptr;
    for (Light* light : Light::All()) {
        if (light->Type != LightType::Directional || !Shines(*light, camera)) continue;
        if (light == RenderSettings::Sun) return light;
        if (!best || Strength(*light) > Strength(*best)) best = light;
    }
    return best;
}

/// Lays the cookies of a camera's lights side by side in one texture.
class CookieAtlas {
public:
    explicit CookieAtlas(CameraFrame& frame) : _frame(frame) {}

    /// The cookie's place, or -1.
    float Add(const Light& light) {
        // A point light shines in all directions, which one projection cannot cover. The count
        // check keeps the writes below inside the array.
        if (!light.Cookie || light.Type == LightType::Point || _count == _matrices.size()) return -1;
        // Allocated with the first cookie, so a camera without any takes no texture. Four places
        // of 256 texels make it 1024 wide, and the second cookie starts at 256.
        if (!_texture)
            _texture =
                &_frame.Temporary(CookieTextureId, {CookieTexels * int(_matrices.size()), CookieTexels});
        Graphics::SetTarget(_texture, PixelRect{CookieTexels * int(_count), 0, CookieTexels, CookieTexels});
        Graphics::DrawFullscreen(light.Cookie);
        const float half = light.CookieSize / 2;
        // Takes a world position into the light's view and then into its cookie: a perspective
        // over the cone for a spot light, a square of CookieSize for a directional one.
        _matrices[_count] =
            (light.Type == LightType::Spot ? PerspectiveMatrix(ConeAngle(light), 1, 0.1f, 1)
                                           : OrthographicMatrix(-half, half, -half, half, 0, 1)) *
            ViewMatrix(light.GetTransform().Position(), light.GetTransform().Rotation());
        // A float, since it travels as the fourth component of the light's colour.
        return float(_count++);
    }

    void Publish() const {
        Shader::GlobalKeywords().Set(CookieKeyword, _count > 0);
        Shader::Globals().SetArray<Matrix4x4>(CookieMatricesId, _matrices);
    }

private:
    CameraFrame& _frame;
    RenderTexture* _texture = nullptr;
    std::array<Matrix4x4, CameraLights::MaxCookies> _matrices;
    size_t _count = 0;
};

/// The dot product of this and (direction to the light, 1) runs from 0 at the cone's rim to 1 at its inner
/// angle.
Vector4 ConeFalloff(const Light& light) {
    // The dot product with (direction, 1) is then 1 everywhere, which leaves other lights without
    // a cone.
    if (light.Type != LightType::Spot) return {0, 0, 0, 1};
    const float outer = std::cos(glm::radians(ConeAngle(light) / 2)),
                inner = std::cos(glm::radians(light.InnerSpotAngle / 2));
    // With cosines of 0.8 at the rim and 0.9 at the inner angle, a direction at 0.85 gets 0.05 /
    // 0.1, or 0.5. The lower bound prevents a division by zero when both angles are equal.
    return Vector4(-light.GetTransform().Forward(), -outer) / std::max(inner - outer, 1e-3f);
}

void PublishAmbient() {
    using namespace RenderSettings;
    const Color own[] = {AmbientSkyColor, AmbientEquatorColor, AmbientGroundColor};
    // The intensity scales only the skybox and custom modes; the other modes use their colours as
    // they are.
    const float intensity =
        Ambient == AmbientMode::Skybox || Ambient == AmbientMode::Custom ? AmbientIntensity : 1;
    for (size_t i = 0; i < std::size(own); ++i) {
        // Looked up colour by colour, so a skybox material that lacks one of the three falls back
        // to the setting for that one alone.
        const ShaderValues::Value* fromSky =
            Ambient == AmbientMode::Skybox && Skybox ? Skybox->Find(SkyboxColorIds[i]) : nullptr;
        Shader::Globals().SetVector(
            AmbientIds[i],
            (fromSky ? fromSky->Vector : ToVector(own[Ambient == AmbientMode::Flat ? 0 : i])) * intensity);
    }
}

void PublishSurroundings() {
    using namespace RenderSettings;
    ShaderValues& globals = Shader::Globals();
    PublishAmbient();
    // Custom mode does not fall back to the skybox: without a custom texture the reflection is
    // null and the keyword goes off.
    Texture* reflection = Reflections == ReflectionMode::Custom ? CustomReflection.Get()
                          : Skybox                              ? Skybox->Values.GetTexture(SkyboxCubemapId)
                                                                : nullptr;
    globals.SetTexture(ReflectionId, reflection);
    globals.SetFloat(ReflectionIntensityId, ReflectionIntensity);
    Shader::GlobalKeywords().Set(CubemapKeyword, reflection != nullptr);
    globals.SetVector(SunGlowId, {HaloStrength, FlareStrength, 0, 0});
    globals.SetColor(FogColorId, FogColor);
    globals.SetVector(FogParametersId,
                      {static_cast<int>(FogFalloff), FogDensity, FogStartDistance, FogEndDistance});
    Shader::GlobalKeywords().Set(FogKeyword, Fog);
}

}  // namespace

void CameraLights::Gather(CameraFrame& frame) {
    const Frustum frustum(frame.Projection * frame.View);
    const Vector3 eye = frame.Camera->GetTransform().Position();
    const int limit = frame.Asset->MaxAdditionalLights();
    Main = FindMainLight(*frame.Camera);
    Additional.clear();
    for (Light* light : Light::All()) {
        if (limit == 0 || light == Main || !Shines(*light, *frame.Camera)) continue;
        // Directional lights reach every view. The others need a positive range, which Assign
        // later divides by.
        if (light->Type == LightType::Directional ||
            (light->Range > 0 &&
             frustum.Intersects({light->GetTransform().Position(), Vector3(light->Range)})))
            Additional.push_back(light);
    }
    // A distance that is not a number would break the ordering that the sort relies on, so it
    // counts as infinitely far. The id settles ties, which keeps equal lights from depending on
    // the order of Light::All().
    std::ranges::sort(Additional, {}, [&](const Light* light) {
        const float distance =
            light->Type == LightType::Directional ? 0 : glm::distance(eye, light->GetTransform().Position());
        return std::tuple(-Importance(*light), std::isnan(distance) ? INFINITY : distance, light->Id());
    });
    // Cut after sorting, so that the lights dropped are the least important and the farthest.
    Additional.resize(std::min(Additional.size(), MaxAdditional));

    // Runs parallel to Additional: the same index means the same light in both.
    _reaches.clear();
    for (const Light* light : Additional)
        _reaches.push_back({light->GetTransform().Position(),
                            light->Type == LightType::Directional ? INFINITY : light->Range,
                            Strength(*light)});
    for (SceneView::Item& item : frame.Scene.Items()) {
        // The fourth component holds 1 or 0 for the main light. It is set on unseen items too.
        item.Instance.Lighting.w = Main && Affects(*Main, item);
        if (item.IsSeen && !Additional.empty()) Assign(item, limit);
    }
}

// Needs the first three components of Lighting to be zero beforehand, because it adds to them.
// They hold twelve lights, so a limit above 12 would spill into the main light's component.
void CameraLights::Assign(SceneView::Item& item, int limit) const {
    std::array<std::tuple<int, float, int>, MaxAdditional> candidates;
    auto end = candidates.begin();
    for (size_t i = 0; i < Additional.size(); ++i) {
        // Falls from 1 at the light to 0 at its range: a distance of 3 with a range of 10 gives
        // 0.7. An infinite range makes it 1 for directional lights.
        const float nearness = 1 - item.Bounds.Distance(_reaches[i].Position) / _reaches[i].Range;
        // Both keys are negated for the ascending sort. Among equally important lights, strength 3
        // at nearness 0.7 gives -2.1 and goes ahead of strength 2 at 0.9 with -1.8.
        if (nearness > 0 && Affects(*Additional[i], item))
            *end++ = {-Importance(*Additional[i]), -nearness * _reaches[i].Strength, int(i)};
    }
    const int count = std::min(limit, int(end - candidates.begin()));
    std::partial_sort(candidates.begin(), candidates.begin() + count, end);
    // Packs four lights into each float, five bits apiece, as index plus one so that zero means
    // none. Lights 2 and 0 give 3 + (1 << 5), or 35. The largest value, 16, fits in five bits, and
    // a float holds 20 bits exactly.
    for (int i = 0; i < count; ++i)
        item.Instance.Lighting[i / 4] += float((std::get<2>(candidates[i]) + 1) << 5 * (i % 4));
}

void CameraLights::Publish(CameraFrame& frame) const {
    ShaderValues& globals = Shader::Globals();
    CookieAtlas cookies(frame);
    // Without a main light the direction still has unit length, and the black colour removes its
    // effect.
    globals.SetVector(MainDirectionId, {Main ? -Main->GetTransform().Forward() : Vector3(0, 1, 0), 0});
    globals.SetVector(MainColorGlobalId,
                      Main ? Vector4(Radiance(*Main), cookies.Add(*Main)) : Vector4(0, 0, 0, -1));
    // The shadow-mask channel of a mixed main light that was baked with one, and zero otherwise.
    Vector4 occlusion(0);
    if (Main && Main->BakeType == LightBakeType::Mixed && Main->MixedMode == MixedLightingMode::Shadowmask &&
        Main->OcclusionMaskChannel >= 0 && Main->OcclusionMaskChannel < 4)
        occlusion[Main->OcclusionMaskChannel] = 1;
    globals.SetVector(MainOcclusionId, occlusion);

    std::array<Vector4, MaxAdditional> positions, colors, cones;
    for (size_t i = 0; i < Additional.size(); ++i) {
        const Light& light = *Additional[i];
        // The fourth component is 0 only for directional lights; a range of 10 gives 0.01. The
        // lower bound keeps a huge range from rounding to 0 and passing for directional.
        positions[i] =
            light.Type == LightType::Directional
                ? Vector4(-light.GetTransform().Forward(), 0)
                : Vector4(light.GetTransform().Position(), std::max(1 / (light.Range * light.Range), 1e-30f));
        colors[i] = {Radiance(light), cookies.Add(light)};
        cones[i] = ConeFalloff(light);
    }
    globals.SetArray<Vector4>(PositionsId, positions);
    globals.SetArray<Vector4>(ColorsId, colors);
    globals.SetArray<Vector4>(ConesId, cones);
    // Follows the last Add, because the keyword depends on the final count.
    cookies.Publish();

    Shader::GlobalKeywords().Set(AdditionalKeyword, !Additional.empty());
    // Global keywords outlive a camera, so those that an earlier one switched on are cleared here.
    // Shadow passes must therefore switch theirs on after Publish.
    for (const ShaderId keyword :
         {ShadowKeywords::Main, ShadowKeywords::Additional, ShadowKeywords::ScreenSpace})
        Shader::GlobalKeywords().Set(keyword, false);
    PublishSurroundings();
}

// Each .inc file is pasted in at compile time as the second argument of its call, so its content
// has to form a valid argument.
void CameraLights::AddShaderIncludes() {
    ShaderSource::AddInclude("baked",
#include "glsl/baked.glsl.inc"
    );
    ShaderSource::AddInclude("fog",
#include "glsl/fog.glsl.inc"
    );
    ShaderSource::AddInclude("lighting",
#include "glsl/lighting.glsl.inc"
    );
    ShaderSource::AddInclude("shadow_caster",
#include "glsl/shadow_caster.glsl.inc"
    );
    ShaderSource::AddInclude("shadows",
#include "glsl/shadows.glsl.inc"
    );
    ShaderSource::AddInclude("silhouette",
#include "glsl/silhouette.glsl.inc"
    );
    ShaderSource::AddInclude("smaa",
#include "glsl/smaa.glsl.inc"
    );
}

}  // namespace qel
