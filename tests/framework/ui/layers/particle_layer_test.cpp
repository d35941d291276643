#include "support/widget_stage.h"

#include <fmt/format.h>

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

// Depths run from the red sprite at 0 through the particles at 1 to the blue sprite at 2. A second
// effect with a layer of its own sits inside the first, to see which layer claims its renderer.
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
    // Points are measured from the centre. Blue reaches 5 pixels out, the particle 15 and red 20,
    // so (0, 0) shows blue, (10, 10) the particle and (18, 18) red.
    const Picture picture = stage.Draw();
    EXPECT_THAT(WidgetStage::At(picture, 0, 0), IsColor(0, 0, 1)) << "the sprite above it";
    EXPECT_THAT(WidgetStage::At(picture, 10, 10), IsColor(0, 1, 0)) << "over the sprite below it";
    EXPECT_THAT(WidgetStage::At(picture, 18, 18), IsColor(1, 0, 0));
    EXPECT_EQ(
        stage.Eval("#layer.bindWidgets, layer.bindWidgets[1].width, layer.bindWidgets[1].isCustomRenderer"),
        "1, 2, true")
        << "the nested layer's renderer is its own";

    // Raising the depth from 1 to 3 passes the blue sprite's 2, and the next picture has to show
    // it without the layer being bound again by hand.
    stage.Run("layer.depth = 3");
    EXPECT_THAT(WidgetStage::At(stage.Draw(), 0, 0), IsColor(0, 1, 0)) << "now above the blue sprite";
}

TEST(ParticleLayer, BindsOnceAtStartOrWhenAskedAndPassesOnItsSettings) {
    WidgetStage stage;
    stage.Run(Effect);
    // UpdateUISort runs before the object is active, and another effect joins between it and the
    // start. A second binding at the start could therefore change the count from 1.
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

    // Changes the widget behind the layer's back to see what gets passed on. Setting the layer's
    // stencilRef to the 2 it already holds leaves the widget's 5 alone, while the depth goes
    // through and turns 9 into 0.
    stage.Run(R"(layer.stencilRef = 2
                 sized.stencilRef, sized.depth = 5, 9
                 layer.stencilRef, layer.depth = 2, 0)");
    EXPECT_EQ(stage.Eval("sized.stencilRef, sized.depth"), "5, 0")
        << "an equal stencil is no change; depth is";
    stage.Run("layer.stencilComp, layer.stencilOp = 3, 2");
    // The layer's two new settings reach the widget, and its stencilRef is still the 2 set before.
    EXPECT_EQ(stage.Eval("sized.stencilComp, sized.stencilOp, layer.stencilRef"), "3, 2, 2");
}

// Inside a clipped panel whose area, left of x = 0, a mask marks in the stencil: a red sprite below, a particle
// that flies right from x = -70 leaving a blue trail of a material of its own (at the moment of the picture it
// reaches from x = -70 to the particle at x = 52, across the edge), and a white sprite above.
constexpr char TrailScene[] = R"(
    local white = Texture2D.New(1, 1)
    white:SetPixel(0, 0, RGB(1, 1, 1, 1))
    white:Apply()
    local mask = WidgetTools.AddTexture(ui.SceneObject, nil, 0)
    mask.mainTexture, mask.shader, mask.color = white, Shader.Find("Custom/Sprite Stencil Clip"), RGB(0, 0, 0, 1)
    mask:SetDimensions(40, 60)
    mask.Transform.LocalPosition = V(-20, 0, 0)
    mask.stencilRef, mask.stencilComp, mask.stencilOp = 1, 8, 2
    panel = WidgetTools.AddPanel(ui.SceneObject, 1)
    panel.clipping, panel.baseClipRegion = PanelClipping.SoftClip, Vector4.New(-20, 0, 40, 60)
    panel.clipSoftness = Vector2.New(0, 0)
    below = sprite('red', -10, 0, 10, 40, panel.SceneObject, 0)
    above = sprite('white', -2, 0, 4, 40, panel.SceneObject, 2)
    fx = SceneObject.New("fx")
    fx:SetActive(false)
    fx.Layer = 5
    fx.Transform.Parent = panel.Transform
    fx.Transform.LocalPosition, fx.Transform.LocalScale = V(-70, 0, 0), V(1, 1, 1)
    p = fx:AddComponent(ParticleSystem)
    r = fx:AddComponent(ParticleSystemRenderer)
    p.main.playOnAwake, p.main.scalingMode = false, ParticleSystemScalingMode.Hierarchy
    p.main.startSpeed, p.main.startLifetime = MinMaxCurve.Constant(100), MinMaxCurve.Constant(10)
    p.main.startSize, p.main.startColor = MinMaxCurve.Constant(10), MinMaxGradient.Constant(RGB(0, 1, 0, 1))
    p.emission.rateOverTime = MinMaxCurve.Constant(0)
    p.emission:AddBurst(ParticleSystemBurst.New(0, 1))
    p.shape.shapeType, p.shape.angle, p.shape.radius = ParticleSystemShapeType.Cone, 0, 0.001
    p.shape.rotation = V(0, 90, 0)
    p.trails.enabled, p.trails.minVertexDistance, p.trails.lifetime = true, 0.01, MinMaxCurve.Constant(1)
    p.trails.inheritParticleColor, p.trails.colorOverTrail = false, MinMaxGradient.Constant(RGB(0, 0, 1, 1))
    local function particles()
        local m = Material.New(Shader.Find("Qel/Particle"))
        m:SetFloat("_Softness", 0) m:SetFloat("_DstBlend", 10)
        return m
    end
    main, trail = particles(), particles()
    r.SharedMaterial, r.trailMaterial = main, trail
    layer = fx:AddComponent(ParticleLayer)
    layer.depth = 1
    layer.stencilRef, layer.stencilComp, layer.stencilOp = 1, 3, 0
    fx:SetActive(true)
    p:Play())";

