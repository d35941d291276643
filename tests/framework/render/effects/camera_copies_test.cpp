/*
 * Runs the components that add copy and blur passes to the pipeline: a blur for a tagged camera, a
 * reduced depth copy, and a reduced colour copy published for other shaders. Each is filled while
 * its object is inactive and takes effect when it wakes, so the tests check the pipeline's state,
 * the passes that ran and the resulting pixels after that point. Disabling must undo what waking
 * did. The sizes expected here follow from a screen of 160 by 120.
 */
#include "engine/pipeline/pipeline_asset.h"
#include "framework/render/effects/camera_copies.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

/// White on the left half of the screen, black on the right.
constexpr const char* Edge =
    "shape('Quad', unlit(1, 1, 1), V(-2, 0, 0), V(4, 6, 1)) effects = SceneObject.New('effects')";

/// Shows a depth texture's values as grey.
Picture Shown(RenderTexture& depth) {
    // Depth sits in the red channel alone, so the shader repeats it in all three colours and
    // Brightness can read it.
    Shader& show = Shader::FromText("@shader Show Depth\n@pass A\n@include fullscreen\n@fragment\n"
                                    "void main() { outColor = vec4(vec3(texture(_MainTex, uv).r), 1.0); }",
                                    "show_depth.shader");
    const Material material(&show);
    const TemporaryTexture shown({depth.Width(), depth.Height()});
    Graphics::Blit(&depth, shown, &material);
    // The picture is made before the local temporary is released, because a return value is built
    // before locals are destroyed.
    return Picture(*shown);
}

/// Puts a configurator on `object` while it is inactive, fills it as content would, and wakes it.
template <class C, class Fill>
C& AddConfigurator(SceneObject& object, Fill fill) {
    // The component must not wake before `fill` has run, so the object is switched off first. Its
    // former state is then restored: on an object that was already inactive the configurator stays
    // asleep until the caller activates it.
    const bool active = object.IsActiveSelf();
    object.SetActive(false);
    C& configurator = object.AddComponent<C>();
    fill(configurator);
    object.SetActive(active);
    return configurator;
}

// Each call makes a new material, so a test can destroy the one for the vertical blur and leave
// the horizontal one alive.
Material* BlurMaterial() {
    return &Create<Material>(Shader::Find("Hidden/Qel/Hero Blur"));
}

// One renderer feature is shared by successive configurators. The test follows it through
// creation, a second configurator that must not change it, the loss of a material, and a third
// configurator that replaces the dead materials.
TEST(HeroAntiAliasing, BlursTheTaggedCameraOnlyAboveFullSizeAndKeepsTheFirstSettings) {
    using H = HeroAntiAliasingConfigurator;
    Stage stage;
    stage.Run(Edge);
    stage.Run("camera.Tag = 'GSBlurCamera'");
    SceneObject& effects = *SceneObject::Find("effects");
    H& hero = AddConfigurator<H>(effects, [](H& hero) {
        hero.verticalBlurMaterial = BlurMaterial(), hero.horizontalBlurMaterial = BlurMaterial();
        hero.blurRadius = 20, hero.iteration = 2;
    });
    RendererData& data = *PipelineAsset::Active()->GetRenderData(0);
    // The feature listed in the renderer data and the static instance must be the same object,
    // since later checks read the settings through the instance.
    EXPECT_EQ(data.GetFeatureByName("HeroAntiAliasing"), H::HeroAntiAliasingRendererInstance.Get());
    // At the default render scale the camera has the right tag but is not larger than the screen,
    // so the pass stays out and the edge stays sharp.
    EXPECT_EQ(stage.Draw().SoftPixels(60), 0);
    EXPECT_THAT(stage.Passes(), Not(Contains("HeroAntiAliasingPass")));

    // A scale of 1.5 draws the camera larger than the screen, which brings the pass in.
    const Picture blurred = stage.Draw("asset.RenderScale = 1.5");
    EXPECT_THAT(stage.Passes(), Contains("HeroAntiAliasingPass"));
    EXPECT_GT(blurred.SoftPixels(60), 2);

    // A second one adds its keywords but leaves the feature as the first made it.
    hero.SetEnabled(false);
    H& second = effects.AddComponent<H>();
    // The object is active, so the component is enabled as soon as it is added. It is disabled
    // while its fields are filled, and enabling it below applies them.
    second.SetEnabled(false);
    second.iteration = 0;
    second.enabledKeywords = {"HERO_ON", ""}, second.disabledKeywords = {"HERO_OFF"};
    // The keyword is on beforehand, so the checks can tell that enabling the configurator clears
    // it and disabling it brings it back.
    stage.Run("Shader.EnableKeyword('HERO_OFF')");
    second.SetEnabled(true);
    stage.Draw();
    // The value is still the first configurator's 2, not the second one's 0.
    EXPECT_EQ(H::HeroAntiAliasingRendererInstance->iteration, 2);
    EXPECT_TRUE(Shader::GlobalKeywords().Has("HERO_ON"));
    EXPECT_FALSE(Shader::GlobalKeywords().Has("HERO_OFF"));
    second.SetEnabled(false);
    EXPECT_FALSE(Shader::GlobalKeywords().Has("HERO_ON"));
    EXPECT_TRUE(Shader::GlobalKeywords().Has("HERO_OFF"));

    // Without its materials it says so, and the picture stays as it is.
    hero.SetEnabled(true);
    // The material is destroyed while the feature still refers to it, which is the state that a
    // restarted game leaves behind.
    DestroyNow(hero.verticalBlurMaterial.Get());
    stage.Draw();
    EXPECT_THAT(stage.TakeErrors(), Contains("Can't find HeroAntiAliasing shader!"));
    EXPECT_EQ(stage.Draw().SoftPixels(60), 0);
    // The draw just above reports the error again. Emptying the list here keeps it out of the
    // check that follows the third configurator.
    stage.TakeErrors();

    // Until a configurator with live materials takes it over, as a restarted game makes one.
    hero.SetEnabled(false);
    // The feature already exists, yet this configurator's materials must replace the dead ones,
    // unlike the second one's settings, which were ignored.
    AddConfigurator<H>(effects, [](H& third) {
        third.verticalBlurMaterial = BlurMaterial(), third.horizontalBlurMaterial = BlurMaterial();
        third.blurRadius = 20;
    });
    const Picture again = stage.Draw();
    EXPECT_GT(again.SoftPixels(60), 2);
    EXPECT_THAT(stage.TakeErrors(), Not(Contains("Can't find HeroAntiAliasing shader!")));
}

