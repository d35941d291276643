#include "engine/widgets/widget_draw_call.h"
#include "engine/widgets/widget_panel.h"
#include "support/widget_stage.h"

namespace qel::test {
namespace {

TEST(WidgetPanel, DrawsSpritesWhereTheyBelongAndInDepthOrder) {
    WidgetStage stage;
    Picture picture = stage.Draw(
        "sprite('red', -40, 0) sprite('green', 40, 20, 20, 10) "
        "under = sprite('white', 0, -40, 30, 30, nil, 1) over = sprite('blue', 0, -40, 10, 10, nil, 2)");
    EXPECT_THAT(WidgetStage::At(picture, -40, 0), IsColor(1, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, -49, -9), IsColor(1, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, -52, 0), IsColor(0, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, 40, 20), IsColor(0, 1, 0));
    EXPECT_THAT(WidgetStage::At(picture, 40, 27), IsColor(0, 0, 0)) << "the green sprite is 10 high";
    EXPECT_THAT(WidgetStage::At(picture, 0, -40), IsColor(0, 0, 1));
    EXPECT_THAT(WidgetStage::At(picture, 10, -40), IsColor(1, 1, 1));

    picture = stage.Draw("over.depth = 0");
    EXPECT_THAT(WidgetStage::At(picture, 0, -40), IsColor(1, 1, 1)) << "a lower depth goes under";

    // The pivot is where the position lies within the rectangle.
    picture = stage.Draw("over.depth = 3 over.pivot = WidgetPivot.BottomLeft");
    EXPECT_THAT(WidgetStage::At(picture, 5, -35), IsColor(0, 0, 1));
    EXPECT_THAT(WidgetStage::At(picture, -3, -43), IsColor(1, 1, 1));
}

TEST(WidgetPanel, TilesSlicesFillsAndFlipsCoverTheirShare) {
    WidgetStage stage;
    // The square is yellow and cyan below, magenta and clear above.
    Picture picture = stage.Draw("s = sprite('square', 0, 0, 40, 40)");
    EXPECT_THAT(WidgetStage::At(picture, -10, -10), IsColor(1, 1, 0));
    EXPECT_THAT(WidgetStage::At(picture, 10, -10), IsColor(0, 1, 1));
    EXPECT_THAT(WidgetStage::At(picture, -10, 10), IsColor(1, 0, 1));
    EXPECT_THAT(WidgetStage::At(picture, 10, 10), IsColor(0, 0, 0));

    picture = stage.Draw("s.flip = SpriteFlip.Horizontally");
    EXPECT_THAT(WidgetStage::At(picture, -10, -10), IsColor(0, 1, 1));
    EXPECT_THAT(WidgetStage::At(picture, 10, 10), IsColor(1, 0, 1));

    picture = stage.Draw("s.flip = SpriteFlip.Nothing s.type = SpriteType.Filled "
                         "s.fillDirection = FillDirection.Horizontal s.fillAmount = 0.25");
    EXPECT_THAT(WidgetStage::At(picture, -15, -10), IsColor(1, 1, 0));
    EXPECT_THAT(WidgetStage::At(picture, -5, -10), IsColor(0, 0, 0));

    // Three quarters of a turn from the top, clockwise, leave out the top left.
    picture = stage.Draw("s.fillDirection = FillDirection.Radial360 s.fillAmount = 0.75");
    EXPECT_THAT(WidgetStage::At(picture, -10, 15), IsColor(0, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, -15, -10), IsColor(1, 1, 0));
    EXPECT_THAT(WidgetStage::At(picture, 15, -10), IsColor(0, 1, 1));

    // Tiled at 10 pixels a tile, the square repeats four times across.
    picture = stage.Draw("s.type = SpriteType.Tiled atlas.pixelSize = 5 s:MarkAsChanged()");
    for (const int x : {-15, -5, 5, 15}) {
        EXPECT_THAT(WidgetStage::At(picture, x - 2, -18), IsColor(1, 1, 0)) << x;
        EXPECT_THAT(WidgetStage::At(picture, x + 2, -18), IsColor(0, 1, 1)) << x;
    }
}

TEST(WidgetPanel, ClippingCutsWhatLiesOutside) {
    WidgetStage stage;
    stage.Run(R"(clip = WidgetTools.AddPanel(ui.SceneObject, 1)
        clip.clipping = PanelClipping.SoftClip
        clip.baseClipRegion = Vector4.New(0, 0, 40, 40)
        clip.clipSoftness = Vector2.New(0, 0)
        long = sprite('red', 0, 0, 100, 20, clip.SceneObject)
        away = sprite('green', 0, 50, 10, 10, clip.SceneObject))");
    Picture picture = stage.Draw();
    EXPECT_THAT(WidgetStage::At(picture, 15, 0), IsColor(1, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, 25, 0), IsColor(0, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, -25, 0), IsColor(0, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, 0, 50), IsColor(0, 0, 0));
    EXPECT_EQ(stage.Eval("away.isVisible, away.vertexCount, long.isVisible"), "false, 0, true");

    // A soft edge fades: half way into a 10 pixel edge, about half of the colour shows.
    picture = stage.Draw("clip.clipSoftness = Vector2.New(10, 10)");
    EXPECT_NEAR(WidgetStage::At(picture, 15, 0).r, 0.5, 0.15);
    EXPECT_THAT(WidgetStage::At(picture, 5, 0), IsColor(1, 0, 0));

    // A nested clipping panel cuts by both regions.
    picture = stage.Draw(R"(clip.clipSoftness = Vector2.New(0, 0)
        inner = WidgetTools.AddPanel(clip.SceneObject, 2)
        inner.clipping = PanelClipping.SoftClip
        inner.baseClipRegion = Vector4.New(30, 0, 40, 40)
        inner.clipSoftness = Vector2.New(0, 0)
        sprite('blue', 0, 0, 100, 10, inner.SceneObject))");
    EXPECT_EQ(stage.Eval("inner.clipCount"), "2");
    EXPECT_THAT(WidgetStage::At(picture, 15, 0), IsColor(0, 0, 1));
    EXPECT_THAT(WidgetStage::At(picture, 5, 0), IsColor(1, 0, 0)) << "outside the inner region";
    EXPECT_THAT(WidgetStage::At(picture, 30, 0), IsColor(0, 0, 0)) << "outside the outer region";

    // A texture mask shows where its alpha does: the left half.
    picture = stage.Draw(R"(Object.DestroyNow(inner.SceneObject)
        mask = Texture2D.New(2, 1) mask.Filter = FilterMode.Point
        mask:SetPixels({RGB(1, 1, 1, 1), RGB(1, 1, 1, 0)}) mask:Apply()
        clip.clipping, clip.clipTexture = PanelClipping.TextureMask, mask)");
    EXPECT_THAT(WidgetStage::At(picture, -10, 0), IsColor(1, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, 10, 0), IsColor(0, 0, 0));
    EXPECT_EQ(stage.Eval("clip.drawCalls[1].isTextureClipped"), "true");
}

TEST(WidgetPanel, AlphaAndColourPassThroughPanels) {
    WidgetStage stage;
    Picture picture = stage.Draw(R"(outer = WidgetTools.AddPanel(ui.SceneObject, 1)
        inner = WidgetTools.AddPanel(outer.SceneObject, 2)
        s = sprite('white', 0, 0, 20, 20, inner.SceneObject)
        s.color = RGB(1, 0.5, 0, 1) outer.alpha = 0.5 inner.alpha = 0.5)");
    EXPECT_THAT(WidgetStage::At(picture, 0, 0), IsColor(0.25, 0.125, 0));
    picture = stage.Draw("outer.alpha = 1");
    EXPECT_THAT(WidgetStage::At(picture, 0, 0), IsColor(0.5, 0.25, 0));
    EXPECT_EQ(stage.Eval("inner.drawCallCount"), "1");
    picture = stage.Draw("inner.alpha = 0");
    EXPECT_THAT(WidgetStage::At(picture, 0, 0), IsColor(0, 0, 0));
    EXPECT_EQ(stage.Eval("inner.drawCallCount"), "0") << "an invisible widget makes no geometry";
}

TEST(WidgetPanel, NeighboursOfOneAtlasShareADrawCall) {
    WidgetStage stage;
    stage.Run(R"(for i = 0, 49 do sprite(i % 2 == 0 and 'red' or 'blue', -70 + i * 2, 0, 4, 4, nil, i) end
        panel = WidgetPanel.Find(ui.SceneObject))");
    stage.Draw();
    const int64_t drawsOfOne = stage.DrawCalls();
    EXPECT_EQ(stage.Eval("panel.drawCallCount"), "1");

    // A texture between the sprites' depths splits them; above all of them, it only adds one.
    stage.Draw("t = WidgetTools.AddTexture(ui.SceneObject, sheet, 100) t:SetDimensions(4, 4)");
    EXPECT_EQ(stage.Eval("panel.drawCallCount"), "2");
    EXPECT_EQ(stage.DrawCalls(), drawsOfOne + 1);
    stage.Draw("t.depth = 25");
    EXPECT_EQ(stage.Eval("panel.drawCallCount"), "3");
    EXPECT_EQ(
        stage.Eval(
            "panel.drawCalls[1].depthEnd, panel.drawCalls[2].depthStart, panel.drawCalls[3].depthStart"),
        "25, 25, 26")
        << "a widget of the same depth that came first stays before it";

    // Two panels each draw their own, in the order of their depths.
    stage.Draw("t.depth = 100 p = WidgetTools.AddPanel(ui.SceneObject, 5) sprite('green', 0, 0, 200, 8, "
               "p.SceneObject)");
    EXPECT_EQ(stage.Eval("p.drawCalls[1].renderQueue > panel.drawCalls[2].renderQueue"), "true");
    const Picture both = stage.Draw();
    EXPECT_THAT(WidgetStage::At(both, 0, 0), IsColor(0, 1, 0)) << "the deeper panel lies on top";
}

TEST(WidgetPanel, AnUnchangedPanelRebuildsNothing) {
    WidgetStage stage;
    stage.Run(R"(for i = 0, 99 do sprite('red', -70 + i, i % 40, 4, 4, nil, i % 3) end
        moved = sprite('white', 0, 0, 8, 8))");
    stage.Step(2);
    const auto counts = [&] {
        return std::tuple(WidgetPanel::Statistics().drawCallsFilled, WidgetPanel::Statistics().widgetsFilled,
                          WidgetDrawCall::Uploads);
    };
    const auto before = counts();
    stage.Step(5);
    EXPECT_EQ(counts(), before);

    // Moving one widget refills its draw call, but no widget's geometry.
    stage.Run("moved.Transform.LocalPosition = V(5, 5, 0)");
    stage.Step();
    const auto [calls, widgets, uploads] = counts();
    EXPECT_EQ(calls, std::get<0>(before) + 1);
    EXPECT_EQ(widgets, std::get<1>(before));
    EXPECT_EQ(uploads, std::get<2>(before) + 1);

    // A new colour fills that widget again.
    stage.Run("moved.color = RGB(0, 1, 0)");
    stage.Step();
    EXPECT_EQ(WidgetPanel::Statistics().widgetsFilled, widgets + 1);
    EXPECT_THAT(WidgetStage::At(stage.Draw(), 5, 5), IsColor(0, 1, 0));
}

TEST(WidgetPanel, RenderQueuesFollowTheQueueMode) {
    WidgetStage stage;
    stage.Run(R"(a = WidgetTools.AddPanel(ui.SceneObject, 1) b = WidgetTools.AddPanel(ui.SceneObject, 2)
        sprite('red', 0, 0, 4, 4, a.SceneObject, 0) WidgetTools.AddTexture(a.SceneObject, sheet, 1)
        sprite('red', 0, 0, 4, 4, b.SceneObject, 0))");
    stage.Step();
    EXPECT_EQ(
        stage.Eval("a.drawCalls[1].renderQueue, a.drawCalls[2].renderQueue, b.drawCalls[1].renderQueue"),
        "3000, 3001, 3002");
    stage.Run("a.renderQueue, a.startingRenderQueue = RenderQueueMode.Explicit, 3100");
    stage.Step();
    EXPECT_EQ(stage.Eval("a.drawCalls[1].renderQueue, a.drawCalls[2].renderQueue, "
                         "b.drawCalls[1].dynamicMaterial.RenderQueue"),
              "3100, 3100, 3000");
}

TEST(WidgetPanel, AStandInWidgetGivesItsRendererAPlaceInTheOrder) {
    WidgetStage stage;
    stage.Run(R"(below = sprite('red', 0, 0, 40, 40, nil, 0)
        above = sprite('blue', 0, 0, 10, 10, nil, 2)
        quad = shape('Quad', unlit(0, 1, 0), V(0, 0, 0), V(20, 20, 1))
        quad.SceneObject.Layer = 5
        quad.Transform.Parent = ui.Transform
        quad.Transform.LocalPosition, quad.Transform.LocalScale = V(0, 0, 0), V(20, 20, 1)
        own = quad.SharedMaterial
        stand = quad.SceneObject:AddComponent(Widget)
        stand.depth, stand.isCustomRenderer, stand.bindRenderer = 1, true, quad
        stand.stencilRef = 3)");
    const Picture picture = stage.Draw();
    EXPECT_EQ(stage.Eval("stand.bindMainMaterial == own, stand.vertexCount, "
                         "WidgetPanel.Find(ui.SceneObject).drawCallCount"),
              "true, 0, 3");
    EXPECT_EQ(
        stage.Eval("quad.SharedMaterial == WidgetPanel.Find(ui.SceneObject).drawCalls[2].dynamicMaterial"),
        "true");
    EXPECT_EQ(stage.Eval("quad.SharedMaterial.RenderQueue, quad.SharedMaterial:GetFloat('_StencilRef')"),
              "3001, 3");
    EXPECT_THAT(WidgetStage::At(picture, 0, 0), IsColor(0, 0, 1)) << "the sprite above it";
    EXPECT_THAT(WidgetStage::At(picture, 7, 7), IsColor(0, 1, 0)) << "the renderer, over the sprite below it";
    EXPECT_THAT(WidgetStage::At(picture, 15, 15), IsColor(1, 0, 0));
}

}  // namespace
}  // namespace qel::test
