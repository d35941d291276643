#pragma once

#include "engine/gfx/renderer.h"

namespace qel {

/// How every light beam looks: content's settings asset, which the framework loads at start-up.
class LightBeamSettings final : public Object {
public:
    Ref<Material>
        BeamMaterial;  ///< Additive, fading toward the rim and the end; see shaders/light_beam.shader.
    int32_t Sides = 24;
    float Intensity = 1;
};

/// A cone of light that glows in the air, along its transform's z axis. It draws nothing until the settings
/// are there.
class VolumetricLightBeam final : public Renderer {
public:
    Color color{1, 1, 1, 1};
    float spotAngle = 35;  ///< The whole cone, in degrees.
    float fallOffEnd = 3;  ///< Its length.

    /// Set by the start-up, cleared by the clean-up.
    static inline Ref<LightBeamSettings> Settings;

    /// Drops the meshes that the beams share.
    static void CleanUp();

    Mesh* Shape() override;
    void BeforeDraw(const Camera*) override;

private:
    void OnDestroy() override;

    Ref<Mesh> _cone;
    std::tuple<float, float, int> _builtFor{-1, -1, -1};
};

}  // namespace qel
