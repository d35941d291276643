/*
 * Runs Lua snippets on a WidgetStage and checks the widget panels by the pixels they draw and by
 * values read back as text. Globals set by one snippet stay for the next, so the steps of a test
 * depend on each other and must keep their order. Changes reach the draw calls when a frame runs,
 * through Draw or Step, so counts and render queues are read after one. Positions are measured
 * from the centre of the picture with y pointing up, over a black background. Pool counts, fill
 * counters, hooks and one atlas switch are static, so tests compare differences or put the value
 * back.
 */
#include "engine/widgets/cached_geometries.h"
#include "engine/widgets/widget_draw_call.h"
#include "engine/widgets/widget_hooks.h"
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
    // The red sprite is given no size; these two checks hold its half width between 9 and 12.
    EXPECT_THAT(WidgetStage::At(picture, -49, -9), IsColor(1, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, -52, 0), IsColor(0, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, 40, 20), IsColor(0, 1, 0));
    // Centred on y = 20 with a height of 10, the sprite ends at 25, so 27 is already background.
    EXPECT_THAT(WidgetStage::At(picture, 40, 27), IsColor(0, 0, 0)) << "the green sprite is 10 high";
    EXPECT_THAT(WidgetStage::At(picture, 0, -40), IsColor(0, 0, 1));
    // The blue sprite spans -5 to 5 across and the white one -15 to 15, so at x = 10 only the
    // white one is left.
    EXPECT_THAT(WidgetStage::At(picture, 10, -40), IsColor(1, 1, 1));

    picture = stage.Draw("over.depth = 0");
    EXPECT_THAT(WidgetStage::At(picture, 0, -40), IsColor(1, 1, 1)) << "a lower depth goes under";

    // The pivot is where the position lies within the rectangle.
    picture = stage.Draw("over.depth = 3 over.pivot = WidgetPivot.BottomLeft");
    // With its pivot at the bottom left the blue sprite covers 0 to 10 and -40 to -30. The second
    // point, (-3, -43), lay inside it while it was centred and must now show the white one
    // beneath.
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
    // The flip swaps the columns: cyan comes to the lower left and magenta to the upper right,
    // where the picture was clear before.
    EXPECT_THAT(WidgetStage::At(picture, -10, -10), IsColor(0, 1, 1));
    EXPECT_THAT(WidgetStage::At(picture, 10, 10), IsColor(1, 0, 1));

    picture = stage.Draw("s.flip = SpriteFlip.Nothing s.type = SpriteType.Filled "
                         "s.fillDirection = FillDirection.Horizontal s.fillAmount = 0.25");
    // A quarter of 40 pixels is 10, so the filled part runs from -20 to -10: -15 is inside it and
    // -5 is not.
    EXPECT_THAT(WidgetStage::At(picture, -15, -10), IsColor(1, 1, 0));
    EXPECT_THAT(WidgetStage::At(picture, -5, -10), IsColor(0, 0, 0));

    // Three quarters of a turn from the top, clockwise, leave out the top left.
    picture = stage.Draw("s.fillDirection = FillDirection.Radial360 s.fillAmount = 0.75");
    // The swept part covers the upper right, lower right and lower left. The upper right is clear
    // in the picture itself, so only the two lower points can show that the sweep reached them.
    EXPECT_THAT(WidgetStage::At(picture, -10, 15), IsColor(0, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, -15, -10), IsColor(1, 1, 0));
    EXPECT_THAT(WidgetStage::At(picture, 15, -10), IsColor(0, 1, 1));

    // Tiled at 10 pixels a tile, the square repeats four times across.
    picture = stage.Draw("s.type = SpriteType.Tiled atlas.pixelSize = 5 s:MarkAsChanged()");
    // The numbers are the tile centres: 40 pixels hold four tiles of 10. Two pixels to either side
    // tell the yellow half from the cyan one, and y = -18 lies in the lower half of the bottom
    // row, which spans -20 to -10.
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
    // The clip region is given as centre and size, so it reaches from -20 to 20 both ways. The red
    // sprite is 100 wide and would cover 25 and -25 if it were not cut.
    EXPECT_THAT(WidgetStage::At(picture, 15, 0), IsColor(1, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, 25, 0), IsColor(0, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, -25, 0), IsColor(0, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, 0, 50), IsColor(0, 0, 0));
    // A widget wholly outside the region is culled and holds no vertices, while one that merely
    // crosses the edge stays visible and is cut when drawn.
    EXPECT_EQ(stage.Eval("away.isVisible, away.vertexCount, long.isVisible"), "false, 0, true");

    // A soft edge fades: half way into a 10 pixel edge, about half of the colour shows.
    picture = stage.Draw("clip.clipSoftness = Vector2.New(10, 10)");
    // The fade lies inside the region, from 10 to 20, so x = 15 is its middle and x = 5 still has
    // the full colour.
    EXPECT_NEAR(WidgetStage::At(picture, 15, 0).r, 0.5, 0.15);
    EXPECT_THAT(WidgetStage::At(picture, 5, 0), IsColor(1, 0, 0));

    // A nested clipping panel cuts by both regions.
    picture = stage.Draw(R"(clip.clipSoftness = Vector2.New(0, 0)
        inner = WidgetTools.AddPanel(clip.SceneObject, 2)
        inner.clipping = PanelClipping.SoftClip
        inner.baseClipRegion = Vector4.New(30, 0, 40, 40)
        inner.clipSoftness = Vector2.New(0, 0)
        sprite('blue', 0, 0, 100, 10, inner.SceneObject))");
    // The inner region spans 10 to 50 and the outer one -20 to 20, which leaves 10 to 20 for the
    // blue sprite. At 5 the outer panel's red sprite shows, since only the inner panel's content
    // is cut there.
    EXPECT_EQ(stage.Eval("inner.clipCount"), "2");
    EXPECT_THAT(WidgetStage::At(picture, 15, 0), IsColor(0, 0, 1));
    EXPECT_THAT(WidgetStage::At(picture, 5, 0), IsColor(1, 0, 0)) << "outside the inner region";
    EXPECT_THAT(WidgetStage::At(picture, 30, 0), IsColor(0, 0, 0)) << "outside the outer region";

    // A texture mask shows where its alpha does: the left half.
    picture = stage.Draw(R"(Object.DestroyNow(inner.SceneObject)
        mask = Texture2D.New(2, 1) mask.Filter = FilterMode.Point
        mask:SetPixels({RGB(1, 1, 1, 1), RGB(1, 1, 1, 0)}) mask:Apply()
        clip.clipping, clip.clipTexture = PanelClipping.TextureMask, mask)");
    // The mask is stretched over the clip region, so its two texels meet at x = 0. Point filtering
    // keeps that edge hard; blended texels would let some red through on the right.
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
    // Panel alphas multiply down the chain: 0.5 * 0.5 = 0.25, and over black that turns (1, 0.5,
    // 0) into (0.25, 0.125, 0).
    EXPECT_THAT(WidgetStage::At(picture, 0, 0), IsColor(0.25, 0.125, 0));
    picture = stage.Draw("outer.alpha = 1");
    // A change on the outer panel has to reach a widget two levels down; only the inner 0.5 is
    // left.
    EXPECT_THAT(WidgetStage::At(picture, 0, 0), IsColor(0.5, 0.25, 0));
    picture = stage.Draw("inner.alpha = 1 s.alpha = 0.5");
    // Both panels are opaque here, so 0.5 comes from the sprite alone. Had it been applied twice,
    // red would be 0.25.
    EXPECT_THAT(WidgetStage::At(picture, 0, 0), IsColor(0.5, 0.25, 0)) << "its own alpha counts once";
    EXPECT_EQ(stage.Eval("inner.drawCallCount"), "1");
    picture = stage.Draw("inner.alpha = 0");
    EXPECT_THAT(WidgetStage::At(picture, 0, 0), IsColor(0, 0, 0));
    // The count of 1 read before shows that the draw call existed and was dropped when the alpha
    // fell to zero.
    EXPECT_EQ(stage.Eval("inner.drawCallCount"), "0") << "an invisible widget makes no geometry";
}

