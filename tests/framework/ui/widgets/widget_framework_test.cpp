/*
 * Drives widgets, resource loading and the Qel helpers from Lua and reads the outcome back as
 * strings of values joined by commas. Objects are kept in Lua globals between calls, so the calls
 * in a test build on each other, and a Step in between lets a frame pass for loading, put-off
 * removal and components that act later. The loading and atlas tests share the small game built by
 * IconGame. The mirroring and typewriter tests look past Lua at drawn pixels and at the glyph
 * quads of a label.
 */
#include "engine/base/files.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/world/scene_object.h"
#include "framework/core/qel_core.h"
#include "support/art.h"
#include "support/test_client.h"
#include "support/widget_stage.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;

/// A game with an atlas of two sprites and a picture, in "ui/".
GameFiles IconGame() {
    // Each letter is painted as a block of 4 by 4 pixels, so the picture is 8 by 8, and the
    // sprites red and white cover its first and last blocks. Lua loads the templates without the
    // assets/ prefix and the extension, so "ui/icons" means icons.object, while the picture is
    // asked for as "ui/icons.png". A path of "/" in a component points to the root object of its
    // own template.
    return {
        {"assets/ui/icons.png", Paint({"rg", "bw"}, 4).EncodePng()},
        {"assets/ui/icons.png.import", R"({"Mipmaps": false})"},
        {"assets/ui/icons.asset",
         R"({"Class": "Material", "Shader": "shaders/transparent_colored.shader", "Textures": {"_MainTex": "ui/icons.png"}})"},
        {"assets/ui/icons.object",
         R"({"Components": [{"Class": "WidgetAtlas", "spriteMaterial": "ui/icons.asset",
                "spriteList": [{"name": "red", "x": 0, "y": 0, "width": 4, "height": 4},
                               {"name": "white", "x": 4, "y": 4, "width": 4, "height": 4}]}]})"},
        {"assets/ui/plain.object", R"({"Components": [{"Class": "Light"}]})"},
        // Two atlases that would each hand over to the other.
        {"assets/ui/looped.object", R"({"Components": [{"Class": "WidgetAtlas", "replacement": "/inner"}],
            "Children": [{"Name": "inner", "Components": [{"Class": "WidgetAtlas", "replacement": "/"}]}]})"},
        {"assets/ui/async.object", R"({"Components": [{"Class": "WidgetSprite"}, {"Class": "WidgetTexture"},
            {"Class": "AsyncUISprite", "Url": "ui/icons", "SpriteName": "red", "UiSprite": "/"},
            {"Class": "AsyncUITexture", "Url": "remote/flag.png", "UiTexture": "/", "ShowLoading": true}]})"}};
}

TEST(WidgetAttachCalls, DestroyingAScreenGivesBackEveryLoaderReference) {
    TestClient client({.Files = IconGame()});
    client.Run(R"(
        ui = WidgetTools.CreateUI()
        screen = WidgetTools.AddChild(ui.SceneObject, "screen")
        local box = WidgetTools.AddChild(screen, "box")
        for i = 1, 3 do
            local s = WidgetTools.AddSprite(box, nil, "", i)
            ResCache.SetUISpriteAsync(s, "ui/icons", i == 1 and "red" or "white", function(ok, _, loader)
                atlasLoader, spriteLoaded = loader, ok
            end, true)
        end
        picture = WidgetTools.AddTexture(screen, nil, 5)
        ResCache.SetUITextureAsync(picture, "ui/icons.png", function(ok, _, loader) textureLoader = loader end)
        first = WidgetTools.AddSprite(screen, nil, "", 7)
        held = ResCache.SetUISprite(first, "ui/icons", "red"))");
    // The callbacks come in later frames, and the two loaders are known only through them.
    client.StepUntil("atlasLoader and textureLoader");
    EXPECT_EQ(client.Eval("spriteLoaded, held ~= nil, first.atlas ~= nil, first.spriteName, first.isValid"),
              "true, true, true, red, true");
    // The three sprites in the box and the one filled directly each hold a reference to the same
    // atlas loader, which makes 4. The texture loader serves the picture alone.
    EXPECT_EQ(client.Eval("atlasLoader.RefCount, textureLoader.RefCount, picture.mainTexture.Width"),
              "4, 1, 8");
    // A removed loading sprite stays a child until the frame ends, so the count needs one more
    // step.
    client.Step();
    EXPECT_EQ(client.Run(R"(local count, box = 0, screen.Transform:Find('box')
        for i = 0, box.ChildCount - 1 do
            if box:GetChild(i):Find('loading_sprite') then count = count + 1 end
        end
        return count)"),
              "0")
        << "the loading sprites went when the sprites were filled";

    // DestroyNow acts at once, so no step is needed before reading the counts. The box sprites lie
    // two levels below the screen, and their references must come back too.
    client.Run("Object.DestroyNow(screen)");
    EXPECT_EQ(client.Eval("atlasLoader.RefCount, textureLoader.RefCount"), "0, 0");

    // A template without an atlas leaves the sprite without one, and holds the reference all the same.
    client.Run(
        "s = WidgetTools.AddSprite(ui.SceneObject, nil, '', 0) t = ResCache.SetUISprite(s, 'ui/plain', 'x')");
    EXPECT_EQ(client.Eval("t ~= nil, s.atlas, s.spriteName"), "true, nil, x");
}

