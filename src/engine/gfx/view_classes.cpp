/*
 * Registers the camera and light types, with their enums, in a Classes registry under names given
 * as strings. Each class is one chain of calls that binds a name to a data member, to accessors or
 * to a function. The small helpers and lambdas stand in where a plain member would not do, because
 * a value needs a check, a conversion or a reset. DeclareViewClasses is the entry point and runs
 * both declarations on the registry it is given.
 */
#include "engine/base/failure.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/gfx_classes.h"
#include "engine/gfx/light.h"

namespace qel {
namespace {

// The getter half of PixelRect: it turns the pixel area into a Rect of floats, while
// Camera::SetPixelArea is the setter half.
Rect PixelRectOf(const Camera& camera) {
    const PixelRect area = camera.PixelArea();
    return {float(area.x), float(area.y), float(area.width), float(area.height)};
}

void SetAspect(Camera& camera, float aspect) {
    // Written as a negated comparison so that NaN is refused too; `aspect <= 0` would let it
    // through. The throw comes before the assignment, so a refused value leaves the earlier
    // override in place.
    if (!(aspect > 0)) throw Failure("an aspect must be above 0, got {}", aspect);
    // The override stays set until ResetAspect empties it.
    camera.AspectOverride = aspect;
}

// Sets the shader and the tag together, so a new shader is never left with the tag of an earlier
// call. Called without arguments, it stores a null shader and the default tag, which replaces
// whatever pair was there.
void SetReplacementShader(Camera& camera, Shader* shader, std::string tag) {
    camera.ReplacementShader = shader;
    camera.ReplacementTag = std::move(tag);
}

// The strings are the published names and do not follow the C++ ones: the member Clearing appears
// as "ClearFlags" and Path as "RenderingPath". Renaming a member therefore leaves its published
// name alone, while editing a string changes what users of the registry must ask for.
void DeclareCamera(Classes& classes) {
    classes.Enum<ClearFlags>("ClearFlags", {{"Skybox", ClearFlags::Skybox},
                                            {"SolidColor", ClearFlags::SolidColor},
                                            {"Depth", ClearFlags::Depth},
                                            {"Nothing", ClearFlags::Nothing}});
    classes.Enum<CameraType>("CameraType", {{"Game", CameraType::Game},
                                            {"Reflection", CameraType::Reflection},
                                            {"Preview", CameraType::Preview}});
    classes.Enum<RenderingPath>("RenderingPath", {{"Forward", RenderingPath::Forward}});
    // Ray is registered without a base class, whereas Camera and Light name Component as theirs.
    classes.Add<Ray>("Ray").Field<&Ray::origin>("origin").Field<&Ray::direction>("direction");
    // Plain fields are bound straight to the member, with no check here; a value that needs one is
    // a property with a setter, as Aspect is. The two matrix properties read through a method but
    // write to an override member, and the Reset methods empty that override again.
    // CameraToWorldMatrix is inverted anew at each read, so there is no second matrix to keep in
    // step, and it has no setter. PixelWidth and PixelHeight come from the same PixelArea() as
    // PixelRect, but keep its number type instead of turning into floats.
    classes.Add<Camera, Component>("Camera")
        .Field<&Camera::NearClip>("NearClip")
        .Field<&Camera::FarClip>("FarClip")
        .Field<&Camera::FieldOfView>("FieldOfView")
        .Field<&Camera::Orthographic>("Orthographic")
        .Field<&Camera::OrthographicSize>("OrthographicSize")
        .Field<&Camera::Depth>("Depth")
        .Field<&Camera::CullingMask>("CullingMask")
        .Field<&Camera::EventMask>("EventMask")
        .Field<&Camera::Clearing>("ClearFlags")
        .Field<&Camera::BackgroundColor>("BackgroundColor")
        .Field<&Camera::TargetTexture>("TargetTexture")
        .Field<&Camera::Viewport>("Viewport")
        .Field<&Camera::AllowHDR>("AllowHDR")
        .Field<&Camera::AllowMSAA>("AllowMSAA")
        .Field<&Camera::Type>("Type")
        .Field<&Camera::Path>("RenderingPath")
        .Property<&Camera::Main>("Main")
        .Property<&Camera::Current>("Current")
        .Property<&Camera::All>("All")
        .Property<&PixelRectOf, &Camera::SetPixelArea>("PixelRect")
        .Property<[](const Camera& camera) { return camera.PixelArea().width; }>("PixelWidth")
        .Property<[](const Camera& camera) { return camera.PixelArea().height; }>("PixelHeight")
        .Property<&Camera::Aspect, &SetAspect>("Aspect")
        .Property<&Camera::WorldToCameraMatrix, &Camera::ViewOverride>("WorldToCameraMatrix")
        .Property<&Camera::ProjectionMatrix, &Camera::ProjectionOverride>("ProjectionMatrix")
        .Property<[](const Camera& camera) { return glm::inverse(camera.WorldToCameraMatrix()); }>(
            "CameraToWorldMatrix")
        .Method<[](Camera& camera) { camera.AspectOverride.reset(); }>("ResetAspect")
        .Method<[](Camera& camera) { camera.ViewOverride.reset(); }>("ResetWorldToCameraMatrix")
        .Method<[](Camera& camera) { camera.ProjectionOverride.reset(); }>("ResetProjectionMatrix")
        .Method<&Camera::WorldToScreenPoint>("WorldToScreenPoint", "point")
        .Method<&Camera::WorldToViewportPoint>("WorldToViewportPoint", "point")
        .Method<&Camera::ScreenToWorldPoint>("ScreenToWorldPoint", "point")
        .Method<&Camera::ScreenToViewportPoint>("ScreenToViewportPoint", "point")
        .Method<&Camera::ViewportToWorldPoint>("ViewportToWorldPoint", "point")
        .Method<&Camera::ViewportToScreenPoint>("ViewportToScreenPoint", "point")
        .Method<&Camera::ScreenPointToRay>("ScreenPointToRay", "point")
        .Method<&Camera::ViewportPointToRay>("ViewportPointToRay", "point")
        .Method<&SetReplacementShader>("SetReplacementShader", Arg("shader", nullptr), Arg("tag", ""))
        .Method<&Camera::Render>("Render");
}

// Follows the pattern of DeclareCamera: first the enums, then the class that has fields of those
// types. A value added to one of the C++ enums has no published name until it is listed here as
// well.
void DeclareLight(Classes& classes) {
    classes.Enum<LightType>(
        "LightType",
        {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}});
    classes.Enum<LightShadows>(
        "LightShadows",
        {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
    classes.Enum<LightBakeType>("LightBakeType", {{"Realtime", LightBakeType::Realtime},
                                                  {"Mixed", LightBakeType::Mixed},
                                                  {"Baked", LightBakeType::Baked}});
    classes.Enum<MixedLightingMode>("MixedLightingMode", {{"IndirectOnly", MixedLightingMode::IndirectOnly},
                                                          {"Shadowmask", MixedLightingMode::Shadowmask},
                                                          {"Subtractive", MixedLightingMode::Subtractive}});
    classes.Enum<LightEvent>("LightEvent", {{"BeforeShadowMap", LightEvent::BeforeShadowMap},
                                            {"AfterShadowMap", LightEvent::AfterShadowMap}});
    classes.Enum<LightRenderMode>("LightRenderMode", {{"Auto", LightRenderMode::Auto},
                                                      {"Important", LightRenderMode::Important},
                                                      {"NotImportant", LightRenderMode::NotImportant}});
    // Two members are published under other names: Tint as "Color" and MixedMode as
    // "MixedLightingMode". The number of command buffers has only a getter, since the buffers are
    // changed through the three methods at the end. The strings after a method's name are its
    // parameter names, in the order of the C++ parameters.
    classes.Add<Light, Component>("Light")
        .Field<&Light::Type>("Type")
        .Field<&Light::Tint>("Color")
        .Field<&Light::Intensity>("Intensity")
        .Field<&Light::Range>("Range")
        .Field<&Light::SpotAngle>("SpotAngle")
        .Field<&Light::InnerSpotAngle>("InnerSpotAngle")
        .Field<&Light::CullingMask>("CullingMask")
        .Field<&Light::RenderingLayerMask>("RenderingLayerMask")
        .Field<&Light::RenderMode>("RenderMode")
        .Field<&Light::Shadows>("Shadows")
        .Field<&Light::ShadowStrength>("ShadowStrength")
        .Field<&Light::ShadowResolution>("ShadowResolution")
        .Field<&Light::ShadowBias>("ShadowBias")
        .Field<&Light::ShadowNormalBias>("ShadowNormalBias")
        .Field<&Light::Cookie>("Cookie")
        .Field<&Light::CookieSize>("CookieSize")
        .Field<&Light::IsBaked>("IsBaked")
        .Field<&Light::BakeType>("BakeType")
        .Field<&Light::MixedMode>("MixedLightingMode")
        .Field<&Light::OcclusionMaskChannel>("OcclusionMaskChannel")
        .Field<&Light::ProbeOcclusionLightIndex>("ProbeOcclusionLightIndex")
        .Property<&Light::CommandBufferCount>("CommandBufferCount")
        .Method<&Light::AddCommandBuffer>("AddCommandBuffer", "event", "commands")
        .Method<&Light::RemoveCommandBuffer>("RemoveCommandBuffer", "event", "commands")
        .Method<&Light::RemoveAllCommandBuffers>("RemoveAllCommandBuffers");
}

}  // namespace

void DeclareViewClasses(Classes& classes) {
    DeclareCamera(classes);
    DeclareLight(classes);
}

}  // namespace qel