TEST(WidgetPanel, NeighboursOfOneAtlasShareADrawCall) {
    WidgetStage stage;
    // The colours alternate and the depths run from 0 to 49, so batching by colour would give 50
    // draw calls; sharing the atlas gives one.
    stage.Run(R"(for i = 0, 49 do sprite(i % 2 == 0 and 'red' or 'blue', -70 + i * 2, 0, 4, 4, nil, i) end
        panel = WidgetPanel.Find(ui.SceneObject))");
    stage.Draw();
    // This total is the base for the later comparison, which expects one more draw for the added
    // texture.
    const int64_t drawsOfOne = stage.DrawCalls();
    EXPECT_EQ(stage.Eval("panel.drawCallCount"), "1");

    // A texture between the sprites' depths splits them; above all of them, it only adds one.
    stage.Draw("t = WidgetTools.AddTexture(ui.SceneObject, sheet, 100) t:SetDimensions(4, 4)");
    EXPECT_EQ(stage.Eval("panel.drawCallCount"), "2");
    EXPECT_EQ(stage.DrawCalls(), drawsOfOne + 1);
    stage.Draw("t.depth = 25");
    // At depth 25 the texture falls inside the run of sprites: one draw call before it, its own,
    // and one for the sprites after it.
    EXPECT_EQ(stage.Eval("panel.drawCallCount"), "3");
    // The sprite at depth 25 was made before the texture, so it ends the first draw call. The
    // texture starts at 25 too, and the remaining sprites start at 26.
    EXPECT_EQ(
        stage.Eval(
            "panel.drawCalls[1].depthEnd, panel.drawCalls[2].depthStart, panel.drawCalls[3].depthStart"),
        "25, 25, 26")
        << "a widget of the same depth that came first stays before it";

    // Two panels each draw their own, in the order of their depths.
    stage.Draw("t.depth = 100 p = WidgetTools.AddPanel(ui.SceneObject, 5) sprite('green', 0, 0, 200, 8, "
               "p.SceneObject)");
    // The texture went back to depth 100, so the first panel has two draw calls again and the
    // second is its last. The other panel's first must come after it.
    EXPECT_EQ(stage.Eval("p.drawCalls[1].renderQueue > panel.drawCalls[2].renderQueue"), "true");
    const Picture both = stage.Draw();
    // The texture's depth of 100 orders it within its own panel only; the panel of depth 5 still
    // covers it.
    EXPECT_THAT(WidgetStage::At(both, 0, 0), IsColor(0, 1, 0)) << "the deeper panel lies on top";
}