TEST(WidgetAtlasReplacement, RefusesAChainThatLeadsBackToTheAtlasFromLuaAndFromContent) {
    TestClient client({.Files = IconGame()});
    // The chain runs from a to b to c, so giving c the replacement a would close it, and
    // a.replacement = a is the shortest loop.
    client.Run(R"(
        a = SceneObject.New("a"):AddComponent(WidgetAtlas)
        b = SceneObject.New("b"):AddComponent(WidgetAtlas)
        c = SceneObject.New("c"):AddComponent(WidgetAtlas)
        a.replacement, b.replacement = b, c)");
    for (const char* looping : {"a.replacement = a", "c.replacement = a"}) {
        EXPECT_THAT(client.ErrorOf(looping), HasSubstr("the replacements would lead back to it")) << looping;
    }
    EXPECT_THAT(client.ErrorOf("c.replacement = a"), HasSubstr("atlas 'c' cannot be replaced by 'a'"));
    // Reading the material of a goes through b to c, so a value set on c and seen from a proves
    // that both links still hold.
    client.Run("c.spriteMaterial = Material.New(Shader.Find('Unlit/Transparent Colored'))");
    EXPECT_EQ(client.Eval("c.replacement, a.spriteMaterial == c.spriteMaterial"), "nil, true")
        << "the refused replacement left the chain as it was";
    // With b cut loose, the chain c to a to b has an end, so the assignment refused above is now
    // accepted. The check follows the links as they are at that moment.
    client.Run("c.replacement = nil b.replacement = nil c.replacement = a");
    EXPECT_EQ(client.Eval("c.replacement == a, a.replacement == b"), "true, true");

    client.Run(R"(ui = WidgetTools.CreateUI()
                  looped = WidgetTools.AddSprite(ui.SceneObject, nil, "", 1)
                  held = ResCache.SetUISprite(looped, "ui/looped", "red"))");
    // In content the refusal is logged with the template's name and not raised in Lua, so the Run
    // above goes through and SetUISprite returns nil.
    EXPECT_THAT(client.TakeErrors(),
                Contains(AllOf(HasSubstr("ui/looped"), HasSubstr("the replacements would lead back to it"))));
    EXPECT_EQ(client.Eval("held, looped.atlas"), "nil, nil");
    client.Run(R"(fine = WidgetTools.AddSprite(ui.SceneObject, nil, "", 2)
                  ResCache.SetUISprite(fine, "ui/icons", "red"))");
    client.Step();
    EXPECT_EQ(client.Eval("fine.atlas ~= nil, fine.isValid"), "true, true") << "the client goes on";
}

