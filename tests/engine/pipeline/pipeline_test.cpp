/*
 * Draws small scenes of flat-coloured shapes and checks the pixels, the passes that ran and the
 * count of live GPU objects. Each test makes a Stage, steers it with Lua that alters globals such
 * as camera and asset, and reads the Picture that Draw returns. Settings carry over from one Draw
 * to the next, so the order of the calls matters.
 */
#include "engine/host/screen.h"
#include "engine/pipeline/pipeline_renderer.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A second camera like the first, which sees layer 5 only; the first sees all else.
constexpr const char* SecondCamera = R"(
    function dataOf(c) return c:GetComponent(CameraPipelineData) or c.SceneObject:AddComponent(CameraPipelineData) end
    second = Object.Instantiate(camera.SceneObject):GetComponent(Camera)
    second.Tag, second.Depth, second.CullingMask, camera.CullingMask = 'Untagged', 1, 32, bit.bnot(32)
    shape('Quad', unlit(1, 0, 0), V(-0.5, 0, -1), V(3, 1, 1))
    shape('Quad', unlit(0, 1, 0), V(1, 0, 0), V(2, 1, 1)).SceneObject.Layer = 5
)";

// Red covers x -2 to 1 at z -1 and green x 0 to 2 at z 0, so they overlap from 0 to 1, with red
// nearer. Green at x 0.5 therefore shows that the second camera drew later and ignored the first
// one's depth.
TEST(Pipeline, CamerasDrawOverEachOtherWithOrWithoutATextureInBetween) {
    Stage stage;
    stage.Run(SecondCamera);
    for (const char* scale : {"asset.RenderScale = 1", "asset.RenderScale = 2 asset.MsaaSampleCount = 4"}) {
        SCOPED_TRACE(scale);
        stage.Run(scale);
        const Picture over =
            stage.Draw("second.ClearFlags, second.Viewport = ClearFlags.Depth, Rect.New(0, 0, 1, 1)");
        EXPECT_THAT(over.At({-1, 0, 0}), IsColor(1, 0, 0));
        EXPECT_THAT(over.At({0.5, 0, 0}), IsColor(0, 1, 0));
        // The inset is the upper right quarter and shows the second camera's view at half size, so
        // the green quad shrinks from 2 units wide to 1. The blue clear must stay inside it.
        const Picture inset = stage.Draw("second.ClearFlags, second.BackgroundColor, second.Viewport = "
                                         "ClearFlags.SolidColor, RGB(0, 0, 1), Rect.New(0.5, 0.5, 0.5, 0.5)");
        EXPECT_THAT(inset.At({-1, 0, 0}), IsColor(1, 0, 0));
        EXPECT_THAT(inset.At({1, 1.5, 0}), IsColor(0, 0, 1));
        EXPECT_THAT(inset.At({2.5, 1.5, 0}), IsColor(0, 1, 0));
    }
}

TEST(Pipeline, AStackSharesItsPictureAndIfAskedItsDepth) {
    Stage stage;
    stage.Run(SecondCamera);
    // Only the green quad covers x 1.5, so black there means that an overlay camera in no stack is
    // not drawn.
    EXPECT_THAT(stage.Draw("dataOf(second).IsOverlay = true").At({1.5, 0, 0}), IsColor(0, 0, 0));
    EXPECT_THAT(stage.Draw("dataOf(camera).Stack = {second} asset.DepthTexture = true").At({0.5, 0, 0}),
                IsColor(0, 1, 0));
    // The base camera runs the first three passes and the overlay the next two; one blit ends the
    // whole stack.
    EXPECT_THAT(stage.Passes(), ElementsAre("Opaques", "Copy Depth", "Transparents", "Opaques",
                                            "Transparents", "Final Blit"));

    // With the depth kept, red hides green at x 0.5. Exposure -1 halves it, 1 * 2^-1 = 0.5, while
    // full green at x 1.5 shows that the base picture was graded before the overlay went on top.
    const Picture shared = stage.Draw(R"(dataOf(second).OverlayClearsDepth = false
        SceneObject.New('volume'):AddComponent(Volume).Profile:Set('ColorGrading', 'exposure', -1)
        camera:EnablePostProcessing(true))");
    EXPECT_THAT(shared.At({0.5, 0, 0}), IsColor(0.5, 0, 0));
    EXPECT_THAT(shared.At({1.5, 0, 0}), IsColor(0, 1, 0));
}

