#include "support/widget_stage.h"

namespace qel::test {
namespace {

using namespace testing;

// A green square particle of 30 pixels at the centre of the interface, on a layer of depth 1.
constexpr char Effect[] = R"(
    function effect(name, parent, inactive)
        local fx = SceneObject.New(name)
        fx:SetActive(false)
        fx.Layer = 5
        fx.Transform.Parent = (parent or ui).Transform
        fx.Transform.LocalPosition, fx.Transform.LocalScale = V(0, 0, 0), V(1, 1, 1)
        local p = fx:AddComponent(ParticleSystem)
        local r = fx:AddComponent(ParticleSystemRenderer)
        p.main.playOnAwake, p.main.scalingMode = false, ParticleSystemScalingMode.Hierarchy
        p.main.startSpeed, p.main.startLifetime = MinMaxCurve.Constant(0), MinMaxCurve.Constant(10)
        p.main.startSize, p.main.startColor = MinMaxCurve.Constant(30), MinMaxGradient.Constant(RGB(0, 1, 0, 1))
        p.emission.rateOverTime = MinMaxCurve.Constant(0)
        p.emission:AddBurst(ParticleSystemBurst.New(0, 1))
        p.shape.enabled = false
        local m = Material.New(Shader.Find("Qel/Particle"))
        m:SetFloat("_Softness", 0) m:SetFloat("_DstBlend", 10)
        r.SharedMaterial = m
        if not inactive then fx:SetActive(true) p:Play() end
        return p
    end)";

TEST(ParticleLayer, DrawsItsParticlesAtTheirDepthInTheInterface) {
    WidgetStage stage;
    stage.Run(Effect);
    stage.Run(R"(below = sprite('red', 0, 0, 40, 40, nil, 0)
                 above = sprite('blue', 0, 0, 10, 10, nil, 2)
                 p = effect("fx", nil, true)
                 nested = effect("nested", p.SceneObject, true)
                 nested.SceneObject:AddComponent(ParticleLayer)
                 layer = p.SceneObject:AddComponent(ParticleLayer)
                 layer.depth = 1
                 p.SceneObject:SetActive(true) p:Play())");
    const Picture picture = stage.Draw();
    EXPECT_THAT(WidgetStage::At(picture, 0, 0), IsColor(0, 0, 1)) << "the sprite above it";
    EXPECT_THAT(WidgetStage::At(picture, 10, 10), IsColor(0, 1, 0)) << "over the sprite below it";
    EXPECT_THAT(WidgetStage::At(picture, 18, 18), IsColor(1, 0, 0));
    EXPECT_EQ(
        stage.Eval("#layer.bindWidgets, layer.bindWidgets[1].width, layer.bindWidgets[1].isCustomRenderer"),
        "1, 2, true")
        << "the nested layer's renderer is its own";

    stage.Run("layer.depth = 3");
    EXPECT_THAT(WidgetStage::At(stage.Draw(), 0, 0), IsColor(0, 1, 0)) << "now above the blue sprite";
}

TEST(ParticleLayer, BindsOnceAtStartOrWhenAskedAndPassesOnItsSettings) {
    WidgetStage stage;
    stage.Run(Effect);
    stage.Run(R"(early = effect("early", nil, true)
                 sized = early.SceneObject:AddComponent(Widget)
                 sized:SetDimensions(50, 40)
                 layer = early.SceneObject:AddComponent(ParticleLayer)
                 layer:UpdateUISort()
                 bound = #layer.bindWidgets
                 effect("later", early.SceneObject, true)
                 early.SceneObject:SetActive(true))");
    stage.Step();
    EXPECT_EQ(stage.Eval("bound, #layer.bindWidgets, sized.width, sized.height"), "1, 1, 50, 40")
        << "a refresh before the start takes the start's place, and a widget keeps its size";

    stage.Run(R"(layer.stencilRef = 2
                 sized.stencilRef, sized.depth = 5, 9
                 layer.stencilRef, layer.depth = 2, 0)");
    EXPECT_EQ(stage.Eval("sized.stencilRef, sized.depth"), "5, 0")
        << "an equal stencil is no change; depth is";
    stage.Run("layer.stencilComp, layer.stencilOp = 3, 2");
    EXPECT_EQ(stage.Eval("sized.stencilComp, sized.stencilOp, layer.stencilRef"), "3, 2, 2");
}

TEST(SPRenderModify, HidesASpriteUntilItsPanelIsLiveAndThenLeavesItAlone) {
    WidgetStage stage;
    stage.Run(R"(holder = SceneObject.New("holder")
                 holder.Transform.Parent = ui.Transform
                 panel = holder:AddComponent(WidgetPanel)
                 panel.Enabled = false
                 badge = SceneObject.New("badge")
                 badge.Transform.Parent = holder.Transform
                 shown = badge:AddComponent(SpriteRenderer)
                 badge:AddComponent("SPRenderModify"))");
    stage.Step(2);
    EXPECT_EQ(stage.Eval("shown.Enabled"), "false");
    stage.Run("panel.Enabled = true");
    stage.Step(2);
    EXPECT_EQ(stage.Eval("shown.Enabled"), "true");

    // Once shown, the sprite is the game's to hide.
    stage.Run("shown.Enabled = false");
    stage.Step(3);
    EXPECT_EQ(stage.Eval("shown.Enabled"), "false");
}

}  // namespace
}  // namespace qel::test
