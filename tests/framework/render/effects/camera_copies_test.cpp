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
    Shader& show = Shader::FromText("@shader Show Depth\n@pass A\n@include fullscreen\n@fragment\n"
                                    "void main() { outColor = vec4(vec3(texture(_MainTex, uv).r), 1.0); }",
                                    "show_depth.shader");
    const Material material(&show);
    const TemporaryTexture shown({depth.Width(), depth.Height()});
    Graphics::Blit(&depth, shown, &material);
    return Picture(*shown);
}

TEST(HeroAntiAliasing, BlursTheTaggedCameraOnlyAboveFullSizeAndKeepsTheFirstSettings) {
    Stage stage;
    stage.Run(Edge);
    stage.Run(R"(
        camera.Tag = 'GSBlurCamera'
        function blurMaterial() return Material.New(Shader.Find('Hidden/Qel/Hero Blur')) end
        effects:SetActive(false)
        hero = effects:AddComponent(HeroAntiAliasingConfigurator)
        hero.verticalBlurMaterial, hero.horizontalBlurMaterial = blurMaterial(), blurMaterial()
        hero.blurRadius, hero.iteration = 20, 2
        effects:SetActive(true)
        local made = HeroAntiAliasingConfigurator.HeroAntiAliasingRendererInstance
        assert(data:GetFeatureByName('HeroAntiAliasing') == made)
    )");
    EXPECT_EQ(stage.Draw().SoftPixels(60), 0);
    EXPECT_THAT(stage.Passes(), Not(Contains("HeroAntiAliasingPass")));

    const Picture blurred = stage.Draw("asset.RenderScale = 1.5");
    EXPECT_THAT(stage.Passes(), Contains("HeroAntiAliasingPass"));
    EXPECT_GT(blurred.SoftPixels(60), 2);

    // A second one adds its keywords but leaves the feature as the first made it.
    stage.Draw(R"(
        hero.Enabled = false
        second = effects:AddComponent(HeroAntiAliasingConfigurator)
        second.Enabled = false
        second.iteration, second.enabledKeywords, second.disabledKeywords = 0, {'HERO_ON', ''}, {'HERO_OFF'}
        Shader.EnableKeyword('HERO_OFF')
        second.Enabled = true
    )");
    EXPECT_EQ(HeroAntiAliasingConfigurator::FeatureInstance->iteration, 2);
    EXPECT_TRUE(Shader::GlobalKeywords().Has("HERO_ON"));
    EXPECT_FALSE(Shader::GlobalKeywords().Has("HERO_OFF"));
    stage.Run("second.Enabled = false");
    EXPECT_FALSE(Shader::GlobalKeywords().Has("HERO_ON"));
    EXPECT_TRUE(Shader::GlobalKeywords().Has("HERO_OFF"));

    // Without its materials it says so, and the picture stays as it is.
    stage.Draw("hero.Enabled = true Object.DestroyNow(hero.verticalBlurMaterial)");
    EXPECT_THAT(stage.TakeErrors(), Contains("Can't find HeroAntiAliasing shader!"));
    EXPECT_EQ(stage.Draw().SoftPixels(60), 0);
    stage.TakeErrors();

    // Until a configurator with live materials takes it over, as a restarted game makes one.
    const Picture again = stage.Draw(R"(
        hero.Enabled = false
        effects:SetActive(false)
        third = effects:AddComponent(HeroAntiAliasingConfigurator)
        third.verticalBlurMaterial, third.horizontalBlurMaterial = blurMaterial(), blurMaterial()
        third.blurRadius = 20
        effects:SetActive(true)
    )");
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
        effects = SceneObject.New('effects')
        effects:SetActive(false)
        depth = effects:AddComponent(CustomDepthConfigurator)
        depth.copyDepthMat = Material.New(Shader.Find('Hidden/Qel/Copy Depth'))
        depth.rtScale, depth.qualityLevel = 0.5, 5
    )");
    // The copy lasts while the stack is drawn.
    std::optional<TargetDescription> description;
    std::optional<Picture> shown;
    const Delegate<Camera*> look = [&](Camera*) {
        auto* copy = dynamic_cast<RenderTexture*>(Shader::Globals().GetTexture("_CustomDepthTexture"));
        if (copy && !shown) description = copy->Description(), shown = Shown(*copy);
    };
    Camera::EndRendering += look;
    stage.Draw("effects:SetActive(true)");
    Camera::EndRendering -= look;
    EXPECT_EQ(std::ranges::count(stage.Passes(), "CustomCopyDepthPass"), 1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(description, (TargetDescription{80, 60, TextureFormat::Depth, 16}));
    EXPECT_LT(Brightness(shown->Centre()), 0.1f);
    EXPECT_GT(Brightness(shown->Pixel(5, 5)), 0.9f);

    stage.Draw("effects:SetActive(false)");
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
        range:SetActive(false)
        range.Transform:SetParent(holder.Transform)
        configurator = range:AddComponent(MapRangeConfigurator)
        configurator.mapRangeRenderer = Object.Instantiate(data)
        range:SetActive(true)
    )");
    stage.Draw();
    EXPECT_EQ(stage.Eval("configurator.m_RendererDataIndex"), "2");
    EXPECT_EQ(stage.Eval("camera:GetComponent(CameraPipelineData).RendererIndex"), "2");
    EXPECT_THAT(stage.Passes(), Contains("CopyMapRangeTexture"));

    stage.Step(3);
    auto* copy = dynamic_cast<RenderTexture*>(Shader::Globals().GetTexture("_MapRangeTexture"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(std::pair(copy->Width(), copy->Height()), std::pair(40, 30));
    // The pool does not lend it while it is published.
    const TemporaryTexture other(copy->Description());
    EXPECT_NE(other.Get(), copy);
    EXPECT_THAT(Picture(*copy).Centre(), IsColor(0, 1, 0));

    stage.Draw("range:SetActive(false)");
    EXPECT_EQ(stage.Eval("camera:GetComponent(CameraPipelineData).RendererIndex"), "-1");
    EXPECT_THAT(stage.Passes(), Not(Contains("CopyMapRangeTexture")));
}

}  // namespace
}  // namespace qel::test
