/*
 * Grades the picture in two passes: one bakes the adjustments into a look-up table, the other
 * applies that table to the source. Setup skips the effect while its parameters are all at their
 * initial values. Apply keeps the table between frames and bakes again only when a value in its
 * key changes.
 */
#include "engine/pipeline/color_grading.h"

#include "engine/gfx/graphics_device.h"

namespace qel {
namespace {

constexpr std::string_view Effect = "ColorGrading";
constexpr int BakePass = 0, ApplyPass = 1;

const ShaderId TableId = "_Table", GradeId = "_Grade", FilterId = "_ColorFilter",
               LookupTableId = "_LookupTable";

}  // namespace

const VolumeParameter ColorGrading::toneMapping{Effect, "toneMapping", 0, 0, 2, VolumeParameter::Stepped};
const VolumeParameter ColorGrading::exposure{Effect, "exposure", 0, -16, 16};
const VolumeParameter ColorGrading::contrast{Effect, "contrast", 0, -100, 100};
const VolumeParameter ColorGrading::saturation{Effect, "saturation", 0, -100, 100};
const VolumeParameter ColorGrading::hueShift{Effect, "hueShift", 0, -180, 180};
const VolumeParameter ColorGrading::temperature{Effect, "temperature", 0, -100, 100};
const VolumeParameter ColorGrading::colorFilter{Effect, "colorFilter", 1, 0, 16};

bool ColorGrading::Setup(CameraFrame& frame) {
    // Picks parameters by effect name, so a new one declared with Effect counts without a change
    // here.
    const bool isActive = std::ranges::any_of(VolumeParameter::All(), [&](const VolumeParameter* parameter) {
        return parameter->Effect == Effect && frame.Volumes.Vector(*parameter) != parameter->Initial;
    });
    return isActive && _material;
}

void ColorGrading::Apply(CameraFrame& frame, RenderTexture& source, const DrawTarget& destination) {
    const VolumeStack& volumes = frame.Volumes;
    const int size = frame.Asset->GradingLutSize();
    const bool isHdr = frame.Asset->GradingMode == ColorGradingMode::HighDynamicRange &&
                       GraphicsDevice::Get().RendersToFloats;
    // The key of the baked table. Contrast 50 becomes a factor of 1.5 and -100 becomes 0;
    // temperature 100 becomes 0.25. Exposure is left out, so changing it alone does not bake
    // again.
    const std::array<Vector4, 3> wanted = {Vector4(size, isHdr, volumes[toneMapping], 0),
                                           Vector4(1 + volumes[contrast] / 100, 1 + volumes[saturation] / 100,
                                                   glm::radians(volumes[hueShift]),
                                                   volumes[temperature] / 400),
                                           volumes.Vector(colorFilter)};
    ShaderValues& values = _material->Values;
    // Exposure is in stops: 1 gives a factor of 2, and -1 gives 0.5. It is set on each call
    // because it is not part of the key.
    values.SetVector(TableId, {Vector3(wanted[0]), std::exp2(volumes[exposure])});
    // The exchange stores the new key and yields the old one for the comparison. The check of
    // _table forces a bake when there is no table yet, whatever the key says.
    if (std::exchange(_baked, wanted) != wanted || !_table) {
        values.SetVector(GradeId, wanted[1]);
        values.SetVector(FilterId, wanted[2]);
        // Lets go of the old table first, so that two are not held at once.
        _table = {};
        // A size of 32 makes a table 1024 wide and 32 high.
        _table =
            TemporaryTexture({size * size, size, isHdr ? TextureFormat::RGBAHalf : TextureFormat::RGBA32});
        Graphics::Blit(nullptr, _table, _material, BakePass);
    }
    values.SetTexture(LookupTableId, _table);
    destination.Bind();
    Graphics::DrawFullscreen(&source, _material, ApplyPass);
}

}  // namespace qel
