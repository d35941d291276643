/*
 * Applies baked lighting to the global lightmap settings and to single lights, and starts and
 * cleans up the volumetric beams.
 */
#include "framework/render/world/lighting_calls.h"

#include "engine/gfx/light_beam.h"
#include "framework/render/world/scene_lighting.h"
#include "framework/resources/res_manager.h"

namespace qel {

void ResCache::SetSceneData(Target<SceneObject> go, const std::string& path) {
    Attach<SceneData>(go, path, [](SceneObject& target, SceneData& data, Binding&) {
        auto* behaviour = target.GetComponent<LightmapBehaviour>();
        // An existing behaviour is reused, so setting scene data again does not pile up components
        // on the object.
        if (!behaviour) behaviour = &target.AddComponent<LightmapBehaviour>();
        behaviour->SetupLightmap(&data);
        return &data;
    });
}

void ResCache::ClearLightmaps() {
    LightmapSettings::Lightmaps.clear();
    LightmapSettings::Probes = nullptr;
}

void ResCache::SetLightProbes(LightProbes* lightProbes) {
    // Null takes the probes away and leaves the lightmaps, unlike ClearLightmaps, which drops
    // both.
    LightmapSettings::Probes = lightProbes;
}

void ResCache::SetLightBaking(Light* light) {
    // A null light is ignored.
    if (!light) return;
    light->ProbeOcclusionLightIndex = 0;
    light->OcclusionMaskChannel = 0;
    light->BakeType = LightBakeType::Mixed;
    light->MixedMode = MixedLightingMode::Shadowmask;
    light->IsBaked = true;
}

bool ResCache::IsSceneUseShadowmask() {
    // One entry with a mask is enough; with no lightmaps at all the answer is false.
    return std::ranges::any_of(LightmapSettings::Lightmaps,
                               [](const LightmapData& entry) { return entry.ShadowMask; });
}

void LightBeams::Run() {
    VolumetricLightBeam::Settings = ResManager::LoadAsset<LightBeamSettings>("LightBeams/Settings");
}

void LightBeams::Reset() {
    VolumetricLightBeam::CleanUp();
}

}  // namespace qel
