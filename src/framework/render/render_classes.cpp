/*
 * Registers the rendering side of the engine with the class table that scripts call through.
 * DeclareRenderClasses is the entry: it declares the camera methods and the graphics settings from
 * here, calls the four parts declared in the header, then adds the gather types and the two helper
 * tables. The functions are bound as template arguments, so one that is removed or renamed in C++
 * breaks the build, while the quoted names are plain text that must be kept in step with the
 * scripts by hand.
 */
#include "framework/render/render_classes.h"

#include "engine/reflect/classes.h"
#include "framework/render/camera_ext.h"
#include "framework/render/graphics_manager.h"
#include "framework/render/pipeline/camera_hooks.h"
#include "framework/render/scene_queries.h"

namespace qel {
namespace {

// The camera itself is the object the method is called on, so only the other parameters are named:
// EnablePostProcessing takes a camera and a flag in C++, but lists just "enable". Points are
// passed as three numbers, not as a vector.
void DeclareCameraMethods(Classes& classes) {
    classes.Extend<Camera>()
        .Method<&CameraExt::ScreenPointToRay>("ScreenPointToRay", "x", "y", "z")
        .Method<&CameraExt::ScreenToWorldPoint>("ScreenToWorldPoint", "x", "y", "z")
        .Method<&CameraExt::WorldToScreenPoint>("WorldToScreenPoint", "x", "y", "z")
        .Method<&CameraExt::WorldToViewportPoint>("WorldToViewportPoint", "x", "y", "z")
        .Method<&CameraExtensions::EnablePostProcessing>("EnablePostProcessing", "enable")
        .Method<&CameraExtensions::SetAntialiasing>("SetAntialiasing", "mode", "quality");
}

// The quoted names after the first are those of the parameters, in the order of the C++ signature.
// A parameter that is added or moved there needs the same change here.
void DeclareGraphicsManager(Classes& classes) {
    using namespace GraphicsManager;
    classes.Static("GraphicsManager")
        .Function<&SetEnableDepthTexture>("SetEnableDepthTexture", "enable")
        .Function<&SetEnableOpaqueTexture>("SetEnableOpaqueTexture", "enable")
        .Function<&SetEnableHDR>("SetEnableHDR", "enable")
        .Function<&SetMsaaSampleCount>("SetMsaaSampleCount", "count")
        .Function<&SetRenderScale>("SetRenderScale", "scale")
        .Function<&SetShadowResolution>("SetShadowResolution", "resolution")
        .Function<&SetEnableMainLightShadow>("SetEnableMainLightShadow", "enable")
        .Function<&SetMaxAdditionalLightsCount>("SetMaxAdditionalLightsCount", "count")
        .Function<&SetEnableAdditionalLightsShadow>("SetEnableAdditionalLightsShadow", "enable")
        .Function<&SetShadowDistance>("SetShadowDistance", "distance")
        .Function<&SetEnableScreenSpaceShadow>("SetEnableScreenSpaceShadow", "enable")
        .Function<&SetLayerMask>("SetLayerMask", "type", "layer")
        .Function<&AddLayerMasks>("AddLayerMasks", "type", "layers")
        .Function<&RemoveLayerMasks>("RemoveLayerMasks", "type", "layers")
        .Function<&SetTransparentReceiveShadow>("SetTransparentReceiveShadow", "enable")
        .Function<&SetFeaturesEnable>("SetFeaturesEnable", "names", "enable")
        .Function<&AddFeatureLayerMasks>("AddFeatureLayerMasks", "name", "layers")
        .Function<&RemoveFeatureLayerMasks>("RemoveFeatureLayerMasks", "name", "layers")
        .Function<&SetColorGradingMode>("SetColorGradingMode", "mode")
        .Function<&SetColorGradingLutSize>("SetColorGradingLutSize", "size")
        .Function<&SetTAAEnable>("SetTAAEnable", "enable")
        .Function<&SetTerrainInfoEnable>("SetTerrainInfoEnable", "enable")
        .Function<&SetSupportsCameraTransparentTexture>("SetSupportsCameraTransparentTexture", "type",
                                                        "scale")
        .Function<&SetCustomFOVToOneMaterial>("SetCustomFOVToOneMaterial", "mat", "sourceCamera",
                                              "customFOVWeight", "customFOV")
        .Function<&SetShadowCascadeCount>("SetShadowCascadeCount", "count", "splitRatio");
}

}  // namespace

void DeclareRenderClasses(Classes& classes) {
    DeclareCameraMethods(classes);
    DeclareGraphicsManager(classes);
    DeclareMaterialParameterClasses(classes);
    DeclareWorldRenderClasses(classes);
    DeclareGpuParticleClasses(classes);
    DeclareEffectClasses(classes);
    // UIRenderer tests only for RENDER_RESULT and takes other values as blur, so a new value here
    // would land in the blur slot until FindGatherers knows it.
    classes.Enum<GatherType>("GatherType", {{"RENDER_RESULT", GatherType::RENDER_RESULT},
                                            {"BLUR_RESULT", GatherType::BLUR_RESULT}});
    // Only OverlapCircleAll has a default: without a mask it uses -1, which has all bits set and
    // so takes in all layers. This repeats the default in scene_queries.h, which a function
    // pointer does not carry, so both must change together.
    classes.Static("SceneUtils")
        .Function<&SceneUtils::RayCastIn3D>("RayCastIn3D", "ray")
        .Function<&SceneUtils::RayCastHitInfo>("RayCastHitInfo", "ray")
        .Function<&SceneUtils::RayCastHitInfoAll>("RayCastHitInfoAll", "ray", "maxDistance", "layerMask")
        .Function<&SceneUtils::OverlapCircle>("OverlapCircle", "x", "y", "radius")
        .Function<&SceneUtils::OverlapCircleAll>("OverlapCircleAll", "x", "y", "radius",
                                                 Arg("layerMask", -1));
    // The script name need not be the C++ one, as SetPhysicsAutoSimulation shows.
    // SetSupportsCameraTransparentTexture is the same function as under GraphicsManager, so a
    // change to its parameters has to be made in both tables.
    classes.Static("QelUtils")
        .Function<&Physics::SetAutoSimulation>("SetPhysicsAutoSimulation", "on")
        .Function<&QelUtils::CreateCamera>("CreateCamera", "name", "tag")
        .Function<&QelUtils::IsSupportARGB32>("IsSupportARGB32")
        .Function<&QelUtils::IsSupportARGBHalf>("IsSupportARGBHalf")
        .Function<&GraphicsManager::SetSupportsCameraTransparentTexture>(
            "SetSupportsCameraTransparentTexture", "type", "scale");
}

}  // namespace qel
