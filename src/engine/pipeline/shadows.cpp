/*
 * Draws the shadow maps of the main light and of the additional lights, and publishes what is
 * needed to sample them as shader globals. In both passes Setup must return true before Execute
 * runs, since it stores what Execute relies on: the nearest caster for one, the table of slices
 * for the other. Execute clears one map and divides it into slices; DrawSlice fills a slice and
 * returns the matrix into its part of the map.
 */
#include "engine/pipeline/shadows.h"

namespace qel {
namespace {

/// Texels around a slice that the filter may read.
constexpr float Border = 3;

const ShaderId LightDirectionId = "_LightDirection", BiasId = "_ShadowBias",
               DistanceId = "qel_ShadowDistance", MainMapId = "_MainLightShadowmapTexture",
               MainShadowId = "qel_MainShadow", CascadeMatricesId = "qel_CascadeMatrices",
               CascadeSpheresId = "qel_CascadeSpheres", AdditionalMapId = "_AdditionalLightsShadowmapTexture",
               LightShadowsId = "qel_LightShadows", SlicesId = "qel_ShadowSlices";

bool CastsShadows(const Light& light) {
    return light.Shadows != LightShadows::None && light.ShadowStrength > 0;
}

/// Along each side of the filter.
float FilterTaps(const Light& light) {
    return light.Shadows == LightShadows::Soft && QualitySettings::Current().Shadows == ShadowQuality::All
               ? 3
               : 1;
}

// A light can lower the resolution but not raise it: of 1024 texels, a setting of 16 gives 64,
// 4096 gives 1024, and 0 leaves 1024.
int LimitResolution(const Light& light, int texels) {
    return light.ShadowResolution > 0 ? std::min(texels, std::max(light.ShadowResolution, 64)) : texels;
}

RenderTexture& BeginMap(CameraFrame& frame, ShaderId name, int width, int height) {
    RenderTexture& map = frame.Temporary(name, {width, height, TextureFormat::Depth, 24});
    Graphics::SetTarget(&map);
    // The map is cleared once, before any slice, because a clear between slices could wipe those
    // already drawn.
    Graphics::Clear({}, true);
    Shader::Globals().SetFloat(DistanceId, frame.ShadowDistance);
    return map;
}

struct Slice {
    PixelRect Area;
    Matrix4x4 View, Projection;
    Vector4 LightDirection;
    float TexelSize;  ///< In the world; at a distance of 1 for a light that has a position.
};

/// Gives the matrix from the world into the slice's part of the map.
Matrix4x4 DrawSlice(CameraFrame& frame, const Light& light, DrawFilter& filter, const RenderTexture& map,
                    const Slice& slice) {
    // A mirrored camera's shadows are cast by the world as it is.
    const bool wasInverted = std::exchange(Graphics::InvertCulling, false);
    Graphics::SetViewport(slice.Area);
    Graphics::SetViewProjection(slice.View, slice.Projection);
    // The bias grows with the texel's size in the world and with the filter: the last factor is
    // 1.25 for one tap and 2.25 for three.
    SetShadowBias(slice.LightDirection, Vector2(light.ShadowBias, light.ShadowNormalBias) * -slice.TexelSize *
                                            (0.75f + FilterTaps(light) / 2));
    filter.LayerMask = light.CullingMask;
    frame.Scene.DrawShadowCasters(filter, Frustum(slice.Projection * slice.View));
    Graphics::InvertCulling = wasInverted;

    const Vector3 size(map.Width(), map.Height(), 1);
    // Shrinks the slice's 0 to 1 range to its share of the map and leaves depth alone. For a slice
    // 1024 wide at x 1024 in a map of 2048, x becomes x / 2 + 0.5.
    return ComposeMatrix(Vector3(slice.Area.x, slice.Area.y, 0) / size, {},
                         Vector3(slice.Area.width, slice.Area.height, 1) / size) *
           ShadowTransform(slice.Projection, slice.View);
}

/// Where a cascade ends, as a share of the shadow distance.
float CascadeEnd(const PipelineAsset& asset, int cascade) {
    const int count = asset.CascadeCount();
    // The last cascade reaches the full shadow distance, so the splits only place the ends before
    // it.
    if (cascade == count - 1) return 1;
    const float split = count == 2   ? asset.Cascade2Split
                        : count == 3 ? asset.Cascade3Split[cascade]
                                     : asset.Cascade4Split[cascade];
    return std::clamp(split, 0.001f, 1.f);
}

/// The centre and the radius of a sphere around what the camera sees between two distances.
Vector4 SphereAround(const Camera& camera, float near, float far) {
    const Vector3 nearCentre = camera.ViewportToWorldPoint({0.5f, 0.5f, near}),
                  farCentre = camera.ViewportToWorldPoint({0.5f, 0.5f, far});
    const float nearRadius = glm::distance(nearCentre, camera.ViewportToWorldPoint({0, 0, near}));
    const float farRadius = glm::distance(farCentre, camera.ViewportToWorldPoint({0, 0, far}));
    // The lower limit keeps the division below valid when the near clip lies at or beyond the
    // cascade's end.
    const float length = std::max(far - near, 1e-3f);
    // Finds the point on the view axis equally far from the near and far corners. With length 10
    // and radii 1 and 5 it is 124 / 20 = 6.2, and both distances are about 6.28. A wide view would
    // put it past the far plane; it then stops there, and the far radius decides.
    const float along =
        std::min((length * length + farRadius * farRadius - nearRadius * nearRadius) / (2 * length), length);
    const float radius = std::max(std::hypot(along, nearRadius), std::hypot(length - along, farRadius));
    // Rounding up to a sixteenth, such as 6.28 to 6.3125, absorbs small float differences as the
    // camera turns. The texel size, and with it the grid the cascade snaps to, then stays the
    // same.
    return {glm::mix(nearCentre, farCentre, along / length), std::ceil(radius * 16) / 16};
}

}  // namespace

Matrix4x4 ShadowTransform(const Matrix4x4& projection, const Matrix4x4& view) {
    // Halves the clip range of -1 to 1 and moves it by a half, so x, y and depth all run from 0 to
    // 1.
    return ComposeMatrix(Vector3(0.5f), {}, Vector3(0.5f)) * projection * view;
}

void SetShadowBias(Vector4 lightDirection, Vector2 bias) {
    Shader::Globals().SetVector(LightDirectionId, lightDirection);
    Shader::Globals().SetVector(BiasId, {bias, 0, 0});
}

bool MainLightShadowPass::Setup(CameraFrame& frame) {
    const Light* light = frame.Lights.Main;
    if (!light || !CastsShadows(*light) || !frame.Asset->MainLightShadows || frame.ShadowDistance <= 0)
        return false;
    const Vector3 forward = light->GetTransform().Forward();
    _nearestCaster = INFINITY;
    // Goes through all the scene's items, not just those the camera sees, since a caster outside
    // the view can throw a shadow into it.
    for (const SceneView::Item& item : frame.Scene.Items()) {
        if (item.Source->ShadowCasting == ShadowCastingMode::Off) continue;
        // The near end of the bounds along the light: for forward (0, -1, 0), a centre at y 10 and
        // an extent of 2, it is -10 - 2 = -12.
        _nearestCaster = std::min(_nearestCaster, glm::dot(forward, item.Bounds.center) -
                                                      glm::dot(glm::abs(forward), item.Bounds.extents));
    }
    // Still infinite when no item casts a shadow, so there is nothing to draw.
    return std::isfinite(_nearestCaster);
}

void MainLightShadowPass::Execute(CameraFrame& frame) {
    const Light& light = *frame.Lights.Main;
    const int count = frame.Asset->CascadeCount();
    const int resolution = LimitResolution(light, frame.Asset->MainShadowResolution());
    // Several cascades share a grid two wide. At 2048, each gets 1024 texels, and two cascades
    // need just one row, so their map is 2048 by 1024.
    const int texels = count == 1 ? resolution : resolution / 2;
    RenderTexture& map = BeginMap(frame, MainMapId, resolution, count == 2 ? texels : resolution);
    light.ExecuteCommandBuffers(LightEvent::BeforeShadowMap);

    // The view stays at the world's origin instead of following the camera, so the texel grid used
    // for snapping is fixed in the world.
    const Matrix4x4 view = ViewMatrix({}, glm::normalize(light.GetTransform().Rotation()));
    std::array<Matrix4x4, 4> matrices;
    std::array<Vector4, 4> spheres;
    for (int i = 0; i < count; ++i) {
        const float near =
            i == 0 ? frame.Camera->NearClip : CascadeEnd(*frame.Asset, i - 1) * frame.ShadowDistance;
        const Vector4 sphere =
            SphereAround(*frame.Camera, near, CascadeEnd(*frame.Asset, i) * frame.ShadowDistance);
        // The sphere's diameter spans all but 8 texels: the border on both sides, and two more
        // because rounding the centre can shift it by half a texel either way. A slice of 1024
        // leaves 1016.
        const float texelSize = 2 * sphere.w / (float(texels) - 2 * Border - 2),
                    half = texelSize * float(texels) / 2;
        const Vector3 centre =
            glm::round(Vector3(view * Vector4(Vector3(sphere), 1)) / texelSize) * texelSize;
        // The near plane reaches back to the nearest caster, with a texel to spare, so that
        // casters between the light and the sphere are drawn. Both distances are measured from the
        // world's origin, which makes them comparable.
        const Matrix4x4 projection =
            OrthographicMatrix(centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                               std::min(-centre.z - half, _nearestCaster - texelSize), -centre.z + half);
        matrices[i] = DrawSlice(frame, light, _filter, map,
                                {{i % 2 * texels, i / 2 * texels, texels, texels},
                                 view,
                                 projection,
                                 {-light.GetTransform().Forward(), 0},
                                 texelSize});
        // The last component is the squared radius, ready to be compared with a squared distance.
        spheres[i] = {Vector3(sphere), sphere.w * sphere.w};
    }

    Shader::Globals().SetArray<Matrix4x4>(CascadeMatricesId, matrices);
    Shader::Globals().SetArray<Vector4>(CascadeSpheresId, spheres);
    Shader::Globals().SetVector(MainShadowId, {std::min(light.ShadowStrength, 1.f), FilterTaps(light), 0, 0});
    Shader::GlobalKeywords().Set(ShadowKeywords::Main, true);
    Graphics::SetTarget(&map);
    light.ExecuteCommandBuffers(LightEvent::AfterShadowMap);
}

bool AdditionalLightsShadowPass::Setup(CameraFrame& frame) {
    _sliceCount = 0;
    // A negative first component marks a light without shadows, since a real first slice is 0 or
    // more. Execute skips by this mark.
    _shadows.fill(Vector4(-1));
    if (!frame.Asset->AdditionalLightShadows || frame.ShadowDistance <= 0) return false;
    for (size_t i = 0; i < frame.Lights.Additional.size(); ++i) {
        const Light& light = *frame.Lights.Additional[i];
        const int slices = light.Type == LightType::Point ? 6 : 1;
        // A light that does not fit is passed over without ending the search: with 12 slices
        // taken, a point light's 6 exceed 16, but a later spot light still gets one.
        if (light.Type == LightType::Directional || !CastsShadows(light) || _sliceCount + slices > MaxSlices)
            continue;
        _shadows[i] = {_sliceCount, std::min(light.ShadowStrength, 1.f), FilterTaps(light), slices};
        _sliceCount += slices;
    }
    return _sliceCount > 0;
}

void AdditionalLightsShadowPass::Execute(CameraFrame& frame) {
    const int resolution = frame.Asset->AdditionalShadowResolution();
    // The smallest square grid that holds the slices: 7 need 3 columns, 682 texels apart at 2048.
    // A count of 0 would divide by zero, which Setup's result rules out.
    const int columns = static_cast<int>(std::ceil(std::sqrt(_sliceCount))), spacing = resolution / columns;
    RenderTexture& map = BeginMap(frame, AdditionalMapId, resolution, resolution);
    std::array<Matrix4x4, MaxSlices> matrices;
    for (size_t i = 0; i < frame.Lights.Additional.size(); ++i) {
        if (_shadows[i].x < 0) continue;
        const Light& light = *frame.Lights.Additional[i];
        const bool isPoint = light.Type == LightType::Point;
        // A light with a lower resolution fills a corner of its cell, while the spacing of the
        // grid stays the same.
        const int texels = LimitResolution(light, spacing);
        // Widens the view so that the filter's border lies outside the light's own angle. A point
        // light's face of 512 texels gets 512 / 506, about 1.012, which opens it from 90 to about
        // 90.7 degrees.
        const float slope = (isPoint ? 1 : std::tan(glm::radians(ConeAngle(light) / 2))) * float(texels) /
                            (float(texels) - 2 * Border);
        const Matrix4x4 projection =
            PerspectiveMatrix(glm::degrees(2 * std::atan(slope)), 1, light.Range / 200, light.Range);
        const Vector3 position = light.GetTransform().Position();
        light.ExecuteCommandBuffers(LightEvent::BeforeShadowMap);
        for (int face = 0; face < int(_shadows[i].w); ++face) {
            Vector3 axis;
            // Faces 0 to 5 look along +x, -x, +y, -y, +z and -z: face 3 gives axis 1 and an odd
            // remainder, hence -y.
            axis[face / 2] = face % 2 ? -1 : 1;
            // The two y faces take z as their up vector, because one parallel to the direction of
            // view would not define a rotation.
            const Quaternion rotation =
                isPoint ? LookRotation(axis, face / 2 == 1 ? Vector3(0, 0, 1) : Vector3(0, 1, 0))
                        : glm::normalize(light.GetTransform().Rotation());
            // Faces take consecutive slices, laid out row by row: in 3 columns, slice 4 sits in
            // column 1 of row 1.
            const int slice = int(_shadows[i].x) + face;
            matrices[slice] =
                DrawSlice(frame, light, _filter, map,
                          {{slice % columns * spacing, slice / columns * spacing, texels, texels},
                           ViewMatrix(position, rotation),
                           projection,
                           {position, 1},
                           2 * slope / float(texels)});
        }
        light.ExecuteCommandBuffers(LightEvent::AfterShadowMap);
    }
    Shader::Globals().SetArray<Vector4>(LightShadowsId, _shadows);
    Shader::Globals().SetArray<Matrix4x4>(SlicesId, matrices);
    Shader::GlobalKeywords().Set(ShadowKeywords::Additional, true);
}

}  // namespace qel
