#pragma once

#include "engine/pipeline/post_process.h"

namespace qel {

/// Exposure, tone mapping and colour adjustments, through a look-up table that is baked when they change.
class ColorGrading final : public PostEffect {
public:
    /// Tone mapping is 0 for none, 1 to roll the highlights off, 2 to add a film's contrast to that. The
    /// exposure is in stops and the hue shift in degrees; contrast, saturation and temperature run from -100
    /// to 100.
    static const VolumeParameter toneMapping, exposure, contrast, saturation, hueShift, temperature,
        colorFilter;

    explicit ColorGrading(Shader* shader) : _material(shader) {}

    bool Setup(CameraFrame& frame) override;
    void Apply(CameraFrame& frame, RenderTexture& source, const DrawTarget& destination) override;

private:
    OwnedMaterial _material;
    TemporaryTexture _table;
    std::array<Vector4, 3> _baked;
};

}  // namespace qel
