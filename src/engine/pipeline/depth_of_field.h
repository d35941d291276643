#pragma once

#include "engine/pipeline/post_process.h"

namespace qel {

/// Blurs by distance, for base cameras.
class DepthOfField final : public PostEffect {
public:
    enum Mode { Off, Gaussian, Bokeh };

    static const VolumeParameter mode;

    /// Gaussian: the blur grows from the start to the end distance.
    static const VolumeParameter gaussianStart, gaussianEnd, gaussianMaxRadius, highQualitySampling;

    /// Bokeh: a lens, with its focal length in millimetres and its aperture as an f-number.
    static const VolumeParameter focusDistance, focalLength, aperture, bladeCount, bladeCurvature,
        bladeRotation;

    explicit DepthOfField(Shader* shader) : _material(shader) {}

    bool Setup(CameraFrame& frame) override;
    void Apply(CameraFrame& frame, RenderTexture& source, const DrawTarget& destination) override;

private:
    OwnedMaterial _material;
};

}  // namespace qel
