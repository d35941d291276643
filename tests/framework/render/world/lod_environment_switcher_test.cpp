#include "engine/gfx/pixel_texture.h"
#include "engine/gfx/settings.h"
#include "engine/gfx/shader.h"
#include "engine/pipeline/camera_data.h"
#include "framework/render/world/lod_environment_switcher.h"
#include "support/stage.h"

namespace qel::test {
namespace {

LodEnvironmentSwitcher& Switcher() {
    return *SceneObject::Find("tiers")->GetComponent<LodEnvironmentSwitcher>();
}

TEST(LodEnvironmentSwitcher, GoesDownAndComesBackWithTheChoicesMadeAbove) {
    Stage stage;
    stage.Run(R"(
        tiers = SceneObject.New('tiers'):AddComponent(LodEnvironmentSwitcher)
        volume = SceneObject.New('grading'):AddComponent(Volume))");
    stage.Step();
    EXPECT_EQ(stage.Eval("tiers.ltype, tiers.pointLightNum, tiers.shaderLod, tiers.hasFog"),
              "0, 3, 350, true");

    // MID turns post-processing off, and the way back brings it on; turned off by the user at TOP, it stays off.
    stage.Run("tiers.ltype = LodType.MID");
    EXPECT_EQ(stage.Eval("volume.Enabled, tiers.pointLightNum, string.format('%.2f', tiers.rendererScale), "
                         "tiers.shaderLod, tiers.hasEnvCube"),
              "false, 0, 0.70, 300, false");
    EXPECT_FALSE(CameraPipelineData::Of(*Camera::Main()).PostProcessing);
    EXPECT_TRUE(Shader::GlobalKeywords().Has("_NO_POINT_LIGHT"));
    EXPECT_TRUE(Shader::GlobalKeywords().Has("_ENVIRONMENTREFLECTIONS_OFF"));
    EXPECT_EQ(Shader::Globals().GetFloat("_MaxAdditionalLightsCount"), 0);
    EXPECT_FALSE(RenderSettings::Fog);
    stage.Run("tiers.ltype = LodType.TOP");
    EXPECT_EQ(stage.Eval("volume.Enabled, tiers.hasFog"), "true, true");
    EXPECT_TRUE(CameraPipelineData::Of(*Camera::Main()).PostProcessing);
    stage.Run("tiers.hasPostProcessing = false; tiers.ltype = LodType.MID; tiers.ltype = LodType.TOP");
    EXPECT_EQ(stage.Eval("tiers.hasPostProcessing, volume.Enabled, tiers.shaderLod"), "false, false, 350");

    // Fog turned off at HIGH stays off after a trip to LOW; the point-light keyword follows the count.
    stage.Run("tiers.ltype = LodType.HIGH; tiers.hasFog = false; tiers.ltype = LodType.LOW");
    EXPECT_EQ(stage.Eval("tiers.shaderLod"), "250");
    EXPECT_EQ(Switcher().lastType, LodType::HIGH);
    EXPECT_TRUE(Shader::GlobalKeywords().Has("_NO_POINT_LIGHT"));
    stage.Run("tiers.ltype = LodType.HIGH");
    EXPECT_EQ(stage.Eval("tiers.hasFog, tiers.hasPostProcessing"), "false, false");
    EXPECT_FALSE(Shader::GlobalKeywords().Has("_NO_POINT_LIGHT"));

    // The same tier again changes nothing, not even the tier left last.
    stage.Run("tiers.ltype = LodType.HIGH");
    EXPECT_EQ(Switcher().lastType, LodType::LOW);
}

TEST(LodEnvironmentSwitcher, WritesItsWholeStateEveryFrame) {
    Stage stage;
    stage.Run(R"(
        tiers = SceneObject.New('tiers'):AddComponent(LodEnvironmentSwitcher)
        tiers.UseLodEnvironmentLighting, tiers.GlobalCubeRotate = true, 45
        tiers.TopSkyColor = Color.New(0.5, 0.25, 0.125, 1))");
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
    stage.Run(
        "tiers = SceneObject.New('tiers'):AddComponent(LodEnvironmentSwitcher) tiers.ltype = LodType.LOW");
    const Picture dark = stage.Draw();
    const Picture glossy = stage.Draw("tiers.customEnvColor = RGB(1, 0, 0, 1)");
    EXPECT_GT(glossy.Centre().r, dark.Centre().r + 0.3f);
    EXPECT_NEAR(glossy.Centre().g, dark.Centre().g, 0.02);

    // At TOP it reflects the cube, turned about the vertical: the eye's way, -z, then shows the -x face.
    Cubemap& cube = Create<Cubemap>(1);
    for (int face = 0; face < 6; ++face) {
        const Color color[] = {face == 1 ? Color{0, 1, 0, 1} : Color{0, 0, 0, 1}};
        cube.SetPixels(face, color);
    }
    RenderSettings::Reflections = ReflectionMode::Custom;
    RenderSettings::CustomReflection = &cube;
    const Picture ahead = stage.Draw("tiers.ltype = LodType.TOP");
    const Picture turned = stage.Draw("tiers.GlobalCubeRotate = 90");
    EXPECT_LT(ahead.Centre().g, 0.1f);
    EXPECT_GT(turned.Centre().g, 0.6f);
    RenderSettings::CustomReflection = nullptr;
}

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
        tiers = SceneObject.New('tiers'):AddComponent(LodEnvironmentSwitcher)
        function states()
            return fill.IsActiveSelf, exact.IsActiveSelf, first.IsActiveSelf, odd.IsActiveSelf, main0.IsActiveSelf,
                   main1.IsActiveSelf
        end)");
    const struct {
        const char* Tier;
        const char* States;
    } cases[] = {
        {"MID", "true, true, false, true, false, true"},
        {"HIGH", "true, false, false, true, false, true"},
        {"TOP", "true, false, false, true, true, false"},
        {"LOW", "false, false, false, true, false, true"},
    };
    for (const auto& [tier, states] : cases) {
        stage.Run(fmt::format("tiers.ltype = LodType.{}", tier));
        stage.Step();
        EXPECT_EQ(stage.Eval("states()"), states) << tier;
    }

    // Main lights under an inactive parent are left alone.
    stage.Run("mains:SetActive(false); main0:SetActive(true); tiers.ltype = LodType.HIGH");
    stage.Step();
    EXPECT_EQ(stage.Eval("main0.IsActiveSelf, main1.IsActiveSelf"), "true, true");
}

TEST(LodEnvironmentSwitcher, CopiesTierColoursToAndFromItsMarkers) {
    Stage stage;
    stage.Run(R"(
        tiers = SceneObject.New('tiers'):AddComponent(LodEnvironmentSwitcher)
        mid = SceneObject.New('mid')
        tiers.MidObj = mid
        mid.Transform.LocalPosition = V(0.5, 0.25, 1)
        mid.Transform.LocalScale = V(0.2, 0.4, 0.6)
        tiers:SetObj2SceneLight()
        tiers.MidSkyColor = Color.New(0.1, 0.2, 0.3, 1)
        tiers:SetSceneLight2Obj())");
    EXPECT_EQ(Switcher().MidGroundColor, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(stage.Eval("string.format('%.2f', mid.Transform.LocalPosition.y), tiers.MidGroundColor.a"),
              "0.20, 1");
}

}  // namespace
}  // namespace qel::test
