/*
 * Checks the pipeline as a whole: what a restart resets, how a game's own assets replace and
 * extend the renderer's set-up, and how the player ends when there is no graphics driver. The
 * first two tests draw through a Stage and compare pixels and pass names; the last starts the real
 * player as a separate process.
 */
#include "support/process.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(PipelineSetup, ARestartResetsTheSurroundingsAndKeptObjectsAreStillDrawn) {
    Stage stage;
    stage.Draw(R"(shape('Quad').SceneObject:KeepAcrossScenes()
        RenderSettings.Fog, RenderSettings.FogDensity = true, 9
        RenderSettings.AmbientMode, RenderSettings.AmbientSkyColor = AmbientMode.Trilight, RGB(1, 0, 0))");
    stage.Restart();
    // The restarted scene takes some frames to come up, and drawing needs its camera.
    stage.StepUntil("camera");
    // The quad is drawn in neutral grey, without the red sky light or the dense fog set before the
    // restart.
    EXPECT_THAT(stage.Draw().Centre(), IsColor(0.6, 0.6, 0.6));
    EXPECT_EQ(
        stage.Eval(
            "QualitySettings.Pipeline == asset, RenderPipeline.Default == asset, data.PostProcessing ~= nil"),
        "true, true, true");
}

TEST(PipelineSetup, AGameBringsItsOwnFeaturesMaterialsAndProfiles) {
    Stage stage({
        {"assets/pipeline/scene_renderer.asset",
         R"({"Class": "ForwardRendererData", "Features": ["paint.asset"]})"},
        {"assets/paint.asset",
         R"({"Class": "RenderObjectsFeature", "Name": "Paint", "LayerMask": 1, "OverrideMaterial": "orange.asset"})"},
        {"assets/orange.asset",
         R"({"Class": "Material", "Shader": "shaders/unlit.shader", "Colors": {"_Color": [1, 0.5, 0]}})"},
        {"assets/dim.asset",
         R"({"Class": "VolumeProfile", "Effects": {"ColorGrading": {"exposure": -1, "colorFilter": [1, 0, 1]},
                                                                       "DepthOfField": {"active": false, "mode": 1}}})"},
        {"assets/set.object", R"({"Components": [{"Class": "MeshFilter", "Primitive": "Quad"},
                                                 {"Class": "MeshRenderer", "SharedMaterials": ["orange.asset"]},
                                                 {"Class": "Volume", "SharedProfile": "dim.asset"}]})"},
    });
    // LayerMask 1 is layer 0, where the quad lies, so the feature paints it orange although its
    // own material is the default one.
    EXPECT_THAT(stage.Draw("shape('Quad', nil, V(2, 0, 0))").At({2, 0, 0}), IsColor(1, 0.5, 0));
    EXPECT_THAT(
        stage
            .Draw(
                "ResCache.AddSceneObject(SceneObject.New('stage'), 'set') camera:EnablePostProcessing(true)")
            .Centre(),
        IsColor(0.5, 0, 0));
    EXPECT_THAT(stage.Passes(),
                ElementsAre("Opaques", "Paint", "Transparents", "Post-processing", "Final Blit"));
}

TEST(PipelineSetup, WithoutADriverThePlayerSaysSoInOneLine) {
    const TempDirectory directory;
    // The variable names a vendor file that does not exist, so no driver is found even on a
    // machine that has one.
    Process player({BuildPath("qel-player"), Pack(directory, {}), "--data", directory / "data", "--headless",
                    "--frames", "1"},
                   {"__EGL_VENDOR_LIBRARY_FILENAMES=" + directory / "none.json"});
    EXPECT_EQ(player.Wait(), 2);
    EXPECT_THAT(player.Errors(), HasSubstr("No OpenGL ES 3.1 driver"));
    // Exactly one line break: the message must not come with a stack trace or further errors.
    EXPECT_EQ(std::ranges::count(player.Errors(), '\n'), 1);
}

}  // namespace
}  // namespace qel::test