TEST(CustomDepthConfigurator, CopiesTheBaseCamerasDepthAtItsScaleAndSkipsOverlays) {
    Stage stage;
    stage.Run(R"(
        shape('Quad', unlit(1, 1, 1), V(0, 0, 0), V(2, 2, 1))
        overlay = Object.Instantiate(camera.SceneObject):GetComponent(Camera)
        overlay.Tag = 'Untagged'
        overlay.SceneObject:AddComponent(CameraPipelineData).IsOverlay = true
        camera.SceneObject:AddComponent(CameraPipelineData).Stack = {overlay}
    )");
    SceneObject& effects = SceneObject::Create("effects");
    // The configurator stays asleep until the callback below is in place, so the first frame with
    // a copy is the one observed.
    effects.SetActive(false);
    AddConfigurator<CustomDepthConfigurator>(effects, [](CustomDepthConfigurator& depth) {
        depth.copyDepthMat = &Create<Material>(Shader::Find("Hidden/Qel/Copy Depth"));
        depth.rtScale = 0.5f, depth.qualityLevel = 5;
    });
    // The copy lasts while the stack is drawn.
    std::optional<TargetDescription> description;
    std::optional<Picture> shown;
    // Called as each camera finishes. The texture is published only while the stack is drawn, so
    // it has to be turned into a picture in here, and `!shown` keeps the first one found.
    const Delegate<Camera*> look = [&](Camera*) {
        auto* copy = dynamic_cast<RenderTexture*>(Shader::Globals().GetTexture("_CustomDepthTexture"));
        if (copy && !shown) description = copy->Description(), shown = Shown(*copy);
    };
    Camera::EndRendering += look;
    effects.SetActive(true);
    stage.Draw();
    // The callback refers to locals of this test, so it must be removed before they go out of
    // scope.
    Camera::EndRendering -= look;
    // Two cameras are drawn, the base and its overlay, but the depth is copied for the base alone.
    EXPECT_EQ(std::ranges::count(stage.Passes(), "CustomCopyDepthPass"), 1);
    ASSERT_TRUE(shown);
    // Half of 160 by 120, from an rtScale of 0.5.
    EXPECT_EQ(description, (TargetDescription{80, 60, TextureFormat::Depth, 16}));
    // Depth runs from 0 near the camera to 1 far away: the quad in the middle gives a small value,
    // and the empty corner keeps the cleared one.
    EXPECT_LT(Brightness(shown->Centre()), 0.1f);
    EXPECT_GT(Brightness(shown->Pixel(5, 5)), 0.9f);

    effects.SetActive(false);
    stage.Draw();
    EXPECT_THAT(stage.Passes(), Not(Contains("CustomCopyDepthPass")));
}

