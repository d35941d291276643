/*
 * Checks lighting by its results: colours sampled from drawn pictures, and the values and keywords
 * found in the shader globals. Lighting supplies the textures and three SceneData assets, Room
 * builds three walls, and ResCache.SetSceneData brings the two together by binding lightmaps to
 * walls and replacing render settings. Tests of single lights build their objects in script, where
 * a component publishes when it is enabled or when the stage steps. The order of changes, steps
 * and reads therefore matters.
 */
#include "engine/gfx/baked_lighting.h"
#include "engine/gfx/shader.h"
#include "framework/render/world/scene_lighting.h"
#include "support/art.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using namespace testing;

// One probe whose light is green whatever the direction: the constant coefficient times 0.282095 is 1.
const std::string Probe = R"({"Class": "LightProbes", "Positions": [[0, 0, 0]], "Coefficients": [
    0, 0, 0, 0, 0, 0, 0, 0, 0,  3.5449, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0]})";

// The first RendererRefs record decides how an asset's records bind. In day.asset it has a name,
// so Left is found by name; in night.asset it has none, so the records go by RendererIndex, and
// the name in a later one is ignored. Each image has one colour, so it does not matter where a
// wall samples its lightmap.
GameFiles Lighting() {
    return {{"assets/lighting/red.png", Paint({"rr", "rr"}).EncodePng()},
            {"assets/lighting/blue.png", Paint({"bb", "bb"}).EncodePng()},
            {"assets/lighting/white.png", Paint({"ww", "ww"}).EncodePng()},
            {"assets/lighting/probe.asset", Probe},
            {"assets/lighting/day.asset", R"({"Class": "SceneData", "Fog": false, "AmbientMode": "Flat",
                "AmbientLight": [0.1, 0.1, 0.1, 1], "LightmapColors": ["lighting/red.png", "lighting/blue.png"],
                "ShadowMasks": ["lighting/white.png"], "LightProbes": "lighting/probe.asset",
                "RendererRefs": [{"RendererName": "Left", "LightmapIndex": 0, "LightmapOffsetScale": [1, 1, 0, 0]}]})"},
            {"assets/lighting/loaded.asset", R"({"Class": "SceneData", "UseLoadScene": true, "Fog": true,
                "LightmapColors": ["lighting/blue.png"]})"},
            {"assets/lighting/night.asset", R"({"Class": "SceneData", "LightmapColors": ["lighting/blue.png"],
                "ShadowMasks": ["lighting/red.png"], "RendererRefs": [
                    {"RendererIndex": 0, "LightmapIndex": 0}, {"RendererIndex": 9, "LightmapIndex": 0},
                    {"RendererIndex": 1, "LightmapIndex": 0, "RendererName": "ignored"}]})"}};
}

// The walls are 2 wide at x = -2, 0 and 2, so they touch without overlapping and a sample at a
// centre meets one wall. They are added in the order Left, Right, Back, which gives them renderer
// indices 0, 1 and 2. The position is set again after AddChild, so it holds whatever parenting
// does to it.
constexpr char Room[] = R"(
    room = SceneObject.New("room")
    function wall(name, x)
        local renderer = shape("Quad", material("Qel/Lit", RGB(1, 1, 1, 1)), V(x, 0, 0), V(2, 2, 1))
        renderer.SceneObject.Name = name
        ResCache.AddChild(room, renderer.SceneObject)
        renderer.Transform.Position = V(x, 0, 0)
        return renderer
    end
    left, right, back = wall("Left", -2), wall("Right", 2), wall("Back", 0))";

TEST(SceneLighting, LightmapsAndProbesChangeTheSurfaces) {
    Stage stage(Lighting());
    stage.Run(Room);
    // With probes off and no record of its own in day.asset, the back wall is left with the
    // ambient light.
    stage.Run("RenderSettings.AmbientSkyColor = RGB(0.2, 0.2, 0.2, 1) back.LightProbeUsage = 0");
    Picture picture = stage.Draw();
    const Color before = picture.At({-2, 0, 0});
    EXPECT_NEAR(before.g, before.r, 0.01);

    picture = stage.Draw("ResCache.SetSceneData(room, 'lighting/day')");
    EXPECT_THAT(picture.At({-2, 0, 0}), IsColor(1, 0, 0)) << "the lightmap";
    EXPECT_THAT(picture.At({2, 0, 0}), IsColor(0, 1, 0)) << "the probe";
    EXPECT_THAT(picture.At({0, 0, 0}), IsColor(0.1f, 0.1f, 0.1f)) << "the scene's ambient light";
    EXPECT_EQ(stage.Eval("left.LightmapIndex, right.LightmapIndex, ResCache.IsSceneUseShadowmask()"),
              "0, -1, true");

    // Lighting that came with a scene changes only the render settings.
    stage.Run("ResCache.SetSceneData(room, 'lighting/loaded')");
    // Still the two lightmaps of day.asset, though loaded.asset lists one of its own.
    EXPECT_EQ(stage.Eval("RenderSettings.Fog, #LightmapSettings.lightmaps"), "true, 2");
    stage.Run("ResCache.ClearLightmaps()");
    EXPECT_EQ(
        stage.Eval(
            "#LightmapSettings.lightmaps, LightmapSettings.lightProbes, ResCache.IsSceneUseShadowmask()"),
        "0, nil, false");
}

