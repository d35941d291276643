/*
 * Registers the types of baked lighting and of the light beam with `classes`, tying each name
 * given as a string to a member pointer. The chained calls after `Add` or `Static` belong to the
 * class it opened, and a second template argument names the base.
 */
#include "engine/gfx/baked_lighting.h"
#include "engine/gfx/gfx_classes.h"
#include "engine/gfx/light_beam.h"

namespace qel {

void DeclareBakedLightingClasses(Classes& classes) {
    classes.Enum<LightmapsMode>("LightmapsMode",
                                {{"NonDirectional", LightmapsMode::NonDirectional},
                                 {"CombinedDirectional", LightmapsMode::CombinedDirectional}});
    classes.Add<LightmapData>("LightmapData")
        .Field<&LightmapData::LightmapColor>("lightmapColor")
        .Field<&LightmapData::ShadowMask>("shadowMask");
    // `Count` is given a getter alone: it follows from the sizes of the two arrays, so there is
    // nothing to assign.
    classes.Add<LightProbes, Object>("LightProbes")
        .Field<&LightProbes::Positions>("Positions")
        .Field<&LightProbes::Coefficients>("Coefficients")
        .Property<&LightProbes::Count>("Count");
    // `LightmapSettings` is a namespace of inline variables, with no type to add. Each property
    // names the same variable twice, for reading and for writing.
    classes.Static("LightmapSettings")
        .Property<&LightmapSettings::Mode, &LightmapSettings::Mode>("lightmapsMode")
        .Property<&LightmapSettings::Lightmaps, &LightmapSettings::Lightmaps>("lightmaps")
        .Property<&LightmapSettings::Probes, &LightmapSettings::Probes>("lightProbes");
    classes.Add<ReflectionProbe, Component>("ReflectionProbe")
        .Field<&ReflectionProbe::BakedTexture>("bakedTexture")
        .Field<&ReflectionProbe::Size>("size")
        .Field<&ReflectionProbe::Intensity>("intensity")
        .Field<&ReflectionProbe::Importance>("importance");
    classes.Add<LightBeamSettings, Object>("LightBeamSettings")
        .WithoutGlobal()
        .Stored<&LightBeamSettings::BeamMaterial>("BeamMaterial")
        .Stored<&LightBeamSettings::Sides>("Sides")
        .Stored<&LightBeamSettings::Intensity>("Intensity");
    // `Renderer` is named as the base here, where the probe above names `Component`.
    classes.Add<VolumetricLightBeam, Renderer>("VolumetricLightBeam")
        .Field<&VolumetricLightBeam::color>("color")
        .Field<&VolumetricLightBeam::spotAngle>("spotAngle")
        .Field<&VolumetricLightBeam::fallOffEnd>("fallOffEnd");
}

}  // namespace qel
