/*
 * Tests how the scene and UI renderers order their passes and work with the components found on a
 * camera. Small components defined here stand in for the game's: they supply a material or a pass,
 * and keep what the renderer hands them. Most tests run the Cameras script first, draw a frame,
 * then compare pixels, the list of passes and the textures received. Component fields are changed
 * between draws, and each draw is expected to follow the new values.
 */
#include "engine/host/screen.h"
#include "engine/pipeline/pipeline_renderer.h"
#include "framework/render/pipeline/camera_hooks.h"
#include "framework/ui/widgets/ui_blit_mat_holder.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// A red scene on the left, and a UI camera with a green pane on the right.
constexpr const char* Cameras = R"(
    ui = Object.Instantiate(camera.SceneObject):GetComponent(Camera)
    ui.Name, ui.Tag, ui.Depth, ui.ClearFlags = 'ui', 'Untagged', 1, ClearFlags.Depth
    ui.CullingMask, camera.CullingMask = 32, 1
    uiData, sceneData = ui.SceneObject:AddComponent(CameraPipelineData), camera.SceneObject:AddComponent(CameraPipelineData)
    uiData.RendererIndex = 1
    shape('Quad', unlit(1, 0, 0), V(-1, 0, -5), V(3, 1, 1))
    shape('Quad', unlit(0, 1, 0), V(1, 0, 0), V(2, 1, 1)).SceneObject.Layer = 5
)";

// Copies the colour target at the moment the pass runs, so `seen` shows the frame as it was then,
// whatever later passes draw over it. It stays empty until the pass has run once.
struct RecordingPass : RenderPass {
    using RenderPass::RenderPass;
    void Execute(CameraFrame& frame) override {
        seen.emplace(*frame.ColorTarget.Texture), wasTaaOn = frame.TAAOn;
    }

    std::optional<Picture> seen;
    bool wasTaaOn = false;
};

/// Swaps red and blue.
Material* SwapMaterial() {
    // The .bgra swizzle turns red (1, 0, 0) into blue (0, 0, 1) and leaves green alone, so scene
    // pixels show whether they went through this material while the green UI looks the same either
    // way.
    Shader& swap = Shader::FromText(
        "@shader Swap\n@pass A\n@include fullscreen\n@fragment\nuniform sampler2D _SourceTex;\n"
        "void main() { outColor = texture(_SourceTex, uv).bgra; }",
        "swap.shader");
    return &Create<Material>(&swap);
}

// Always has a material to give, so its mere presence on the UI camera turns the combine pass on.
struct Combiner : Component, IBeforeOpaquePassStub {
    Material* GetProperMaterial() override { return SwapMaterial(); }
};

// Offers a pass to the UI renderer and records the calls made to it. The renderer gets a plain
// pointer to `pass`, which lives and dies with the component.
struct Gatherer : Component, IAfterRenderStub {
    RenderPass* GetPassToEnqueue() override { return &pass; }
    bool IsActive() override { return isActive; }
    void SetMat4CombineOverlay(Material* material, Texture* color) override {
        combine = material, source = color;
    }
    GatherType GetType() override { return type; }
    void OnUIRenderer() override { ++calls; }

    GatherType type = GatherType::BLUR_RESULT;
    RecordingPass pass{"Blur", PassEvent::AfterTransparents};
    bool isActive = false;
    int calls = 0;
    // These references do not keep their objects alive. They turn empty when the object is
    // destroyed, which the resize test relies on.
    Ref<Material> combine;
    Ref<Texture> source;
};

// Goes through eight set-ups: with and without a combine material, the UI camera on its own or
// stacked on the scene camera, and at full or half render scale with different anti-aliasing. The
// picture must come out the same in each, apart from the swapped scene colour.
TEST(UIRenderer, KeepsTheSceneUnderTheUIAndPassesItThroughTheCombineMaterial) {
    Stage stage;
    stage.Run(Cameras);
    for (const bool combines : {false, true}) {
        // The component stays for the rest of the loop, so the round without it has to come first.
        if (combines) SceneObject::Find("ui")->AddComponent<Combiner>();
        for (const char* arrangement : {"uiData.IsOverlay, sceneData.Stack = false, {}",
                                        "uiData.IsOverlay, sceneData.Stack = true, {ui}"}) {
            for (const char* settings : {"asset.RenderScale = 1 ui:SetAntialiasing(0, 0)",
                                         "asset.RenderScale = 0.5 ui:SetAntialiasing(2, 0)"}) {
                SCOPED_TRACE(testing::Message() << combines << ' ' << arrangement << ' ' << settings);
                stage.Run(arrangement);
                const Picture picture = stage.Draw(settings);
                EXPECT_THAT(picture.At({-1, 0, 0}), IsColor(!combines, 0, combines));
                // Both quads cover this point, and the red one is nearer the camera. Green shows
                // here only if depth is cleared before the UI is drawn.
                EXPECT_THAT(picture.At({0.25, 0, 0}), IsColor(0, 1, 0));
                // Just inside the pane's right edge at x = 2, where a UI drawn at the wrong scale
                // would already miss.
                EXPECT_THAT(picture.At({1.98, 0, 0}), IsColor(0, 1, 0));
                // The flag counts as 0 or 1: one combine pass when there is a material, none
                // otherwise.
                EXPECT_EQ(std::ranges::count(stage.Passes(), "UI Combine"), combines);
            }
        }
    }
}