TEST(WidgetPanel, AnUnchangedPanelRebuildsNothing) {
    WidgetStage stage;
    stage.Run(R"(for i = 0, 99 do sprite('red', -70 + i, i % 40, 4, 4, nil, i % 3) end
        moved = sprite('white', 0, 0, 8, 8))");
    // The first frames fill everything, so they have to pass before the counters are read.
    stage.Step(2);
    // The counters are static and keep running from test to test, so only their differences mean
    // something.
    const auto counts = [&] {
        return std::tuple(WidgetPanel::Statistics().drawCallsFilled, WidgetPanel::Statistics().widgetsFilled,
                          WidgetDrawCall::Uploads);
    };
    const auto before = counts();
    stage.Step(5);
    // Five idle frames may not fill a draw call, fill a widget or upload a buffer.
    EXPECT_EQ(counts(), before);

    // Moving one widget refills its draw call, but no widget's geometry.
    stage.Run("moved.Transform.LocalPosition = V(5, 5, 0)");
    stage.Step();
    const auto [calls, widgets, uploads] = counts();
    // The moved widget keeps its own geometry and only its place in the panel changes, so the draw
    // call is put together and uploaded once more while the number of filled widgets stands still.
    EXPECT_EQ(calls, std::get<0>(before) + 1);
    EXPECT_EQ(widgets, std::get<1>(before));
    EXPECT_EQ(uploads, std::get<2>(before) + 1);

    // A new colour fills that widget again.
    stage.Run("moved.color = RGB(0, 1, 0)");
    stage.Step();
    // Compared with the count taken after the move: among 101 widgets, only the recoloured one is
    // filled again.
    EXPECT_EQ(WidgetPanel::Statistics().widgetsFilled, widgets + 1);
    // The point is where the widget was moved to, so the picture proves the move along with the
    // colour.
    EXPECT_THAT(WidgetStage::At(stage.Draw(), 5, 5), IsColor(0, 1, 0));
}

TEST(WidgetPanel, RenderQueuesFollowTheQueueMode) {
    WidgetStage stage;
    stage.Run(R"(a = WidgetTools.AddPanel(ui.SceneObject, 1) b = WidgetTools.AddPanel(ui.SceneObject, 2)
        sprite('red', 0, 0, 4, 4, a.SceneObject, 0) WidgetTools.AddTexture(a.SceneObject, sheet, 1)
        sprite('red', 0, 0, 4, 4, b.SceneObject, 0))");
    stage.Step();
    // Queue numbers run on from panel to panel. The sprite and the texture need a draw call each,
    // so the first panel takes 3000 and 3001 and the second goes on at 3002.
    EXPECT_EQ(
        stage.Eval("a.drawCalls[1].renderQueue, a.drawCalls[2].renderQueue, b.drawCalls[1].renderQueue"),
        "3000, 3001, 3002");
    stage.Run("a.renderQueue, a.startingRenderQueue = RenderQueueMode.Explicit, 3100");
    stage.Step();
    // An explicit panel gives its one number to both of its draw calls and takes none from the
    // running count, so the other panel now starts at 3000. The last value is read from the
    // material that is drawn with, not from the draw call's field.
    EXPECT_EQ(stage.Eval("a.drawCalls[1].renderQueue, a.drawCalls[2].renderQueue, "
                         "b.drawCalls[1].dynamicMaterial.RenderQueue"),
              "3100, 3100, 3000");
}

