#pragma once

#include "engine/gfx/baked_lighting.h"
#include "engine/gfx/light.h"
#include "framework/resources/attach/attach.h"

/// The attach and scene calls of ResCache about scene lighting.
namespace qel::ResCache {

/// Applies the scene data at `path` through the object's LightmapBehaviour, which it adds when there is none.
void SetSceneData(Target<SceneObject> go, const std::string& path);

/// No lightmaps, and no light probes.
void ClearLightmaps();
void SetLightProbes(LightProbes* lightProbes);

/// Marks the light as mixed, baked with a shadow mask whose first channel is its own.
void SetLightBaking(Light* light);

/// Whether a current lightmap has a shadow mask.
bool IsSceneUseShadowmask();

}  // namespace qel::ResCache

namespace qel::LightBeams {

/// The root's start-up and clean-up of the volumetric light beams: their settings asset from the resources.
void Run();
void Reset();

}  // namespace qel::LightBeams