TEST(UIRenderer, TakesTheCombineMaterialFromTheUICamerasHolderOnceItHasOne) {
    Stage stage;
    stage.Run(Cameras);
    auto& holder = SceneObject::Find("ui")->AddComponent<UIBlitMatHolder>();
    Picture picture = stage.Draw();
    EXPECT_THAT(picture.At({-1, 0, 0}), IsColor(1, 0, 0)) << "an empty holder";
    EXPECT_THAT(stage.Passes(), Not(Contains("UI Combine")));

    holder.UIBlitMaterial = SwapMaterial();
    picture = stage.Draw();
    EXPECT_THAT(picture.At({-1, 0, 0}), IsColor(0, 0, 1)) << "the scene, through the holder's material";
    EXPECT_THAT(picture.At({1.98, 0, 0}), IsColor(0, 1, 0)) << "the UI over it";
    // The holder gives out the assigned material itself, not a copy.
    EXPECT_EQ(holder.GetProperMaterial(), holder.UIBlitMaterial.Get());
}

// replaced and blur are of the same kind and blur was added last, so only blur is asked, even
// while replaced is the active one of the two.
TEST(UIRenderer, AsksTheLastGathererOfEachKindAndFollowsAResize) {
    Stage stage;
    stage.Run(Cameras);
    SceneObject& ui = *SceneObject::Find("ui");
    ui.AddComponent<Combiner>();
    auto &replaced = ui.AddComponent<Gatherer>(), &render = ui.AddComponent<Gatherer>(),
         &blur = ui.AddComponent<Gatherer>();
    render.type = GatherType::RENDER_RESULT;
    render.pass.Name = "Render";
    replaced.isActive = true;
    stage.Draw();
    // No "Blur" pass in the list, although replaced is active: a later gatherer of its kind hides
    // it completely and does not merely run after it.
    EXPECT_THAT(stage.Passes(), ElementsAre("Opaques", "Transparents", "UI Combine", "UI Render Opaques",
                                            "UI Render Transparents"));
    EXPECT_EQ(std::tuple(replaced.calls, render.calls, blur.calls), std::tuple(0, 0, 1));

    render.isActive = blur.isActive = true;
    stage.Draw("ui:SetAntialiasing(2, 2) uiData.requiresUITransparentTexture = true "
               "assert(uiData.requiresTerrainInfoTexture)");
    EXPECT_THAT(stage.Passes(), ElementsAre("Opaques", "Transparents", "UI Combine", "UI Render Opaques",
                                            "UI Render Transparents", "UI Copy Transparent Color", "Blur",
                                            "Render", "UI SMAA", "Final Blit"));
    // The pass saw the green pane, so it ran after the UI was drawn and into the target that holds
    // it.
    EXPECT_THAT(blur.pass.seen->At({1, 0, 0}), IsColor(0, 1, 0));
    EXPECT_EQ(blur.combine->Name(), "Swap");
    // The texture's name carries its size, which makes the change of resolution below visible.
    EXPECT_EQ(blur.source->Name(), "TempResult_160x120");

    // Keeps the reference to the old texture, since blur.source will be given the new one.
    const Ref<Texture> old = blur.source;
    Screen::SetResolution(200, 120, false);
    stage.Step(6);
    // The texture of the old size must be destroyed and not just left unused, or each resize would
    // hold on to more memory.
    EXPECT_FALSE(old);
    EXPECT_EQ(blur.source->Name(), "TempResult_200x120");
    EXPECT_EQ(Shader::Globals().GetTexture("_SMAAResultTexture")->Width(), 200);
}