TEST(Pipeline, AListenerMayRenderAnotherCameraButNotTheOneBeingDrawn) {
    Stage stage;
    stage.Run(SecondCamera);
    // The disabled camera fills its texture only through the Render call below. The glass spans x
    // -4 to 4 and y 1 to 3, so (1, 2) reads the texture at u 5/8, v 1/2, just right of the middle,
    // where the mirror sees green.
    stage.Run(
        R"(second.Enabled, second.Name, second.TargetTexture = false, 'mirror', RenderTexture.New(32, 24, 16)
        local glass = unlit(1, 1, 1)
        glass.MainTexture = second.TargetTexture
        shape('Quad', glass, V(0, 2, 0), V(8, 2, 1)))");
    Camera& mirror = *SceneObject::Find("mirror")->GetComponent<Camera>();
    Camera::BeginRendering += [&](Camera* camera) {
        // Rendering the mirror raises this event again; without the return it would be asked to
        // render while being drawn.
        if (camera == &mirror) return;
        mirror.Render();
        EXPECT_EQ(Camera::Current, camera);
        EXPECT_ANY_THROW(camera->Render());
    };
    const Picture picture = stage.Draw();
    EXPECT_THAT(picture.At({1, 2, 0}), IsColor(0, 1, 0));
    EXPECT_THAT(picture.At({-1, 0, 0}), IsColor(1, 0, 0));
}

TEST(Pipeline, AnImageFilterChangesTheFinishedPicture) {
    struct Darken : Component, ImageFilter {
        void FilterImage(RenderTexture& source, RenderTexture& destination) override {
            Material& material = Create<Material>(Shader::Find("Qel/Unlit"));
            // The tint halves red alone, so one pass through the filter gives 0.5 and a second
            // would give 0.25.
            material.Values.SetColor(MainColorId, {0.5f, 1, 1});
            Graphics::Blit(&source, &destination, &material);
        }
    };
    Stage stage;
    Camera::Main()->GetSceneObject().AddComponent<Darken>();
    EXPECT_THAT(stage.Draw("shape('Quad', unlit(1, 0, 0), V(2, 1, 0))").At({2, 1, 0}), IsColor(0.5, 0, 0));
    // A camera that draws a part of the window filters that part alone, and leaves the rest as it was.
    const Picture half = stage.Draw(R"(
        camera.Viewport = Rect.New(0.5, 0, 0.5, 1)
        camera.BackgroundColor = Color.New(1, 0, 1, 1)
        local back = SceneObject.New('back'):AddComponent(Camera)
        back.Depth, back.CullingMask = camera.Depth - 1, 0
        back.ClearFlags, back.BackgroundColor = ClearFlags.SolidColor, Color.New(0, 1, 0, 1))");
    EXPECT_THAT(half.Pixel(120, 60), IsColor(0.5, 0, 1));
    EXPECT_THAT(half.Pixel(40, 60), IsColor(0, 1, 0));
}