TEST(SceneLighting, BindsByIndexWhenTheFirstRecordHasNoNameAndSharesShadowMaskBlocks) {
    Stage stage(Lighting());
    stage.Run(Room);
    stage.Run("ResCache.SetSceneData(room, 'lighting/night')");
    auto& behaviour = *SceneObject::Find("room")->GetComponent<LightmapBehaviour>();
    ASSERT_EQ(behaviour.MeshRenderers.size(), 3);
    MeshRenderer &left = *behaviour.MeshRenderers[0], &right = *behaviour.MeshRenderers[1];
    EXPECT_EQ(left.LightmapIndex, 0);
    EXPECT_EQ(right.LightmapIndex, 0) << "record 2 binds by its index, in index mode";
    EXPECT_EQ(behaviour.MeshRenderers[2]->LightmapIndex, -1) << "record 1 points past the renderers";
    EXPECT_EQ(left.Block, right.Block) << "one block for one lightmap";
    EXPECT_THAT(left.Block.GetTexture("custom_ShadowMask"), NotNull());

    // New scene data brings new shadow masks, and the blocks show them.
    stage.Run("ResCache.SetSceneData(room, 'lighting/day')");
    // Going to day.asset and back replaces the textures, so a block that kept its first shadow
    // mask would fail the comparison with Lightmaps[0] below.
    stage.Run("ResCache.SetSceneData(room, 'lighting/night')");
    EXPECT_EQ(behaviour.SceneLightmapNum, 1);
    EXPECT_EQ(left.Block.GetTexture("custom_ShadowMask"), LightmapSettings::Lightmaps[0].ShadowMask.Get());
    behaviour.ChangeLightmap();
    EXPECT_EQ(left.LightmapIndex, 1) << "the slot past the scene's own lightmaps";
}

TEST(SceneLighting, ChoosesTheMainLightAndPublishesIt) {
    Stage stage;
    // Each light tests one rule of the choice. Bright is stronger than first and second but casts
    // no shadow, so it loses to them. Those two are equal, and the earlier wins. Hair has shadows
    // and the highest intensity, and is passed over for its layer alone.
    stage.Run(R"(
        sky = SceneObject.New("sky")
        function sun(name, intensity, shadows, angles)
            local object = SceneObject.New(name)
            object.Transform:SetParent(sky.Transform, false)
            object.Transform.EulerAngles = angles
            local light = object:AddComponent(Light)
            light.Type, light.Intensity, light.Color = LightType.Directional, intensity, RGB(1, 1, 1, 1)
            light.Shadows = shadows and LightShadows.Hard or LightShadows.None
            return light
        end
        first = sun("first", 1, true, V(90, 0, 0))
        second = sun("second", 1, true, V(0, 0, 0))
        bright = sun("bright", 5, false, V(0, 90, 0))
        hair = sun("hair", 9, true, V(0, 0, 0))
        hair.SceneObject.Layer = 11
        sky:AddComponent("ColorCorrectionUpdator"))");
    stage.Step(2);
    // The published direction points toward the light, against the way the light looks: looking
    // down gives y = 1, and bright, turned to look along +x, gives x = -1.
    const auto direction = [] { return Vector3(Shader::Globals().GetVector("MainLightDir")); };
    EXPECT_NEAR(direction().y, 1, 1e-4) << "the first of two equal shadow casters, looking down";
    stage.Run("first.SceneObject:SetActive(false) second.SceneObject:SetActive(false)");
    stage.Step();
    EXPECT_NEAR(direction().x, -1, 1e-4) << "the brightest without shadows, not the one on the hair layer";

    // First and second are inactive and hair is excluded, so no light can take over. The published
    // colour must drop to zero instead of keeping its last value.
    stage.Run("bright.Enabled = false");
    stage.Step();
    EXPECT_EQ(Shader::Globals().GetVector("MainLightColor_LC"), Vector4(0)) << "a disabled main light";

    stage.Run("bright.Enabled = true spot = bright.SceneObject:AddComponent('TrickySpotLight')");
    stage.Step();
    EXPECT_TRUE(Shader::GlobalKeywords().Has("MAIN_LIGHT_SPOT"));
    const Vector4 row = Shader::Globals().GetVector("SpotLightMatrix_R3");
    // Row 3 of the projection is (0, 0, 2 tan 15, 0), after a scale by 1 / range: 2 tan 15 / 10 times row 2 of
    // the world-to-local matrix, whose x is 1 for a light turned to look along x.
    const Matrix4x4 toLocal = glm::inverse(SceneObject::Find("bright")->GetTransform().LocalToWorldMatrix());
    // glm indexes by column first, so [0][2] is the x of row 2. The script sets neither range nor
    // angle, so the 10 and the 15 degrees are defaults.
    EXPECT_NEAR(row.x, toLocal[0][2] * 0.1f * 2 * std::tan(glm::radians(15.f)), 1e-4);
    // 2 * 0.268 / 10 = 0.0536. The fixed number also pins the sign, which the check above takes
    // from the matrix.
    EXPECT_NEAR(row.x, 0.0536f, 1e-3);
}