TEST(UIRenderer, KeepsAnIntermediateTextureForEachSizeOfCamera) {
    Stage stage;
    stage.Run(Cameras);
    // The copy renders into a texture of 80 by 60 while the first UI camera renders to the screen,
    // so every frame needs two intermediate sizes.
    stage.Run(R"(
        small = Object.Instantiate(ui.SceneObject):GetComponent(Camera)
        small.Name, small.Depth = 'small', 2
        small.TargetTexture = RenderTexture.New(80, 60, 24)
    )");
    // An active gatherer on each makes it draw into an intermediate texture, which the gatherer is given.
    Camera& small = *SceneObject::Find("small")->GetComponent<Camera>();
    auto &large = SceneObject::Find("ui")->AddComponent<Gatherer>(),
         &little = small.GetSceneObject().AddComponent<Gatherer>();
    large.isActive = little.isActive = true;
    stage.Draw();
    // Counted after a first draw, which is allowed to fill the pool. From here on a growing number
    // would mean that the two cameras keep replacing each other's texture.
    const int64_t made = RenderTexture::PoolTexturesMade();
    const Ref<Texture> largeSource = large.source, littleSource = little.source;
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        const Picture screen = stage.Draw();
        EXPECT_EQ(RenderTexture::PoolTexturesMade(), made);
        EXPECT_EQ(large.source, largeSource);
        EXPECT_EQ(little.source, littleSource);
        EXPECT_THAT(screen.At({-1, 0, 0}), IsColor(1, 0, 0));
        EXPECT_THAT(screen.At({1.98, 0, 0}), IsColor(0, 1, 0));
        const Picture smaller(*small.TargetTexture);
        EXPECT_EQ(smaller.Width(), 80);
        EXPECT_THAT(smaller.At({1.98, 0, 0}), IsColor(0, 1, 0));
    }
    EXPECT_EQ(largeSource->Name(), "TempResult_160x120");
    EXPECT_EQ(littleSource->Name(), "TempResult_80x60");
    // Between frames each stays on loan to its camera: the pool lends neither to anyone else.
    const TemporaryTexture largeProbe({160, 120, TextureFormat::RGBA32, 24}),
        littleProbe({80, 60, TextureFormat::RGBA32, 24});
    EXPECT_NE(largeProbe.Get(), largeSource.Get());
    EXPECT_NE(littleProbe.Get(), littleSource.Get());
}

// Depth is cleared before the Front feature only if both the feature's flag and the camera's hook
// ask for it. The red quad is nearer and hides the green one on layer 3 (mask 8), so the centre
// turns green only when the clear takes place.
TEST(SceneRenderer, AsksTheCamerasHooks) {
    struct Hooks : Component, IBeforeTransparent, IAfterTransparentPassStub {
        bool ClearDepth() override { return clears; }
        RenderPass* GetPassToEnqueue(RenderTexture&, RenderTexture&) override { return &pass; }

        bool clears = false;
        RecordingPass pass{"Hook", PassEvent::AfterTransparents};
    };
    Stage stage;
    stage.Run(R"(shape('Quad', unlit(1, 0, 0), V(0, 0, -1))
        shape('Quad', unlit(0, 1, 0)).SceneObject.Layer = 3
        front = RenderObjectsFeature.New()
        front.Name, front.LayerMask, front.clearDepthFlag = 'Front', 8, true
        data:AddFeature(front)
        asset:RecreateRenderer(0)
        camera:EnablePostProcessing(false))");
    auto& hooks = Camera::Main()->GetSceneObject().AddComponent<Hooks>();
    // The feature's flag is already set here, but the hook still says no, so red stays in front.
    EXPECT_THAT(stage.Draw().Centre(), IsColor(1, 0, 0));
    EXPECT_FALSE(hooks.pass.wasTaaOn);
    hooks.clears = true;
    EXPECT_THAT(stage
                    .Draw("GraphicsManager.SetTAAEnable(true) "
                          "GraphicsManager.SetSupportsCameraTransparentTexture(1, 0)")
                    .Centre(),
                IsColor(0, 1, 0));
    // Temporal anti-aliasing adds its motion vectors, the depth that it follows pixels back by, and its
    // resolve, which writes the output.
    EXPECT_THAT(stage.Passes(), ElementsAre("MotionVector", "Opaques", "Front", "Copy Depth", "Transparents",
                                            "Copy Transparent Color", "Hook", "Post-processing"));
    EXPECT_TRUE(hooks.pass.wasTaaOn);
    // Now the hook says yes and the flag is off, the other half of the condition, and red is back.
    EXPECT_THAT(stage.Draw("front.clearDepthFlag = false front:Refresh()").Centre(), IsColor(1, 0, 0));
}

TEST(SceneRenderer, GivesTheTerrainTextureUpAndReportsAMissingShadowShader) {
    Stage stage;
    stage.Draw("GraphicsManager.SetTerrainInfoEnable(true)");
    EXPECT_THAT(stage.Passes(), Not(Contains("TerrainInfoPass")));
    stage.Draw("camera:EnablePostProcessing(false)");
    // With post-processing off the terrain texture is published as a global. Once the camera no
    // longer requires the transparent texture, the global is withdrawn, so shaders do not go on
    // reading an old one.
    EXPECT_TRUE(Shader::Globals().GetTexture("_GlobalTerrainInfo"));
    stage.Draw("camera:GetComponent(CameraPipelineData).requiresTransparentTexture = false");
    EXPECT_FALSE(Shader::Globals().GetTexture("_GlobalTerrainInfo"));

    // The feature is switched on without its shader. The pass is skipped with a single error, and
    // the cube must still be drawn fully lit.
    const Picture picture = stage.Draw(R"(shape('Cube')
        light('Directional', V(0, 0, 0)).Shadows = LightShadows.Hard
        data.ScreenSpaceShadowShader, asset.enableScreenSpaceShadow = nil, true)");
    EXPECT_THAT(picture.Centre(), IsColor(1, 1, 1));
    EXPECT_THAT(stage.TakeErrors(),
                ElementsAre(HasSubstr("ScreenSpaceShadowResolvePass render pass will not execute.")));
}

}  // namespace
}  // namespace qel::test