TEST(WidgetAttachCalls, ALoadingSpriteSitsOverTheWidgetWhileItWaits) {
    TestClient client({.Files = IconGame()});
    client.Run(R"(
        ui = WidgetTools.CreateUI()
        w = WidgetTools.AddContainer(ui.SceneObject, 4)
        w:SetDimensions(41, 20)
        w.pivot = WidgetPivot.BottomLeft
        ResCache.AddLoadingSprite(w, 0, 3, 0, 2)
        ResCache.AddLoadingSprite(w)
        loading = w.Transform:Find('loading_sprite'))");
    // The second call finds a loading sprite already there and adds none; the scale of 2 below
    // shows that its defaults did not replace the first call's values either.
    EXPECT_EQ(client.Eval("w.Transform.ChildCount"), "1");
    // Measured from the bottom left pivot, the middle of 41 by 20 is at 20 and 10 with the half
    // dropped, and the offset of 3 and 0 makes it 23 and 10.
    EXPECT_EQ(client.Eval("loading:GetLocalPosition()"), "23, 10, 0");
    EXPECT_EQ(client.Eval("loading:GetLocalScale()"), "2, 2, 1");
    // One above the widget's own depth of 4, so it is drawn over it.
    EXPECT_EQ(client.Eval("loading.SceneObject:GetComponent(WidgetTexture).depth"), "5");
    // Adding in the same frame as the removal still finds the old child and creates nothing, so
    // after the step no loading sprite is left at all.
    client.Run("ResCache.RemoveLoadingSprite(w) ResCache.AddLoadingSprite(w)");
    EXPECT_EQ(client.Eval("w.Transform.ChildCount"), "1") << "the removed one lasts until the frame's end";
    client.Step();
    EXPECT_EQ(client.Eval("w.Transform.ChildCount"), "0");
}