// The mask and the panel's clip area both span x from -40 to 0, while the trail runs from -70 to
// 52. What shows beyond that span would have escaped the clipping.
TEST(ParticleLayer, DrawsATrailOfItsOwnMaterialInItsQueueAndInsideTheStencil) {
    WidgetStage stage;
    stage.Run(TrailScene);
    // The way from -70 to 52 is 122 units, which at a speed of 100 takes 1.22 seconds, well within
    // the particle's lifetime of 10.
    stage.Step(60);  // the particle is at x = 52
    const Picture picture = stage.Draw();
    // The trail passes through this point too, so black here means that it was cut off at the
    // edge.
    EXPECT_THAT(WidgetStage::At(picture, 5, 0), IsColor(0, 0, 0)) << "outside the clipped area";
    // The trail is 10 wide, so y = 3 lies inside its half width of 5 but off the middle line. Both
    // points are left of the red sprite, which starts at -15.
    for (const int x : {-36, -25})
        EXPECT_THAT(WidgetStage::At(picture, x, 3), IsColor(0, 0, 1))
            << "the trail, its whole width, at " << x;
    // Red covers x from -15 to -5 and y from -20 to 20, so at x = -8 it is hidden by the trail at
    // y = 0 and shows at y = 12.
    EXPECT_THAT(WidgetStage::At(picture, -8, 0), IsColor(0, 0, 1)) << "over the sprite below";
    EXPECT_THAT(WidgetStage::At(picture, -8, 12), IsColor(1, 0, 0)) << "beside the trail, the sprite below";
    // White covers x from -4 to 0 and has depth 2, above the layer's 1.
    EXPECT_THAT(WidgetStage::At(picture, -2, 0), IsColor(1, 1, 1)) << "under the sprite above";
    EXPECT_THAT(WidgetStage::At(picture, 52, 0), IsColor(0, 0, 0))
        << "the particle, outside the clipped area";

    EXPECT_EQ(
        stage.Eval(
            "layer.bindWidgets[1].bindMainMaterial == main, layer.bindWidgets[1].bindSubMaterial == trail"),
        "true, true");
    // The trail draws with the draw call's copy of its material, in the queue after the particles'.
    const std::string queues = stage.Eval(R"(r.SharedMaterial.RenderQueue, r.trailMaterial.RenderQueue,
        panel.drawCalls[3].renderQueue, r.trailMaterial ~= trail, r.trailMaterial:GetFloat('_StencilComp'))");
    // stoi stops at the first comma and gives the particles' queue, from which the others are
    // counted: the trail takes the next one and the sprite above, the third draw call, the one
    // after that.
    const int first = std::stoi(queues);
    EXPECT_EQ(queues, fmt::format("{}, {}, {}, true, 3", first, first + 1, first + 2));
    // A stand-in that lets its renderer go gives up the copy and its queue.
    stage.Run("copy = r.trailMaterial layer.bindWidgets[1].bindRenderer = nil");
    // The queues are handed out anew in the next frame. Without the trail the gap closes, so the
    // sprite above moves from first + 2 to first + 1.
    stage.Step();
    EXPECT_EQ(stage.Eval("copy:IsAlive(), panel.drawCalls[3].renderQueue"),
              fmt::format("false, {}", first + 1));

    // Without material of its own for the particles, the trail's stands in as the main one.
    stage.Run(R"(other = SceneObject.New("other")
        other.Transform.Parent = panel.Transform
        local op = other:AddComponent(ParticleSystem)
        op.trails.enabled = true
        lone = other:AddComponent(ParticleSystemRenderer)
        lone.SharedMaterial, lone.trailMaterial = nil, trail
        stand = other:AddComponent(Widget)
        stand.isCustomRenderer, stand.bindRenderer = true, lone)");
    // Here a bare Widget is bound to the renderer by hand, without a ParticleLayer.
    stage.Step();
    // The copy goes back to the trail's slot, where the material came from; the empty slot for the
    // particles stays nil.
    EXPECT_EQ(
        stage.Eval("stand.bindMainMaterial == trail, stand.bindSubMaterial, lone.trailMaterial ~= trail, "
                   "stand.materialOnRenderer == lone.trailMaterial, lone.SharedMaterial"),
        "true, nil, true, true, nil");
}

// The panel is disabled before the badge gets its component, so the sprite starts out under a
// panel that is not live.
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
    // Several frames pass, so that a component that still enforced visibility would have had time
    // to switch the sprite on again.
    stage.Step(3);
    EXPECT_EQ(stage.Eval("shown.Enabled"), "false");
}

}  // namespace
}  // namespace qel::test
