/*
 * Turns the volume settings into shader values and draws the blur in two passes. Setup decides for
 * each camera whether the effect runs and asks for the depth texture; Apply reads the settings
 * again, fills the material and draws. The first pass renders the source into a temporary texture
 * with an alpha channel, and the second reads that texture and writes the destination. Both modes
 * share these passes and differ only in the vectors they set.
 */
#include "engine/pipeline/depth_of_field.h"

namespace qel {
namespace {

constexpr std::string_view Effect = "DepthOfField";
constexpr int RadiusPass = 0, GatherPass = 1;
constexpr float FilmHeight = 0.024f;

/// The widest blurs, as shares of the picture's height.
constexpr float GaussianRadius = 0.008f, BokehRadius = 0.015f;

const ShaderId FocusId = "_Focus", KernelId = "_Kernel", BladesId = "_Blades", SourceId = "_SourceTex";

}  // namespace

const VolumeParameter DepthOfField::mode{Effect, "mode", 0, 0, 2, VolumeParameter::Stepped};
const VolumeParameter DepthOfField::gaussianStart{Effect, "gaussianStart", 10, 0};
const VolumeParameter DepthOfField::gaussianEnd{Effect, "gaussianEnd", 30, 0};
const VolumeParameter DepthOfField::gaussianMaxRadius{Effect, "gaussianMaxRadius", 1, 0.25f, 4};
const VolumeParameter DepthOfField::highQualitySampling{Effect, "highQualitySampling",   0, 0,
                                                        1,      VolumeParameter::Stepped};
const VolumeParameter DepthOfField::focusDistance{Effect, "focusDistance", 10, 0.1f};
const VolumeParameter DepthOfField::focalLength{Effect, "focalLength", 50, 1, 300};
const VolumeParameter DepthOfField::aperture{Effect, "aperture", 5.6f, 1, 32};
const VolumeParameter DepthOfField::bladeCount{Effect, "bladeCount", 5, 3, 9, VolumeParameter::Stepped};
const VolumeParameter DepthOfField::bladeCurvature{Effect, "bladeCurvature", 1, 0, 1};
const VolumeParameter DepthOfField::bladeRotation{Effect, "bladeRotation", 0, -180, 180};

bool DepthOfField::Setup(CameraFrame& frame) {
    if (frame.Volumes[mode] == float(Off) || frame.IsOverlay || !_material) return false;
    // The assignment is also the result: an effect that runs has always asked for depth.
    return frame.RequiresDepthTexture = true;
}

void DepthOfField::Apply(CameraFrame& frame, RenderTexture& source, const DrawTarget& destination) {
    const VolumeStack& volumes = frame.Volumes;
    ShaderValues& values = _material->Values;
    if (volumes[mode] == float(Bokeh)) {
        // The thin lens's circle of confusion for a point at infinity.
        const float lens = volumes[focalLength] / 1000, focus = volumes[focusDistance];
        // Lengths are in metres here. With the defaults this is 0.05 * 0.05 / (5.6 * 9.95), about
        // 0.000045. The lower bound keeps the divisor positive when the focus lies within the
        // focal length, as with 0.1 and 0.3.
        const float diameter = lens * lens / (volumes[aperture] * std::max(focus - lens, 0.01f));
        // Half the diameter over the film's height is a radius as a share of the picture; dividing
        // by BokehRadius makes it a share of the widest blur, about 0.062 with the defaults.
        values.SetVector(FocusId, {focus, diameter / 2 / FilmHeight / BokehRadius, 0, 0});
        values.SetVector(KernelId, {1, BokehRadius * float(source.Height()), 48, 0});
        values.SetVector(BladesId, {volumes[bladeCount], volumes[bladeCurvature],
                                    glm::radians(volumes[bladeRotation]), 0});
    } else {
        values.SetVector(FocusId, {volumes[gaussianStart], volumes[gaussianEnd], 0, 0});
        // Scaled by the height, the radius is in pixels: 0.008 * 1 * 1080 is 8.64.
        values.SetVector(KernelId, {0, GaussianRadius * volumes[gaussianMaxRadius] * float(source.Height()),
                                    volumes[highQualitySampling] ? 32 : 12, 0});
        values.SetVector(BladesId, {6, 1, 0, 0});
    }
    values.SetTexture(SourceId, &source);

    TargetDescription withAlpha = source.Description().Flat();
    // A floating-point source stays floating-point, so bright values are not cut off between the
    // passes.
    withAlpha.Format =
        FormatInfo::Of(withAlpha.Format).IsFloat() ? TextureFormat::RGBAHalf : TextureFormat::RGBA32;
    const TemporaryTexture withRadius(withAlpha);
    Graphics::Blit(&source, withRadius, _material, RadiusPass);
    destination.Bind();
    Graphics::DrawFullscreen(withRadius, _material, GatherPass);
}

}  // namespace qel