TEST(MapRangeConfigurator, KeepsTheReducedCopyOnLoanWhileItIsPublished) {
    Stage stage;
    stage.Run(R"(
        shape('Quad', unlit(0, 1, 0), V(0, 0, 0), V(2, 2, 1))
        holder = SceneObject.New('holder')
        camera.Transform:SetParent(holder.Transform)
        camera.SceneObject:AddComponent(CameraPipelineData)
        range = SceneObject.New('range')
        range.Transform:SetParent(holder.Transform)
    )");
    CameraPipelineData& cameraData = *Camera::Main()->GetSceneObject().GetComponent<CameraPipelineData>();
    SceneObject& range = *SceneObject::Find("range");
    auto& configurator = AddConfigurator<MapRangeConfigurator>(range, [](MapRangeConfigurator& configurator) {
        // A clone keeps the map's pass out of the renderer data that other cameras use.
        configurator.mapRangeRenderer =
            &dynamic_cast<ForwardRendererData&>(PipelineAsset::Active()->GetRenderData(0)->Clone());
    });
    stage.Draw();
    // Indices 0 and 1 are taken by the asset's own renderers, so the added data becomes number 2,
    // and the camera is switched over to it.
    EXPECT_EQ(configurator.m_RendererDataIndex, 2);
    EXPECT_EQ(cameraData.RendererIndex, 2);
    EXPECT_THAT(stage.Passes(), Contains("CopyMapRangeTexture"));

    stage.Step(3);
    auto* copy = dynamic_cast<RenderTexture*>(Shader::Globals().GetTexture("_MapRangeTexture"));
    ASSERT_TRUE(copy);
    // A quarter of 160 by 120 each way, from the configurator's default scale.
    EXPECT_EQ(std::pair(copy->Width(), copy->Height()), std::pair(40, 30));
    // The pool does not lend it while it is published.
    const TemporaryTexture other(copy->Description());
    EXPECT_NE(other.Get(), copy);
    EXPECT_THAT(Picture(*copy).Centre(), IsColor(0, 1, 0));

    range.SetActive(false);
    stage.Draw();
    // Deactivating takes the camera off the added renderer, so the copy pass goes with it.
    EXPECT_EQ(cameraData.RendererIndex, -1);
    EXPECT_THAT(stage.Passes(), Not(Contains("CopyMapRangeTexture")));
}

TEST(MapRangeConfigurator, TakesItsCameraAndRendererDataFromAPackagedObject) {
    Stage stage(GameFiles{{"assets/map_renderer.asset", R"({"Class": "ForwardRendererData"})"},
                          {"assets/map.object", R"({"Children": [
            {"Name": "eye", "Transform": {"LocalPosition": [0, 0, -10]},
             "Components": [{"Class": "Camera", "Orthographic": true, "OrthographicSize": 3, "Depth": -1},
                            {"Class": "CameraPipelineData"}]},
            {"Name": "copy", "Components": [{"Class": "MapRangeConfigurator", "mapRangeCamera": "/eye",
                                             "mapRangeRenderer": "map_renderer.asset", "downSampleScale": 1}]}
        ]})"}});
    stage.Run(R"(
        shape('Quad', unlit(0, 1, 0), V(0, 0, 0), V(2, 2, 1))
        map = ResCache.AddSceneObject(SceneObject.New('holder'), 'map')
        eye = map.Transform:Find('eye'):GetComponent(Camera)
        eye.TargetTexture = RenderTexture.New(64, 48, 24)
    )");
    stage.Step(3);
    EXPECT_EQ(stage.Eval("eye:GetComponent(CameraPipelineData).RendererIndex"), "2");
    // Renderer 2 is separate from the default data and holds one feature, the one that the
    // configurator added.
    EXPECT_EQ(stage.Eval("asset:GetRenderData(2) ~= data, #asset:GetRenderData(2).Features"), "true, 1");
    auto* copy = dynamic_cast<RenderTexture*>(Shader::Globals().GetTexture("_MapRangeTexture"));
    ASSERT_TRUE(copy);
    // The copy follows the camera's target, not the screen: 64 by 48 at a downSampleScale of 1 is
    // halved to 32 by 24.
    EXPECT_EQ(std::pair(copy->Width(), copy->Height()), std::pair(32, 24));
    EXPECT_THAT(Picture(*copy).Centre(), IsColor(0, 1, 0));
    // Scripts reach none of the configurators and filters but through their objects.
    EXPECT_EQ(
        stage.Eval("rawget(_G, 'MapRangeConfigurator'), rawget(_G, 'HeroAntiAliasingConfigurator'), "
                   "rawget(_G, 'CustomDepthConfigurator'), rawget(_G, 'SubpixelMorphologicalAntialiasing'), "
                   "rawget(_G, 'FastApproximateAntiAliasing')"),
        "nil, nil, nil, nil, nil");
    EXPECT_THAT(
        stage.ErrorOf("return map.Transform:Find('copy'):GetComponents(Component)[2].downSampleScale"),
        testing::HasSubstr("downSampleScale"));

    // Placed again, it finds its renderer data where it left it.
    stage.Run("Object.DestroyNow(map)");
    stage.Step(3);
    stage.Run("map = ResCache.AddSceneObject(SceneObject.New('holder'), 'map')");
    stage.Step();
    // The index is 2 again and not 3, so loading the object a second time does not add the same
    // renderer data twice.
    EXPECT_EQ(stage.Eval("map.Transform:Find('eye'):GetComponent(CameraPipelineData).RendererIndex"), "2");
}

}  // namespace
}  // namespace qel::test