TEST(WidgetPanel, AStandInWidgetGivesItsRendererAPlaceInTheOrder) {
    WidgetStage stage;
    // Position and scale are set again after the change of parent, so that the quad is 20 by 20 in
    // the parent's units. Its material is kept in own before the widget is added, because drawing
    // replaces the renderer's shared material.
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
    // The widget remembers the renderer's own material and mesh but has no vertices itself. It
    // still takes a draw call between the two sprites, which makes three.
    EXPECT_EQ(
        stage.Eval("stand.bindMainMaterial == own, stand.vertexCount, "
                   "WidgetPanel.Find(ui.SceneObject).drawCallCount, "
                   "stand.bindMeshInstanceID == quad.SceneObject:GetComponent(MeshFilter).SharedMesh.Id"),
        "true, 0, 3, true");
    // The renderer draws with the material of the middle draw call; that is how it gets its place
    // in the order.
    EXPECT_EQ(
        stage.Eval("quad.SharedMaterial == WidgetPanel.Find(ui.SceneObject).drawCalls[2].dynamicMaterial"),
        "true");
    // The widget's stencil value travels with that material, and 3001 is the second number of a
    // panel that starts at 3000.
    EXPECT_EQ(stage.Eval("quad.SharedMaterial.RenderQueue, quad.SharedMaterial:GetFloat('_StencilRef')"),
              "3001, 3");
    EXPECT_THAT(WidgetStage::At(picture, 0, 0), IsColor(0, 0, 1)) << "the sprite above it";
    // From the centre outwards the blue sprite ends at 5, the quad at 10 and the red sprite at 20,
    // so 0, 7 and 15 each meet a different one on top.
    EXPECT_THAT(WidgetStage::At(picture, 7, 7), IsColor(0, 1, 0)) << "the renderer, over the sprite below it";
    EXPECT_THAT(WidgetStage::At(picture, 15, 15), IsColor(1, 0, 0));

    // Asking for the renderer's own material makes it a copy of its own; the widget takes that copy up.
    stage.Run("handed = quad.SharedMaterial copy = stand.bindMainDrawInstanceMaterial");
    // The new material is neither the one handed over by the draw call nor the one the quad began
    // with, and the renderer holds it at once, before a frame runs.
    EXPECT_EQ(stage.Eval("copy ~= nil, copy ~= handed, copy ~= own, quad.SharedMaterial == copy"),
              "true, true, true, true");
    stage.Draw();
    EXPECT_EQ(stage.Eval("stand.bindMainMaterial == copy"), "true");
    stage.Draw();  // the draw call's material is made again from the new one, and handed over
    // The renderer is back on a draw call's material, now derived from the copy: it has the copy's
    // texture and its queue number in the panel.
    EXPECT_EQ(
        stage.Eval("quad.SharedMaterial == WidgetPanel.Find(ui.SceneObject).drawCalls[2].dynamicMaterial, "
                   "quad.SharedMaterial.RenderQueue, quad.SharedMaterial.MainTexture == copy.MainTexture"),
        "true, 3001, true");
}

TEST(Widget, ANewWidgetTakesUpTheListsThatADestroyedOneGaveBack) {
    WidgetStage stage;
    stage.Draw("gone = sprite('red', 0, 0, 10, 10)");
    // Besides the draw calls' buffers, which the pool lends them while their panel fills them.
    stage.Run("shared = WidgetTools.PooledGeometryCount()");
    // DestroyNow gives the lists back within this snippet, so the difference counts the sprite's
    // lists alone.
    stage.Run("Object.DestroyNow(gone.SceneObject) pooled = WidgetTools.PooledGeometryCount() - shared");
    EXPECT_EQ(stage.Eval("pooled, shared"), "4, 3") << "its vertices, UVs, colours and panel-space vertices";
    stage.Draw("next = sprite('blue', 0, 0, 10, 10)");
    // The pool held 3 + 4 = 7 lists. The new sprite takes four of them; had it allocated its own,
    // 7 would still be there.
    EXPECT_EQ(stage.Eval("WidgetTools.PooledGeometryCount()"), "3");
}

