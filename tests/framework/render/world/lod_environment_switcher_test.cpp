/*
 * Checks how a LodEnvironmentSwitcher carries a quality tier into render settings, shader globals,
 * post-processing, lights and the final picture. Most tests add the component to an object named
 * "tiers", set fields before the first frame, then change tiers and read the results through C++
 * or through script. Much of what it writes is static state outside the component, such as
 * RenderSettings and Shader, so the tests look there as well as at its getters.
 */
#include "engine/gfx/pixel_texture.h"
#include "engine/gfx/settings.h"
#include "engine/gfx/shader.h"
#include "engine/pipeline/camera_data.h"
#include "framework/render/world/lod_environment_switcher.h"
#include "support/stage.h"

namespace qel::test {
namespace {

// Finds the component again by its object's name, for the test that lets content create it.
// Nothing is checked for null, so an object named "tiers" with the component must already exist.
LodEnvironmentSwitcher& Switcher() {
    return *SceneObject::Find("tiers")->GetComponent<LodEnvironmentSwitcher>();
}

/// Puts a switcher on a new object named "tiers"; what is set on it before the next frame is set as content
/// sets it, before it starts.
LodEnvironmentSwitcher& AddSwitcher(Stage& stage) {
    stage.Run("SceneObject.New('tiers')");
    return SceneObject::Find("tiers")->AddComponent<LodEnvironmentSwitcher>();
}

TEST(LodEnvironmentSwitcher, TakesItsTierFromContentWhenItStarts) {
    Stage stage(GameFiles{{"assets/tiers.object", R"({"Components": [{"Class": "LodEnvironmentSwitcher",
        "mLodType": "MID", "UseLodEnvironmentLighting": true, "MidSkyColor": [0.25, 0.5, 0.75, 1]}]})"}});
    // The loaded object is renamed because Switcher() searches by that name.
    stage.Run(R"(ResCache.AddSceneObject(SceneObject.New("holder"), "tiers").Name = "tiers")");
    stage.Step();
    const LodEnvironmentSwitcher& tiers = Switcher();
    EXPECT_EQ(tiers.GetLtype(), LodType::MID);
    // The tier from content counts as a move from TOP, so the tier left last is TOP although no
    // script or test ever called SetLtype.
    EXPECT_EQ(tiers.lastType, LodType::TOP);
    EXPECT_EQ(Shader::GlobalMaxDetail, 300);
    EXPECT_FALSE(RenderSettings::Fog);
    // Formatted to two places because 0.7 has no exact float value. The colour below can be
    // compared exactly, since quarters and halves do.
    EXPECT_EQ(stage.Eval("string.format('%.2f', asset.RenderScale)"), "0.70");
    EXPECT_EQ(RenderSettings::AmbientSkyColor, (Color{0.25f, 0.5f, 0.75f, 1}));
    // Scripts see neither the switcher nor its tiers.
    EXPECT_EQ(stage.Eval("rawget(_G, 'LodEnvironmentSwitcher'), rawget(_G, 'LodType')"), "nil, nil");
}

// Walks one switcher through the tiers and back to see that a lower tier overrides a choice
// without forgetting it. No frame is stepped after the first, so each SetLtype must take effect
// within the call.
TEST(LodEnvironmentSwitcher, GoesDownAndComesBackWithTheChoicesMadeAbove) {
    Stage stage;
    LodEnvironmentSwitcher& tiers = AddSwitcher(stage);
    stage.Run("volume = SceneObject.New('grading'):AddComponent(Volume)");
    stage.Step();
    EXPECT_EQ(tiers.GetLtype(), LodType::TOP);
    EXPECT_EQ(tiers.GetPointLightNum(), 3);
    EXPECT_EQ(tiers.GetShaderLod(), 350);
    EXPECT_TRUE(tiers.GetHasFog());

    // MID turns post-processing off, and the way back brings it on; turned off by the user at TOP, it stays off.
    tiers.SetLtype(LodType::MID);
    EXPECT_EQ(stage.Eval("volume.Enabled"), "false");
    EXPECT_EQ(tiers.GetPointLightNum(), 0);
    EXPECT_FLOAT_EQ(tiers.GetRendererScale(), 0.7f);
    EXPECT_EQ(tiers.GetShaderLod(), 300);
    EXPECT_FALSE(tiers.GetHasEnvCube());
    EXPECT_FALSE(CameraPipelineData::Of(*Camera::Main()).PostProcessing);
    EXPECT_TRUE(Shader::GlobalKeywords().Has("_NO_POINT_LIGHT"));
    EXPECT_TRUE(Shader::GlobalKeywords().Has("_ENVIRONMENTREFLECTIONS_OFF"));
    EXPECT_EQ(Shader::Globals().GetFloat("_MaxAdditionalLightsCount"), 0);
    EXPECT_FALSE(RenderSettings::Fog);
    tiers.SetLtype(LodType::TOP);
    EXPECT_EQ(stage.Eval("volume.Enabled"), "true");
    EXPECT_TRUE(tiers.GetHasFog());
    EXPECT_TRUE(CameraPipelineData::Of(*Camera::Main()).PostProcessing);
    // A choice made at TOP must be remembered as false. Simply switching post-processing on when
    // TOP returns would pass the checks above but fail here.
    tiers.SetHasPostProcessing(false);
    tiers.SetLtype(LodType::MID);
    tiers.SetLtype(LodType::TOP);
    EXPECT_FALSE(tiers.GetHasPostProcessing());
    EXPECT_EQ(stage.Eval("volume.Enabled"), "false");
    EXPECT_EQ(tiers.GetShaderLod(), 350);

    // Fog turned off at HIGH stays off after a trip to LOW; the point-light keyword follows the count.
    tiers.SetLtype(LodType::HIGH);
    tiers.SetHasFog(false);
    tiers.SetLtype(LodType::LOW);
    EXPECT_EQ(tiers.GetShaderLod(), 250);
    EXPECT_EQ(tiers.lastType, LodType::HIGH);
    EXPECT_TRUE(Shader::GlobalKeywords().Has("_NO_POINT_LIGHT"));
    tiers.SetLtype(LodType::HIGH);
    EXPECT_FALSE(tiers.GetHasFog());
    EXPECT_FALSE(tiers.GetHasPostProcessing());
    EXPECT_FALSE(Shader::GlobalKeywords().Has("_NO_POINT_LIGHT"));

    // The same tier again changes nothing, not even the tier left last.
    tiers.SetLtype(LodType::HIGH);
    // Had the repeated call been recorded, this would read HIGH.
    EXPECT_EQ(tiers.lastType, LodType::LOW);
}

// Fields set before the first frame must show up in the globals, and values overwritten from
// outside must be back one frame later. Code that wants to change fog or shader detail for good
// therefore has to go through the switcher.
TEST(LodEnvironmentSwitcher, WritesItsWholeStateEveryFrame) {
    Stage stage;
    LodEnvironmentSwitcher& tiers = AddSwitcher(stage);
    tiers.UseLodEnvironmentLighting = true;
    tiers.GlobalCubeRotate = 45;
    tiers.TopSkyColor = Color{0.5f, 0.25f, 0.125f, 1};
    stage.Step();
    RenderSettings::Fog = false;
    Shader::GlobalMaxDetail = 100;
    stage.Step();
    EXPECT_TRUE(RenderSettings::Fog);
    EXPECT_EQ(Shader::GlobalMaxDetail, 350);
    EXPECT_EQ(RenderSettings::AmbientSkyColor, (Color{0.5f, 0.25f, 0.125f, 1}));
    EXPECT_EQ(Shader::Globals().GetFloat("_GlobalCubeRotate"), 45);
    EXPECT_EQ(stage.Eval("asset.RenderScale"), "1");
}

TEST(LodEnvironmentSwitcher, ItsKeywordAndColourReachTheLitShader) {
    Stage stage;
    // Full metal with full smoothness makes the ball a mirror, so its centre shows reflections and
    // highlights instead of diffuse colour.
    stage.Run(R"(
        ball = shape("Sphere", material("Qel/Lit", RGB(1, 1, 1, 1)), V(0, 0, 0), V(4, 4, 4))
        ball.SharedMaterial:SetFloat("_Metallic", 1)
        ball.SharedMaterial:SetFloat("_Smoothness", 1)
        lamp = light("Point", V(0, 0, -3))
        lamp.Range = 6)");
    const Picture lamplit = stage.Draw();
    const Picture unlit = stage.Draw("Shader.EnableKeyword('_NO_POINT_LIGHT')");
    EXPECT_LT(unlit.Centre().r + 0.2f, lamplit.Centre().r) << "no point light";

    // Below HIGH a glossy surface reflects the custom colour in place of its surroundings.
    stage.Run("Shader.DisableKeyword('_NO_POINT_LIGHT') lamp.SceneObject:SetActive(false)");
    LodEnvironmentSwitcher& tiers = AddSwitcher(stage);
    tiers.mLodType = LodType::LOW;
    const Picture dark = stage.Draw();
    tiers.SetCustomEnvColor({1, 0, 0, 1});
    const Picture glossy = stage.Draw();
    EXPECT_GT(glossy.Centre().r, dark.Centre().r + 0.3f);
    EXPECT_NEAR(glossy.Centre().g, dark.Centre().g, 0.02);

    // At TOP it reflects the cube, turned about the vertical: the eye's way, -z, then shows the -x face.
    Cubemap& cube = Create<Cubemap>(1);
    for (int face = 0; face < 6; ++face) {
        // A cubemap of size 1 has one texel per face, hence the array of one colour. Only face 1,
        // which is -x, is green, so green at the centre proves the quarter turn.
        const Color color[] = {face == 1 ? Color{0, 1, 0, 1} : Color{0, 0, 0, 1}};
        cube.SetPixels(face, color);
    }
    RenderSettings::Reflections = ReflectionMode::Custom;
    RenderSettings::CustomReflection = &cube;
    tiers.SetLtype(LodType::TOP);
    const Picture ahead = stage.Draw();
    tiers.GlobalCubeRotate = 90;
    const Picture turned = stage.Draw();
    EXPECT_LT(ahead.Centre().g, 0.1f);
    EXPECT_GT(turned.Centre().g, 0.6f);
    // The setting is static and would otherwise still point at this cube after the test.
    RenderSettings::CustomReflection = nullptr;
}

// The expected states spell out the naming rule. "lod2" is lit from MID upwards, and "lod2e" at
// MID alone. A light switched off beforehand stays off, and one without a number is left as it is.
// Main lights are matched whatever their case: lod0 serves TOP and lod1 the other tiers.
TEST(LodEnvironmentSwitcher, SwitchesLightsByTheLevelInTheirNames) {
    Stage stage;
    stage.Run(R"(
        function lamp(name, parent)
            local object = SceneObject.New(name)
            object:AddComponent(Light)
            if parent then object.Transform:SetParent(parent.Transform, false) end
            return object
        end
        fill, exact, first, odd = lamp("Fill_lod2"), lamp("Fill_lod2e"), lamp("lod1_Fill"), lamp("Fill_lodx")
        first:SetActive(false)
        mains = SceneObject.New("mains")
        main0, main1 = lamp("MAIN LIGHT lod0", mains), lamp("Main Light lod1", mains)
        function states()
            return fill.IsActiveSelf, exact.IsActiveSelf, first.IsActiveSelf, odd.IsActiveSelf, main0.IsActiveSelf,
                   main1.IsActiveSelf
        end)");
    LodEnvironmentSwitcher& tiers = AddSwitcher(stage);
    const struct {
        LodType Tier;
        const char* States;
    } cases[] = {
        {LodType::MID, "true, true, false, true, false, true"},
        {LodType::HIGH, "true, false, false, true, false, true"},
        {LodType::TOP, "true, false, false, true, true, false"},
        {LodType::LOW, "false, false, false, true, false, true"},
    };
    // One set of lights passes through all the tiers, so lights must also change back:
    // "Fill_lod2e" is on at MID and off again at HIGH.
    for (const auto& [tier, states] : cases) {
        tiers.SetLtype(tier);
        stage.Step();
        EXPECT_EQ(stage.Eval("states()"), states) << static_cast<int>(tier);
    }

    // Main lights under an inactive parent are left alone.
    stage.Run("mains:SetActive(false); main0:SetActive(true)");
    tiers.SetLtype(LodType::HIGH);
    stage.Step();
    EXPECT_EQ(stage.Eval("main0.IsActiveSelf, main1.IsActiveSelf"), "true, true");
}

// A marker object holds two colours: its position stands for the sky and its scale for the ground.
// The sky colour is changed between the two copies, so the 0.20 read from the position can only
// come from the copy back. Scale has no alpha, and the colour gets 1.
TEST(LodEnvironmentSwitcher, CopiesTierColoursToAndFromItsMarkers) {
    Stage stage;
    LodEnvironmentSwitcher& tiers = AddSwitcher(stage);
    stage.Run(R"(
        mid = SceneObject.New('mid')
        mid.Transform.LocalPosition = V(0.5, 0.25, 1)
        mid.Transform.LocalScale = V(0.2, 0.4, 0.6))");
    tiers.MidObj = SceneObject::Find("mid");
    tiers.SetObj2SceneLight();
    tiers.MidSkyColor = Color{0.1f, 0.2f, 0.3f, 1};
    tiers.SetSceneLight2Obj();
    EXPECT_EQ(tiers.MidGroundColor, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(stage.Eval("string.format('%.2f', mid.Transform.LocalPosition.y)"), "0.20");
    EXPECT_EQ(tiers.MidGroundColor.a, 1);
}

}  // namespace
}  // namespace qel::test
