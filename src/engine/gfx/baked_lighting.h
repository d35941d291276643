#pragma once

#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"

#include <array>

/// Light that was worked out ahead: lightmaps with their shadow masks, light probes and reflection probes. The
/// pipeline hands each renderer its share as renderer values; glsl/baked.glsl reads them.
namespace qel {

struct LightmapData {
    Ref<Texture> LightmapColor;
    Ref<Texture> ShadowMask;  ///< Null when the lightmap has none.
};

enum class LightmapsMode { NonDirectional, CombinedDirectional };

/// Order-2 spherical harmonics, nine coefficients for each of red, green and blue.
using SphericalHarmonics = std::array<float, 27>;

/// A baked set of light probes.
class LightProbes final : public Object {
public:
    std::vector<Vector3> Positions;
    std::vector<float> Coefficients;  ///< 27 for each position: the nine of red, then of green, then of blue.

    int Count() const { return static_cast<int>(std::min(Positions.size(), Coefficients.size() / 27)); }

    /// The light at a point: the nearest four probes, weighted by the inverse of the squared distance. False
    /// when there is no probe.
    bool Interpolate(Vector3 point, SphericalHarmonics& light) const;
};

namespace LightmapSettings {

inline LightmapsMode Mode = LightmapsMode::NonDirectional;
inline std::vector<LightmapData> Lightmaps;
inline Ref<LightProbes> Probes;

}  // namespace LightmapSettings

/// A box in which renderers reflect its cubemap instead of the scene's.
class ReflectionProbe final : public Component {
public:
    Ref<Texture> BakedTexture;
    Vector3 Size{10, 10, 10};
    float Intensity = 1;
    int Importance = 1;  ///< Of two boxes around a renderer, the more important one wins.

    static const std::vector<ReflectionProbe*>& All();

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Gives the renderer its lightmap, its light from the probes and its reflection probe, before it is drawn.
void ApplyBakedLighting(Renderer& renderer);

}  // namespace qel