TEST(Pipeline, FeaturesAreKnownByNameAndTakePartOnceTheRendererIsRebuilt) {
    Stage stage;
    // A, B and C share event 250, so their place in the list orders them: A goes in before B, C
    // after it. The second B, whose name is taken, and D, whose anchor does not exist, stay out of
    // the passes. The loop tries indices outside the list; its length is one past the last, as
    // they start at 0.
    stage.Draw(R"(function feature(name, event)
            local made = RenderObjectsFeature.New()
            made.Name, made.Event = name, event or 250
            return made
        end
        data:AddFeature(feature('B'))
        data:AddFeature(feature('B', 600))
        data:InsertFeature(feature('A'), 'B', false)
        data:InsertFeature(feature('C'), 'B', true)
        data:InsertFeature(feature('D'), 'Nothing', true)
        data:AddFeature(feature('Late', 451))
        for _, outside in ipairs({-1, #asset.RendererDataList, 99}) do asset:RecreateRenderer(outside) end)");
    EXPECT_THAT(stage.Passes(), ElementsAre("Opaques", "Transparents"));
    stage.Draw("asset:RecreateRenderer(0)");
    EXPECT_THAT(stage.Passes(), ElementsAre("A", "B", "C", "Opaques", "Transparents", "Late", "Final Blit"));

    stage.Draw(
        "data:RemoveFeature(data:GetFeatureByName('A')) Object.DestroyNow(data:GetFeatureByName('B'))");
    EXPECT_THAT(stage.Passes(), ElementsAre("A", "C", "Opaques", "Transparents", "Late", "Final Blit"));
    EXPECT_EQ(
        stage.Eval("data:GetFeatureByName('A'), data:GetFeatureByName('B'), data:GetFeatureByName('C').Name"),
        "nil, nil, C");
    // An index out of range falls back to data. Data already listed keeps its index, 0, and a copy
    // becomes the third entry, 2.
    EXPECT_EQ(stage.Eval("asset:GetRenderData(7) == data, asset:AddRendererData(data), "
                         "asset:AddRendererData(Object.Instantiate(data))"),
              "true, 0, 2");
}

TEST(Pipeline, AntialiasingBringsSlantedEdgesNearerToASupersampledPicture) {
    Stage stage;
    stage.Run("shape('Quad', unlit(1, 1, 1), nil, V(4, 4, 1)).Transform.EulerAngles = V(0, 0, 12)");
    const Picture jagged = stage.Draw();
    const Picture reference = stage.Draw("asset.RenderScale, asset.MsaaSampleCount = 2, 4");
    // Only scale and sample count are reset each round; the camera's antialiasing and renderer
    // index stay. So MSAA has to come before the camera's methods, and the switch to renderer 1
    // last.
    for (const char* method :
         {"GraphicsManager.SetMsaaSampleCount(4)", "camera:SetAntialiasing(1, 2)",
          "camera:SetAntialiasing(2, 0)", "camera:SetAntialiasing(2, 2)",
          "camera:SetAntialiasing(2, 1) camera:GetComponent(CameraPipelineData).RendererIndex = 1"}) {
        stage.Run("asset.RenderScale, asset.MsaaSampleCount = 1, 1");
        const Picture smooth = stage.Draw(method);
        EXPECT_LT(smooth.Error(reference), jagged.Error(reference) * 0.4) << method;
        EXPECT_LT(smooth.CountDifferences(jagged), 700) << method;
    }
}

TEST(Pipeline, DepthOfFieldSpreadsOnlyTheEdgesThatAreOutOfFocus) {
    Stage stage;
    Screen::SetResolution(640, 480, false);
    stage.Run(R"(shape('Quad', unlit(1, 1, 1), V(0, 2, -8), V(2, 1, 1))
        shape('Quad', unlit(1, 1, 1), V(0, -2, 40), V(2, 1, 1))
        profile = SceneObject.New('volume'):AddComponent(Volume).Profile
        function set(name, value) profile:Set('DepthOfField', name, value) end
        camera:EnablePostProcessing(true))");
    // Both points lie 0.02 outside the right edge at x 1, over black, so brightness there has
    // spread from a quad.
    const Vector3 besideNear(1.02, 2, 0), besideFar(1.02, -2, 0);
    const Picture gaussian = stage.Draw("set('mode', 1) set('highQualitySampling', true)");
    EXPECT_LT(gaussian.At(besideNear).r, 0.02);
    EXPECT_GT(gaussian.At(besideFar).r, 0.1);
    // Focus at 50 falls on the far quad for a camera at z -10, so now the near quad spreads and
    // the far one stays bright up to its edge.
    const Picture farFocus =
        stage.Draw("set('mode', 2) set('focusDistance', 50) set('focalLength', 200) set('aperture', 1)");
    EXPECT_GT(farFocus.At(besideNear).r, 0.1);
    EXPECT_GT(farFocus.At({0.98, -2, 0}).r, 0.98);
    EXPECT_LT(stage.Draw("profile:SetActive('DepthOfField', false)").At(besideNear).r, 0.02);
}

TEST(Pipeline, VolumesBlendByPriorityWeightDistanceAndLayer) {
    Stage stage;
    stage.Run(R"(shape('Quad', unlit(1, 1, 1))
        function volume(filter)
            local made = SceneObject.New('volume'):AddComponent(Volume)
            made.Profile:Set('ColorGrading', 'colorFilter', filter)
            return made
        end
        camera:EnablePostProcessing(true))");
    // Each row builds on the ones before. At equal priority the volume made later, blue, wins; a
    // higher priority at weight 0.5 lays half of red over it. With BlendDistance 32, the box's
    // face at z -2 is 8 away from a camera at z -10, so red weighs 1 - 8/32 = 0.75. Moved to z -9,
    // the box encloses the camera. Mask 2 admits layer 1 alone, which leaves the quad white.
    const std::pair<const char*, Vector3> steps[] = {
        {"red, blue = volume(RGB(1, 0, 0)), volume(RGB(0, 0, 1))", {0, 0, 1}},
        {"red.Priority, red.Weight = 1, 0.5", {0.5, 0, 0.5}},
        {"red.Weight, red.IsGlobal, red.Size = 1, false, V(4, 4, 4)", {0, 0, 1}},
        {"red.BlendDistance = 32", {0.75, 0, 0.25}},
        {"red.Transform.Position = V(0, 0, -9)", {1, 0, 0}},
        {"camera:GetComponent(CameraPipelineData).VolumeMask = 2", {1, 1, 1}},
    };
    for (const auto& [code, color] : steps)
        EXPECT_THAT(stage.Draw(code).Centre(), IsColor(color.r, color.g, color.b)) << code;
    EXPECT_THAT(stage.ErrorOf("red.Profile:Set('Bloom', 'size', 1)"),
                HasSubstr("no volume parameter Bloom.size"));
}

TEST(Pipeline, RestartsAndResizesLeaveTheNumberOfDriverObjectsWhereItWas) {
    Stage stage;
    std::vector<int> counts;
    for (int round = 0; round < 4; ++round) {
        stage.Run(SecondCamera);
        // Uses many kinds of GPU objects at once. The script releases none of them, so the restart
        // has to.
        stage.Run(
            R"(asset.HDR, asset.MsaaSampleCount, asset.OpaqueTexture, asset.supportsTerrainInfo = true, 4, true, true
            light('Directional', V(0, 0, 0)).Shadows = LightShadows.Soft
            SceneObject.New('volume'):AddComponent(Volume).Profile:Set('ColorGrading', 'contrast', 10)
            camera:EnablePostProcessing(true)
            second:SetAntialiasing(2, 0)
            dataOf(second).RendererIndex = 1
            local own = shape('Cube')
            own:GetComponent(MeshFilter).Mesh:RecalculateNormals()
            own.Material.MainTexture = Texture2D.New(4, 4)
            RenderTexture.GetTemporary(8, 8):Create()
            Graphics.Blit(Object.Instantiate(Texture2D.New(4, 4)), Object.Instantiate(RenderTexture.New(4, 4)))
            ComputeBuffer.New(1, 4).Counter = 1)");
        for (int size = 0; size < 3; ++size) {
            // No width comes twice: round 2 uses 120, 121 and 122. Textures of the window's size
            // can't be reused from an earlier round, so old ones that were kept would raise the
            // count.
            Screen::SetResolution(100 + round * 10 + size, 120, false);
            stage.Step();
        }
        stage.Step(5);
        // Counted while the round's scene is still alive, so leftovers of earlier rounds would
        // come on top.
        counts.push_back(GpuObject::LiveCount());
        stage.Run("SceneManager.Load('Start', SceneLoadMode.Single)");
        stage.Restart();
        stage.StepUntil("camera");
    }
    EXPECT_THAT(counts, testing::Each(counts[0]));
    // The stage is still in scope here, so the zero has to come from Quit and not from its
    // destructor.
    stage.Quit();
    EXPECT_EQ(GpuObject::LiveCount(), 0);
}

}  // namespace
}  // namespace qel::test