TEST(WidgetPanel, FillsItsDrawCallsWithBuffersLentByTheGeometryPool) {
    WidgetStage stage;
    // The texture lies at depth 1 between two sprites of the atlas and so forces three draw calls.
    stage.Run(R"(sprite('red', -30, 0, 20, 20, nil, 0)
        WidgetTools.AddTexture(ui.SceneObject, sheet, 1):SetDimensions(30, 10)
        sprite('blue', 30, 0, 20, 20, nil, 2))");
    const Picture first = stage.Draw();
    // The nine lists expected below are three for each of these three draw calls, so another count
    // here would make them meaningless.
    ASSERT_EQ(stage.Eval("WidgetPanel.Find(ui.SceneObject).drawCallCount"), "3");
    // Read after the first picture, so that only the refill is counted.
    const CachedGeometries::Counts before = CachedGeometries::Statistics();
    const int pooled = CachedGeometries::PooledCount();
    const Picture again = stage.Draw("WidgetTools.MarkChildrenChanged(ui.SceneObject)");
    const CachedGeometries::Counts after = CachedGeometries::Statistics();
    // The widgets keep their own lists; each draw call borrows its vertices, UVs and colours and gives them back.
    EXPECT_EQ(after.served - before.served, 9);
    EXPECT_EQ(after.received - before.received, 9);
    // As many lists came back as went out, so a refill neither drains the pool nor makes it grow.
    EXPECT_EQ(CachedGeometries::PooledCount(), pooled);
    EXPECT_THAT(WidgetStage::At(again, -30, 0), IsColor(1, 0, 0));
    EXPECT_THAT(WidgetStage::At(again, 30, 0), IsColor(0, 0, 1));
    // Lent buffers have been used before, and anything left in them would show, so the refilled
    // picture has to match the first one pixel by pixel.
    for (int y = 0; y < first.Height(); ++y) {
        for (int x = 0; x < first.Width(); ++x)
            ASSERT_EQ(first.Pixel(x, y), again.Pixel(x, y)) << x << ", " << y;
    }
}

TEST(WidgetTexture, SlicedItKeepsItsBorderAtItsOwnSize) {
    WidgetStage stage;
    stage.Run(R"(
        frame = Texture2D.New(3, 3)
        frame.Filter = FilterMode.Point
        local r, b = RGB(1, 0, 0), RGB(0, 0, 1)
        frame:SetPixels({r, r, r, r, b, r, r, r, r})
        frame:Apply()
        t = WidgetTools.AddTexture(ui.SceneObject, frame, 1)
        t:SetDimensions(30, 30))");
    Picture picture = stage.Draw();
    // Stretched to 30 pixels, each of the three texels is 10 wide, and the red one on the left
    // covers -15 to -5.
    EXPECT_THAT(WidgetStage::At(picture, -12, 0), IsColor(1, 0, 0)) << "stretched, the border is a third";
    picture = stage.Draw("t.type, t.border = SpriteType.Sliced, Vector4.New(1, 1, 1, 1)");
    // Sliced, the border keeps its single pixel and the blue middle takes up the other 28, so the
    // same point turns blue.
    EXPECT_THAT(WidgetStage::At(picture, -12, 0), IsColor(0, 0, 1));
    EXPECT_THAT(WidgetStage::At(picture, 0, 0), IsColor(0, 0, 1));
    EXPECT_THAT(WidgetStage::At(picture, -15, 0), IsColor(1, 0, 0)) << "one pixel of border";
    // The row at 14 is the topmost, as the picture ends at 15.
    EXPECT_THAT(WidgetStage::At(picture, 0, 14), IsColor(1, 0, 0));
}

TEST(WidgetPanel, ACopyOfAScreenDrawsLikeItsOriginal) {
    WidgetStage stage;
    stage.Run(R"(screen = WidgetTools.AddChild(ui.SceneObject, 'screen')
        local s = sprite('square', -30, 0, 20, 20, screen) s.flip = SpriteFlip.Horizontally s.type = SpriteType.Sliced
        local t = WidgetTools.AddTexture(screen, sheet, 1) t:SetDimensions(12, 4) t.Transform.LocalPosition = V(-30, 20, 0))");
    // This also leaves a nameless child on the screen. It comes after the two widgets, so
    // GetChild(0) further down still finds the sprite.
    EXPECT_EQ(stage.Eval("screen.Name, WidgetTools.AddChild(screen).Name"), "screen, SceneObject")
        << "a child given no name is called by what it is";
    // A frame passes first, so that the screen being copied is one already in use.
    stage.Step();
    stage.Run(R"(copy = Object.Instantiate(screen, ui.Transform)
        copy.Transform.LocalPosition = V(60, 0, 0)
        copied = copy.Transform:GetChild(0).SceneObject:GetComponent(WidgetSprite))");
    const Picture picture = stage.Draw();
    EXPECT_EQ(stage.Eval("copied.atlas == atlas, copied.material == sheetMaterial, copied.flip == "
                         "SpriteFlip.Horizontally"),
              "true, true, true");
    // The copy stands 60 to the right, which puts its sprite at 30 where the first has -30. Cyan
    // at the lower left shows that the flip was copied; unflipped, that corner is yellow.
    for (const int x : {-30, 30}) {
        EXPECT_THAT(WidgetStage::At(picture, x - 5, -5), IsColor(0, 1, 1)) << x;
        EXPECT_THAT(WidgetStage::At(picture, x - 5, 19), IsColor(1, 0, 0)) << x;
    }
    // The copy took the atlas's material without making it its own: a new one on the atlas reaches it.
    stage.Run("other = Material.New(Shader.Find('Unlit/Transparent Colored')) other.MainTexture = sheet "
              "atlas.spriteMaterial = other copied:MarkAsChanged()");
    EXPECT_EQ(stage.Eval("copied.material == other"), "true");
}