TEST(SceneLighting, SilhouetteLightPublishesWhatChanges) {
    Stage stage;
    // The component is added to an inactive object, so SetActive(true) is what enables it. The
    // values below are read without a step, which shows that enabling publishes at once.
    stage.Run(R"(
        rim = SceneObject.New("rim")
        rim:SetActive(false)
        light = rim:AddComponent("SilhouetteLight")
        rim:SetActive(true))");
    EXPECT_EQ(Shader::Globals().GetFloat("_SilhouetteLightDir"), -1);
    EXPECT_EQ(Shader::Globals().GetVector("_SilhouetteLightDirAngle"), Vector4(-1, 0, 0, 0));
    EXPECT_EQ(Shader::Globals().GetFloat("_Use_SilhouetteLightDirFreeAngle"), 1);
    auto& light = *SceneObject::Find("rim")->GetComponent<SilhouetteLight>();
    light.Side = true;
    light.BandWidth = 0.5f;
    stage.Step();
    EXPECT_EQ(Shader::Globals().GetFloat("_SilhouetteLightDir"), 1);
    EXPECT_EQ(Shader::Globals().GetFloat("_SilhouetteLightBand"), 0.5f) << "no lower bound while it runs";
    // Disabling zeroes the intensity without waiting for a step; otherwise the rim would stay lit
    // with no component behind it.
    light.SetEnabled(false);
    EXPECT_EQ(Shader::Globals().GetFloat("_SilhouetteLightIntensity"), 0);
    light.SetEnabled(true);
    EXPECT_EQ(light.BandWidth, 1) << "raised to 1 when enabled";
}

TEST(SceneLighting, TheRimLightBrightensTheEdgesOnItsSide) {
    Stage stage;
    stage.Run(R"(
        RenderSettings.AmbientSkyColor = RGB(0.2, 0.2, 0.2, 1)
        ball = shape("Sphere", material("Qel/Lit", RGB(1, 1, 1, 1)), V(0, 0, 0), V(4, 4, 4)))");
    const Picture plain = stage.Draw();
    // Colour and intensity are set after activation, so that nothing published on enabling can
    // replace them. Side is left at its default, which puts the light on the left.
    const Picture lit = stage.Draw(R"(
        rim = SceneObject.New("rim")
        rim:SetActive(false)
        rim:AddComponent("SilhouetteLight")
        rim:SetActive(true)
        Shader.Globals:SetColor("_SilhouetteLight", RGB(1, 0, 0, 1))
        Shader.Globals:SetFloat("_SilhouetteLightIntensity", 2))");
    // The ball's radius is 2, and these points are sqrt(1.9 * 1.9 + 0.5 * 0.5) = 1.96 from its
    // centre, close to the outline. They mirror each other, so only the light's side tells them
    // apart.
    const Vector3 left(-1.9f, 0, -0.5f), right(1.9f, 0, -0.5f);
    EXPECT_GT(lit.At(left).r, plain.At(left).r + 0.2f) << "the left edge, toward the light";
    EXPECT_NEAR(lit.At(right).r, plain.At(right).r, 0.02) << "the right edge";
    EXPECT_NEAR(lit.Centre().r, plain.Centre().r, 0.02) << "what faces the eye";
}