TEST(WidgetAttachCalls, UrlComponentsFillTheirWidgetsThroughTheScripts) {
    TestClient client({.Files = IconGame()});
    // The components call the functions of the global table qel by name. These versions only
    // record their arguments, and the table has to be there before the components run.
    client.Run(R"(calls = {}
        qel = {
            setUISprite = function(sprite, name, spriteName) calls[#calls + 1] = 'sprite ' .. name .. ' ' .. spriteName end,
            setUITextureAsync = function(texture, url, _, showLoading)
                calls[#calls + 1] = 'texture ' .. url .. ' ' .. tostring(showLoading)
            end,
        }
        ui = WidgetTools.CreateUI()
        ResCache.AddSceneObject(ui.SceneObject, 'ui/async'))");
    client.Step();
    EXPECT_EQ(client.Eval("table.concat(calls, ', ')"), "sprite icons red, texture remote/flag.png true")
        << "the sprite's scripts get the file name alone; the texture's the whole address";
}

TEST(WidgetFiles, StayInTheDataDirectoryAndReportFailures) {
    TestClient client;
    // Save has to create the missing directory notes first. Called without a text, as below, it
    // deletes the file, and Load then gives nil.
    EXPECT_EQ(client.Eval("WidgetTools.Save('notes/a.txt', 'hello'), WidgetTools.Load('notes/a.txt')"),
              "true, hello");
    EXPECT_EQ(Files::Read(client.DataPath("notes/a.txt")), "hello");
    EXPECT_EQ(client.Eval("WidgetTools.Save('notes/a.txt'), WidgetTools.Load('notes/a.txt')"), "true, nil");
    EXPECT_EQ(client.Eval("WidgetTools.Save('never.txt')"), "true") << "deleting what is not there";

    // Climbing out directly, climbing out from a subdirectory, an absolute path and an empty name
    // are all refused, by Save with false and by Load with nil.
    for (const std::string name : {"../outside.txt", "notes/../../outside.txt", "/tmp/outside.txt", ""}) {
        EXPECT_EQ(client.Eval("WidgetTools.Save('" + name + "', 'x'), WidgetTools.Load('" + name + "')"),
                  "false, nil")
            << name;
    }
    EXPECT_FALSE(Files::IsFile(client.DataPath("../outside.txt")));
    client.TakeLog();

    // A name whose directory is a file cannot be written, and says so.
    client.Run("WidgetTools.Save('block', 'x')");
    EXPECT_EQ(client.Eval("WidgetTools.Save('block/inner.txt', 'y')"), "false");
    // Two dots count as a step upwards only when they are a whole part of the path, so names that
    // merely contain them are accepted.
    EXPECT_EQ(client.Eval("WidgetTools.Save('dots..are/fine..txt', 'z')"), "true");
}

TEST(QelUtilsPanels, SortAndRenumberThePanelsOfAnObject) {
    TestClient client;
    client.Run(R"(
        top = SceneObject.New("top")
        empty = SceneObject.New("empty")
        for i, depth in ipairs({ 7, 3, 5 }) do
            local o = WidgetTools.AddChild(top, "p" .. i)
            o:AddComponent(WidgetPanel).depth = depth
        end
        hidden = WidgetTools.AddChild(top, "hidden") hidden:AddComponent(WidgetPanel).depth = 9 hidden:SetActive(false))");
    // An object without panels gives -1 as its depth and nil for the lists and panels.
    EXPECT_EQ(client.Eval("QelUtils.GetMaxTargetDepth(empty), QelUtils.GetPanelSorted(empty), "
                          "QelUtils.GetPanelDepthMaxMin(empty, true)"),
              "-1, nil, nil");
    // The active panels have depths 7, 3 and 5; true as the second argument also counts the
    // inactive one at 9. For GetPanelDepthMaxMin the flag means something else: false asks for the
    // lowest panel, here p2 with 3.
    EXPECT_EQ(client.Eval("QelUtils.GetMaxTargetDepth(top), QelUtils.GetMaxTargetDepth(top, true), "
                          "QelUtils.GetPanelDepthMaxMin(top, false).Name"),
              "7, 9, p2");
    // Panels are renumbered upwards from 10 in the order of their old depths, which closes the
    // gaps: 3, 5, 7 and the hidden 9 become 10, 11, 12 and 13. A nil object is ignored.
    client.Run("QelUtils.SetTargetMinPanel(top, 10) QelUtils.SetTargetMinPanel(nil, 1)");
    EXPECT_EQ(client.Eval("top.Transform:Find('p1').SceneObject:GetComponent(WidgetPanel).depth, "
                          "top.Transform:Find('p2').SceneObject:GetComponent(WidgetPanel).depth, "
                          "top.Transform:Find('p3').SceneObject:GetComponent(WidgetPanel).depth, "
                          "hidden:GetComponent(WidgetPanel).depth"),
              "12, 10, 11, 13");
    // Of the objects above the leaf only p2 carries a panel, so the list has one entry.
    client.Run("leaf = WidgetTools.AddChild(top.Transform:Find('p2').SceneObject, 'leaf')");
    EXPECT_EQ(
        client.Eval(
            "#QelUtils.GetParentPanelSorted(leaf), QelUtils.GetParentPanelDepthMaxMin(leaf, true).Name"),
        "1, p2");
}

TEST(QelUtilsCameras, SwitchTaggedCamerasAndSetTheDragThresholdsOfTheEventCamera) {
    TestClient client;
    // Without an event camera the thresholds go nowhere, and an unknown tag switches nothing.
    client.Run("QelUtils.SetUICameraTouchDragThreshold(9) QelUtils.SetChildCameraActive('nothing', false)");
    client.Run(R"(
        ui = WidgetTools.CreateUI()
        rig = SceneObject.New("rig") rig.Tag = "ShotRig"
        local eye = WidgetTools.AddChild(rig, "eye") eye:SetActive(false)
        lens = eye:AddComponent(Camera)
        events = WidgetTools.FindCamera(ui).SceneObject:GetComponent(WidgetCamera))");
    // The thresholds go to the current event camera, so the new one gets a frame before they are
    // set.
    client.Step();
    client.Run("QelUtils.SetUICameraTouchDragThreshold(12) QelUtils.SetUICameraMouseDragThreshold(2.5)");
    EXPECT_EQ(client.Eval("events.touchDragThreshold, events.mouseDragThreshold"), "12, 2.5");
    client.Run("QelUtils.SetChildCameraActive('ShotRig', false)");
    EXPECT_EQ(client.Eval("lens.Enabled"), "false") << "a camera below the tagged object, inactive or not";
    client.Run("QelUtils.SetChildCameraActive('ShotRig', true)");
    EXPECT_EQ(client.Eval("lens.Enabled"), "true");
}

TEST(WidgetStandIns, MeasureInTheRootsUnitsAndJoinTheirPanelEarly) {
    TestClient client;
    // The order of the flags matters. The first size is read with neither set, the second with
    // isCustomRenderer alone, and the third with checkWidgetSize as well, which brings back the
    // plain dimensions.
    client.Run(R"(
        ui = WidgetTools.CreateUI()
        local holder = WidgetTools.AddChild(ui.SceneObject, "holder")
        holder.Transform.LocalScale = Vector3.New(2, 4, 1)
        stand = holder:AddComponent(Widget)
        stand:SetDimensions(30, 10)
        plain = stand:GetFixedSize()
        stand.isCustomRenderer = true
        fixed = stand:GetFixedSize()
        stand.checkWidgetSize = true
        checked = stand:GetFixedSize()
        late = SceneObject.New("late") late:SetActive(false)
        early = late:AddComponent(Widget)
        late.Transform.Parent = ui.Transform
        early:AddSelfToPanelEarly())");
    const std::string root = client.Eval("ui.Transform.LossyScale.x");
    const double scale = std::stod(root);
    EXPECT_EQ(client.Eval("plain.x, plain.y, checked.x, checked.y"), "30, 10, 30, 10");
    // The root's scale cancels out, since the holder inherits it: 30 over 2 is 15, and below 10
    // over 4 is 2.5. The values pass through text, hence the tolerance.
    EXPECT_NEAR(std::stod(client.Eval("fixed.x")), 30 * scale / (2 * scale), 1e-4)
        << "the root's scale over the widget's own";
    EXPECT_NEAR(std::stod(client.Eval("fixed.y")), 10.0 / 4, 1e-4);
    // The object is inactive and no frame has passed since it was moved under the root, yet its
    // panel is already set.
    EXPECT_EQ(client.Eval("early.panel ~= nil, early.panel == WidgetPanel.Find(ui.SceneObject)"),
              "true, true");
}

TEST(WebManager, ShowsPicturesOfTheDataDirectoryCachedByName) {
    TestClient client;
    Files::CreateDirectories(client.DataPath("heads"));
    // The pictures are 2 and 3 pixels wide, so a width read later tells which of them was used.
    Files::Replace(client.DataPath("heads/a.png"), Paint({"rr", "rr"}).EncodePng());
    Files::Replace(client.DataPath("heads/b.png"), Paint({"ggg"}).EncodePng());
    client.Run(R"(
        ui = WidgetTools.CreateUI()
        s = WidgetTools.AddSprite(ui.SceneObject, nil, "", 0)
        s.SceneObject:AddComponent(WidgetAtlas)
        QelUtils.SetHeadIcon(s, "heads/a.png", "hero")
        t = WidgetTools.AddTexture(ui.SceneObject, nil, 0)
        QelUtils.SetHeadTexture(t, "heads/b.png", "banner")
        other = WidgetTools.AddTexture(ui.SceneObject, nil, 0)
        QelUtils.SetHeadTexture(other, "heads/a.png", "banner"))");
    // The sprite's object already had an atlas, and it is filled instead of a second one being
    // added. The sprite takes the cache name and not the file name, and no step is needed before
    // the picture is there.
    EXPECT_EQ(
        client.Eval("s.spriteName, s.atlas.spriteList[1].width, #s.SceneObject:GetComponents(WidgetAtlas)"),
        "hero, 2, 1");
    EXPECT_EQ(client.Eval("t.mainTexture.Width, other.mainTexture == t.mainTexture"), "3, true")
        << "a name that is cached shows its first picture";
    // A file that does not exist leaves the texture empty, and so does an empty cache name, even
    // though heads/a.png can be read.
    client.Run("missing = WidgetTools.AddTexture(ui.SceneObject, nil, 0) "
               "QelUtils.SetHeadTexture(missing, 'heads/none.png', 'none') "
               "QelUtils.SetHeadTexture(missing, 'heads/a.png', '')");
    EXPECT_EQ(client.Eval("missing.mainTexture"), "nil");
}

TEST(WidgetMirroring, RightToLeftModeMirrorsMarkedRectanglesAndGeometry) {
    WidgetStage stage;
    // This flag is shared by the whole process, so it is set before the widgets are made and
    // cleared again further down.
    QelCore::IsArabic = true;
    // The square is yellow at its bottom left and cyan at its bottom right.
    stage.Run(R"(plain = sprite('square', -40, 0, 20, 20)
        turned = sprite('square', 0, 0, 20, 20) turned.isflipVert = true
        edge = sprite('square', 40, 0, 20, 20) edge.isflipVert = true edge.pivot = WidgetPivot.Left
        row = WidgetTools.AddChild(ui.SceneObject, 'row') row:AddComponent(WidgetContainer).isArabicFlip = true
        row.Transform.LocalPosition = V(0, -40, 0)
        inside = sprite('square', 20, 0, 20, 20, row))");
    const Picture picture = stage.Draw();
    // The square spans -50 to -30, so -45 lies in its left half. It is not marked, so it keeps its
    // colours although the mode is on.
    EXPECT_THAT(WidgetStage::At(picture, -45, -5), IsColor(1, 1, 0));
    EXPECT_THAT(WidgetStage::At(picture, -5, -5), IsColor(0, 1, 1));
    EXPECT_THAT(WidgetStage::At(picture, 5, -5), IsColor(1, 1, 0));
    // Mirrored within its own rectangle, which lies right of a left pivot.
    EXPECT_THAT(WidgetStage::At(picture, 45, -5), IsColor(0, 1, 1));
    EXPECT_THAT(WidgetStage::At(picture, 55, -5), IsColor(1, 1, 0));
    // The row is mirrored about its origin, and its child with it.
    EXPECT_EQ(stage.Eval("row.Transform.LocalScale.x, row:GetComponent(WidgetContainer).isArabicInitDone"),
              "-1, true");
    // The child sits at 20 in a row scaled by -1, so it appears around -20, and -25 is the left
    // half of the mirrored square.
    EXPECT_THAT(WidgetStage::At(picture, -25, -45), IsColor(0, 1, 1));

    // The step runs once: leaving the mode later undoes nothing.
    QelCore::IsArabic = false;
    stage.Run("row:GetComponent(WidgetContainer):StartArabicInit()");
    EXPECT_EQ(stage.Eval("row.Transform.LocalScale.x"), "-1");
    // Geometry is different: the flip is decided anew each time the sprite is rebuilt, so with the
    // mode off the left half is yellow again.
    EXPECT_THAT(WidgetStage::At(stage.Draw("turned:MarkAsChanged()"), -5, -5), IsColor(1, 1, 0));
}

TEST(TypewriterEffect, TypesALineThatReadsFromTheRightFromItsRightEnd) {
    TestClient client;
    client.Run(R"(
        local ui = WidgetTools.CreateUI()
        local rtl = WidgetTools.AddLabel(ui.SceneObject, FontsManager.Instance:GetFont(), "سلام عليكم", 1)
        rtl.isCustomLabel = true
        rtl.SceneObject.Name = "rtl"
        rtl.SceneObject:AddComponent(TypewriterEffect).charsPerSecond = 10)");
    client.Step(2);
    auto& label = *SceneObject::Find("rtl")->GetComponent<WidgetLabel>();
    // Left and right below have their meaning only if the line really reads from the right.
    ASSERT_EQ(label.BaseLevel(), 1);
    const TextGeometry& geometry = label.PrintedGeometry();
    // The ten characters give eight glyphs: the space needs none, and LAM with ALEF in the first
    // word forms one ligature.
    ASSERT_GE(geometry.QuadCount(), 8u);
    // The alphas of the leftmost and the rightmost glyph.
    size_t left = 0, right = 0;
    // Each quad has four corners in a row, and comparing the first corner of each is enough to
    // order the glyphs.
    for (size_t quad = 0; quad < geometry.QuadCount(); ++quad) {
        if (geometry.Positions[quad * 4].x < geometry.Positions[left * 4].x) left = quad;
        if (geometry.Positions[quad * 4].x > geometry.Positions[right * 4].x) right = quad;
    }
    // The whole line is laid out from the start and typed by raising alpha, so the glyph not yet
    // reached exists but is fully transparent.
    EXPECT_GT(geometry.Colors[right * 4].a, 0.5f);
    EXPECT_EQ(geometry.Colors[left * 4].a, 0);
}

}  // namespace
}  // namespace qel::test