TEST(WidgetPanel, StencilValuesMaskOneWidgetByAnother) {
    WidgetStage stage;
    // Compare 8 is "always" and 3 "equal"; operation 2 is "replace".
    const Picture picture = stage.Draw(R"(mask = sprite('red', -10, 0, 20, 40, nil, 0)
        mask.stencilRef, mask.stencilComp, mask.stencilOp = 1, 8, 2
        inside = sprite('green', 0, 0, 40, 20, nil, 1)
        inside.stencilRef, inside.stencilComp = 1, 3)");
    // The mask covers -20 to 0 across and writes 1 there; the green sprite reaches from -20 to 20
    // but passes only where it finds a 1. The mask needs the lower depth, as its values must be
    // written before they are compared.
    EXPECT_THAT(WidgetStage::At(picture, -10, 0), IsColor(0, 1, 0));
    EXPECT_THAT(WidgetStage::At(picture, 10, 0), IsColor(0, 0, 0)) << "outside the mask";
    EXPECT_THAT(WidgetStage::At(picture, -10, 15), IsColor(1, 0, 0));
    // Both sprites come from one atlas, so nothing but the stencil settings keeps them apart.
    EXPECT_EQ(stage.Eval("WidgetPanel.Find(ui.SceneObject).drawCallCount"), "2")
        << "other stencils, other batches";
}

TEST(WidgetSprite, TakesTheAtlasVariantThatIsAsked) {
    WidgetStage stage;
    // The variants are copies of one material but separate objects, so the comparisons tell them
    // apart by identity.
    stage.Run(R"(s = sprite('red') combined = Material.New(sheetMaterial) zoff = Material.New(sheetMaterial)
        atlas.combinedMaterial, atlas.zOffMatMaterial = combined, zoff)");
    EXPECT_EQ(stage.Eval("s.material == sheetMaterial"), "true");
    EXPECT_EQ(stage.Eval("(function() s.considerZOff = true return s.material == zoff end)()"), "true");
    // considerZOff is still on from the line before, so this also shows that the combined material
    // goes first.
    EXPECT_EQ(stage.Eval("(function() WidgetAtlas.isCombineMat = true return s.material == combined end)()"),
              "true");
    EXPECT_EQ(stage.Eval("(function() s.atlas = nil return s.material end)()"), "nil");
    // The switch sits on WidgetAtlas itself, not on this atlas, and would outlast the test.
    stage.Run("WidgetAtlas.isCombineMat = false");
}

TEST(WidgetRoot, ScalesItsVirtualScreenToTheRealOne) {
    WidgetStage stage;
    // The stage is 160 by 120 pixels.
    const struct {
        // The rows run in order on one stage and build on each other: the fourth keeps the manual
        // height of 240 from the third, and the last keeps the minimum height from the second.
        std::string setup, expected;
    } styles[] = {
        {"ui.scalingStyle = RootScaling.Flexible ui.minimumHeight = 1", "120"},
        {"ui.scalingStyle = RootScaling.Flexible ui.minimumHeight = 240", "240"},
        {"ui.scalingStyle = RootScaling.Constrained ui.manualHeight = 240 ui.fitWidth = false", "240"},
        // 640 by 240 is wider than the screen: fitting its width too needs 480 pixels of height.
        {"ui.manualWidth = 640 ui.fitWidth = true", "480"},
        {"ui.fitHeight = false", "480"},
        // A desktop counts as no phone: flexible, with the smallest height of 240 set above.
        {"ui.scalingStyle = RootScaling.ConstrainedOnMobiles", "240"},
    };
    for (const auto& [setup, expected] : styles) {
        stage.Run(setup);
        stage.Step();
        // Under the flexible style the screen's 120 pixels count unless the minimum is higher.
        // Fitting a width of 640 to 160 pixels takes 4 units a pixel, and 120 * 4 = 480.
        EXPECT_EQ(stage.Eval("ui.activeHeight"), expected) << setup;
    }
    stage.Run("ui.scalingStyle = RootScaling.Constrained ui.manualHeight = 240 ui.fitWidth = false");
    const Picture picture = stage.Draw("sprite('red', 40, 0, 40, 40)");
    // At 240 units for 120 pixels, the sprite's centre at 40 lands on 20 and its width of 40
    // shrinks to 20, so it covers 10 to 30.
    EXPECT_THAT(WidgetStage::At(picture, 20, 0), IsColor(1, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, 29, 9), IsColor(1, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, 32, 0), IsColor(0, 0, 0))
        << "40 virtual pixels are 20 of the screen";
}