TEST(SceneLighting, ProbeAndAreaLightHelpersActWhenTheyStart) {
    // The blue strip is six pixels wide, one for each face of the cubemap that its import file
    // makes of it.
    Stage stage({{"assets/lighting/blue.png", Paint({"bbbbbb"}).EncodePng()},
                 {"assets/lighting/blue.png.import", R"({"Cubemap": true})"},
                 {"assets/lighting/probe.object", R"({"Components": [
                     {"Class": "ReflectionProbe", "size": [3, 3, 3]},
                     {"Class": "ReflectionProbeProxy", "probe": "/", "cube": "lighting/blue.png"},
                     {"Class": "RectLightUploader"},
                     {"Class": "RectLight", "AreaLightIntensity": 2.5, "AreaLightColor": [1, 0.5, 0, 1]}]})"}});
    // At _Metallic 1 the quads show what they reflect. The probe is 3 wide at x = -2 and covers
    // -3.5 to -0.5, so the left quad, from -3 to -1, lies inside it and the right one, from 1 to
    // 3, outside.
    const Picture picture = stage.Draw(R"(
        red = Cubemap.New(1)
        for face = 0, 5 do red:SetPixels(face, {RGB(1, 0, 0)}) end
        RenderSettings.ReflectionMode, RenderSettings.CustomReflection = ReflectionMode.Custom, red
        for _, x in ipairs({-2, 2}) do
            shape("Quad", material("Qel/Lit", RGB(1, 1, 1, 1)), V(x, 0, 0), V(2, 2, 1)).SharedMaterial:SetFloat("_Metallic", 1)
        end
        probe = ResCache.AddSceneObject(SceneObject.New("room"), "lighting/probe")
        probe.Transform.Position = V(-2, 0, 0))");
    EXPECT_THAT(picture.At({-2, 0, 0}), IsColor(0, 0, 1)) << "the probe's own cube, given by its proxy";
    EXPECT_THAT(picture.At({2, 0, 0}), IsColor(1, 0, 0)) << "the scene's reflection outside the probe";
    // The sizes count floats, so 64 is sixteen vectors of four. They are those of the whole
    // arrays, though the scene has a single RectLight.
    for (const auto& [name, floats] : {std::pair{"SamplePointArray", 64},
                                       {"AreaLightIntensity", 4},
                                       {"AreaLightColor", 16},
                                       {"AreaLightPositionWS", 16}}) {
        const auto* value = Shader::Globals().Find(name);
        ASSERT_TRUE(value) << name;
        EXPECT_EQ(value->Array.size(), floats) << name;
    }
    // The area light is content's description alone.
    const auto areas = SceneObject::Find("room")->GetComponents<RectLight>(SceneObject::Reach::Children);
    ASSERT_EQ(areas.size(), 1u);
    const RectLight* area = areas[0];
    // The asset sets the intensity and the colour; the 4 is the field's default.
    EXPECT_EQ(std::tuple(area->AreaLightIntensity, area->AreaLightColor, area->PSSInfluenceVolumne),
              std::tuple(2.5f, Color(1, 0.5f, 0, 1), 4.f));
}

TEST(LightBeam, GlowsAlongItsConeOnceItsSettingsAreLoaded) {
    Stage stage;
    // The second AddLightBeamToObj must find the beam already there, and setting data on dark,
    // which has no beam, must be harmless. Other is inactive, so its settings are stored before
    // its component has woken.
    stage.Run(R"(
        lamp = SceneObject.New("lamp")
        lamp.Transform.Position, lamp.Transform.EulerAngles = V(0, 2.5, 0), V(90, 0, 0)
        QelUtils.AddLightBeamToObj(lamp)
        QelUtils.AddLightBeamToObj(lamp)
        QelUtils.SetLightBeamData(lamp, RGB(1, 1, 0, 1), 40, 5)
        QelUtils.SetLightBeamData(SceneObject.New("dark"), RGB(1, 1, 1, 1), 40, 5)
        other = SceneObject.New("other")
        other:SetActive(false)
        QelUtils.AddVolumetricLightBeamToObj(other)
        QelUtils.SetVolumetricLightBeamData(other, RGB(1, 0, 0, 1), 20, 2))");
    EXPECT_EQ(stage.Eval("#lamp:GetComponents(VolumetricLightBeam)"), "1");
    EXPECT_EQ(stage.Eval("other:GetComponent(VolumetricLightBeam).fallOffEnd"), "2");
    const Picture picture = stage.Draw();
    // The lamp looks down from y = 2.5 with a beam 5 long, so the first two samples lie 0.5 and
    // 4.5 along it. At 0.5 a cone of 40 degrees is still far narrower than the 3 units to the last
    // sample.
    const Color near = picture.At({0, 2, 0}), far = picture.At({0, -2, 0}), beside = picture.At({3, 2, 0});
    EXPECT_GT(near.r, 0.3f) << "bright near its apex";
    EXPECT_NEAR(near.b, 0, 0.02) << "in its own colour";
    EXPECT_LT(far.r, near.r) << "and fading along it";
    EXPECT_THAT(beside, IsColor(0, 0, 0)) << "outside the cone";
    stage.Restart();
    EXPECT_EQ(stage.Eval("VolumetricLightBeam ~= nil"), "true");
}

}  // namespace
}  // namespace qel::test
