#pragma once

#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"

/// Changes the active pipeline asset, its forward renderer data 0 and that data's features. Everything but
/// SetCustomFOVToOneMaterial throws while there is no such asset; without the data or the feature, nothing
/// happens.
namespace qel::GraphicsManager {

void SetEnableDepthTexture(bool enable);
void SetEnableOpaqueTexture(bool enable);
void SetEnableHDR(bool enable);
void SetMsaaSampleCount(int count);
void SetRenderScale(float scale);
void SetShadowResolution(int resolution);
void SetEnableMainLightShadow(bool enable);
void SetMaxAdditionalLightsCount(int count);
void SetEnableAdditionalLightsShadow(bool enable);
void SetShadowDistance(float distance);
void SetEnableScreenSpaceShadow(bool enable);
void SetColorGradingMode(int mode);
void SetColorGradingLutSize(int size);
void SetTerrainInfoEnable(bool enable);
void SetTransparentReceiveShadow(bool enable);
void SetTAAEnable(bool enable);

/// Type 1 is the scene's texture, 2 the UI's and 0 neither. `scale` is the number of a Downsampling.
void SetSupportsCameraTransparentTexture(int type, int scale);

/// Throws for a count outside 1 to 4, after it has stored the splits.
void SetShadowCascadeCount(int count, Vector3 splitRatio);

/// A type above 0 is the opaque mask, any other the transparent one. Only 0 and -1 are taken as a whole mask.
void SetLayerMask(int type, int layer);

/// Removing flips a layer's bit, so a layer that was absent enters; scripts use it to toggle.
void AddLayerMasks(int type, const std::vector<int>& layers);
void RemoveLayerMasks(int type, const std::vector<int>& layers);
void AddFeatureLayerMasks(const std::string& name, const std::vector<int>& layers);
void RemoveFeatureLayerMasks(const std::string& name, const std::vector<int>& layers);

void SetFeaturesEnable(const std::vector<std::string>& names, bool enable);

/// Gives a material the two scale terms of a projection with a field of view of its own, and their weight.
void SetCustomFOVToOneMaterial(Material* mat, const Camera* sourceCamera, float customFOVWeight,
                               float customFOV);

}  // namespace qel::GraphicsManager

namespace qel::QelUtils {

/// -1 until the device was probed, then 0 or 1.
inline int32_t supportARGBHalf = -1;

bool IsSupportARGB32();

/// Whether half-float render textures are offered, and also give back what is drawn into them.
bool IsSupportARGBHalf();

}  // namespace qel::QelUtils