TEST(WidgetPanel, AWidgetMovedToAnotherPanelIsDrawnByIt) {
    WidgetStage stage;
    stage.Run(R"(a = WidgetTools.AddPanel(ui.SceneObject, 1) b = WidgetTools.AddPanel(ui.SceneObject, 2)
        b.Transform.LocalPosition = V(40, 0, 0)
        s = sprite('red', 0, 0, 10, 10, a.SceneObject))");
    stage.Step();
    stage.Run("s.Transform:SetParent(b.Transform, false)");
    const Picture picture = stage.Draw();
    // Passing false to SetParent keeps the local position, so the sprite jumps to the new panel's
    // place at 40. The old panel must drop its draw call as the new one gains its own.
    EXPECT_EQ(stage.Eval("s.panel == b, a.drawCallCount, b.drawCallCount"), "true, 0, 1");
    EXPECT_THAT(WidgetStage::At(picture, 40, 0), IsColor(1, 0, 0));
    EXPECT_THAT(WidgetStage::At(picture, 0, 0), IsColor(0, 0, 0));
}

TEST(Widget, ItsNoticesMayChangeThePanelThatCallsThem) {
    WidgetStage stage;
    stage.Run(R"(fills, sizes = 0, 0
        first = sprite('red', -20, 0, 10, 10)
        victim = sprite('green', 0, 0, 10, 10)
        last = sprite('blue', 20, 0, 10, 10)
        first:SetOnPostFill(function(w, start, count)
            fills = fills + count
            if victim then Object.DestroyNow(victim.SceneObject) victim = nil end
            sprite('white', 0, 20, 4, 4)
        end)
        first:SetOnChange(function() sizes = sizes + 1 end)
        first:SetDimensions(12, 12) first:SetDimensions(12, 12))");
    const Picture picture = stage.Draw();
    // A plain sprite fills four vertices, so 4 means one fill. The second SetDimensions repeats
    // the same size and gives no notice.
    EXPECT_EQ(stage.Eval("fills, sizes"), "4, 1");
    EXPECT_THAT(WidgetStage::At(picture, 0, 0), IsColor(0, 0, 0));
    // The callback removes one widget and adds another while the panel is filling; the widget
    // after the removed one must still be drawn in that frame.
    EXPECT_THAT(WidgetStage::At(picture, 20, 0), IsColor(0, 0, 1));
    // The sprite made inside the callback is looked for in the next picture, not in the one being
    // filled.
    EXPECT_THAT(WidgetStage::At(stage.Draw(), 0, 20), IsColor(1, 1, 1));
}

TEST(WidgetRect, AnchorsTieSidesToATarget) {
    WidgetStage stage;
    stage.Run(R"(box = sprite('red', 0, 0, 40, 40)
        inner = sprite('green', 0, 0, 4, 4, nil, 1)
        inner:SetAnchor(box.Transform, 2, 2, -2, -2)
        half = sprite('blue', 0, 0, 4, 4, nil, 2)
        half:SetAnchorRelative(box.Transform, 0.5, 0, 0, 0, 1, 0, 0.5, 0))");
    // The offsets go left, bottom, right, top: 2 inside each edge of a 40 pixel box leaves 36. The
    // relative form pairs a fraction with an offset for each side, so the blue one takes the right
    // half and the lower half, 20 by 20.
    EXPECT_EQ(stage.Eval("inner.width, inner.height, half.width, half.height"), "36, 36, 20, 20");
    EXPECT_EQ(stage.Eval("#inner.localCorners, inner.localCorners[1].x, inner.localCorners[3].y"),
              "4, -18, 18");
    stage.Run("box.Transform.LocalPosition = V(20, 10, 0)");
    const Picture picture = stage.Draw();
    // The blue sprite's centre lies 10 right of and 10 below the box's centre, so a box at (20,
    // 10) puts it at (30, 0).
    EXPECT_EQ(stage.Eval("inner.Transform.LocalPosition.x, half.Transform.LocalPosition.x, "
                         "half.Transform.LocalPosition.y"),
              "20, 30, 0");
    EXPECT_THAT(WidgetStage::At(picture, 20, 25), IsColor(0, 1, 0));
    EXPECT_THAT(WidgetStage::At(picture, 35, 5), IsColor(0, 0, 1));
    // The box now starts at x = 0 and the green sprite at 2, so x = 1 falls between them.
    EXPECT_THAT(WidgetStage::At(picture, 1, 28), IsColor(1, 0, 0)) << "the margin";

    // Anchored once at the start, it stays when the target moves on.
    stage.Run("inner.updateAnchors = AnchorUpdate.OnStart box.Transform.LocalPosition = V(-20, 0, 0)");
    stage.Step();
    // The green sprite keeps its 20, while the blue one still follows: -20 + 10 = -10.
    EXPECT_EQ(stage.Eval("inner.Transform.LocalPosition.x, half.Transform.LocalPosition.x"), "20, -10");
}

TEST(WidgetPanel, APanelEnabledBeforeTheEventCameraRanSkipsThatFrame) {
    WidgetStage stage;
    // Makes the event camera look as if its last late update was in frame 0, so it has not yet run
    // in the frame that enables the panels.
    WidgetHooks::UICameraLateUpdateFrame = [] { return 0; };
    // Enabled inside a frame, before the late updates.
    stage.Run(R"(Routine.Start(function()
        Routine.Yield()
        late = WidgetTools.AddPanel(ui.SceneObject, 1) sprite('red', 0, 0, 4, 4, late.SceneObject)
        local o = WidgetTools.AddChild(ui.SceneObject, 'keen')
        o:SetActive(false)
        keen = o:AddComponent(WidgetPanel)
        keen.ignoreSkipLateUpdate = true
        o:SetActive(true)
        sprite('red', 0, 0, 4, 4, o)
        enabledIn = Time.FrameCount
    end))");
    // The second object is switched off before its panel is added, so that ignoreSkipLateUpdate is
    // already set when the panel is enabled.
    stage.Step();
    // The skipping panel notes the frame it was enabled in, and -1 stands for nothing to skip.
    EXPECT_EQ(stage.Eval("late.mSkipLateUpdateFrame == enabledIn, keen.mSkipLateUpdateFrame"), "true, -1");
    EXPECT_EQ(stage.Eval("late.drawCallCount, keen.drawCallCount"), "0, 1");
    stage.Step();
    // One frame later the mark is cleared and the panel draws.
    EXPECT_EQ(stage.Eval("late.drawCallCount, late.mSkipLateUpdateFrame"), "1, -1");
    // The hook is static, so it is taken off again for the tests that follow.
    WidgetHooks::UICameraLateUpdateFrame = nullptr;
}

// Each kind of widget pulls lists of the size it fills, so what a destroyed one gave back serves the next one
// instead of piling up in the pool.
TEST(WidgetPanel, WidgetsMadeAndDestroyedOverAndOverLeaveThePoolLevel) {
    WidgetStage stage;
    // Smaller tiles mean more of them, so the tiled sprites need longer lists than the filled
    // ones.
    stage.Run("atlas.pixelSize = 2");
    std::vector<int> pooled;
    for (int round = 0; round < 4; ++round) {
        stage.Draw(R"(
            made = {}
            for i = 1, 3 do
                local tiled = sprite('square', -40, 0, 60, 60) tiled.type = SpriteType.Tiled
                local filled = sprite('square', 40, 0, 30, 30) filled.type = SpriteType.Filled
                filled.fillAmount = 0.6
                local label = WidgetTools.AddLabel(ui.SceneObject, FontsManager.Instance:GetFont(), '', 1)
                label.text = ('a line of text %d, '):format(i):rep(i)
                table.insert(made, tiled) table.insert(made, filled) table.insert(made, label)
            end)");
        // Destroy is followed by a whole frame here, so the lists are back before the pool is
        // counted.
        stage.Draw("for _, widget in ipairs(made) do Object.Destroy(widget.SceneObject) end");
        pooled.push_back(CachedGeometries::PooledCount());
    }
    EXPECT_GT(pooled[0], 0);
    // The first round may still add lists to the pool; from the second on, each round must find
    // what the one before gave back.
    EXPECT_EQ(pooled[3], pooled[1]);
}

}  // namespace
}  // namespace qel::test
