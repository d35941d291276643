/*
 * Tests scrolling lists that move a handful of items around to show many rows, a scroll view that
 * clamps its content, a button's text and sprite, and click sounds. The list tests run ListScene
 * for the helpers View and Item, build a list in Lua, step a frame, and call
 * SortBasedOnScrollMovement before they scroll. A callback notes which real index an item was
 * given, and positions are then compared with those indices. The button and sound tests bring
 * small assets of their own, and the last one measures what is heard.
 */
#include "engine/widgets/controls/play_sound_on_event.h"
#include "engine/world/input.h"
#include "engine/world/scene_object.h"
#include "framework/audio/clip_loan.h"
#include "framework/ui/lists/my_scroll_view.h"
#include "support/art.h"
#include "support/ears.h"
#include "support/test_client.h"
#include "support/widget_scenes.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

// A FlexibleWrapContent of `count` items of 100 pixels in a view of 400 by 500, noting each fill.
const char* const Flexible = R"(
    function Flexible(count, heights)
        panel, scroll, content = View(WidgetScrollView, 400, 500)
        list = content:AddComponent(FlexibleWrapContent)
        items, fills = {}, {}
        for i = 1, count do
            items[i] = Item(content, "item" .. i, 400, heights and heights[i] or 100)
            items[i].Transform.LocalPosition = Vector3.New(0, -100 * (i - 1), 0)
        end
        list.onInitializeItem = function(object, wrapIndex, realIndex)
            fills[#fills + 1] = object.Name .. ":" .. wrapIndex .. ":" .. realIndex
        end
    end
    function taken() local text = table.concat(fills, " ") fills = {} return text end
    function y(i) return items[i].Transform.LocalPosition.y end
)";

// Items are 100 high and stand at y = 0, -100 and so on down to -400. Real indices count down from
// -1, so row r, from 0, has the index -(r + 1).
TEST(FlexibleWrapContent, WrapsTheItemThatLeavesTheTopToTheBottom) {
    TestClient client;
    client.Run(ListScene);
    client.Run(Flexible);
    client.Run("Flexible(5)");
    client.Step();
    // The first sort fills each item once. taken() returns the notes and empties them, so each
    // later check sees just what has happened since.
    client.Run("list:SortBasedOnScrollMovement()");
    EXPECT_EQ(client.Eval("taken()"), "item1:0:-1 item2:1:-2 item3:2:-3 item4:3:-4 item5:4:-5");

    // The top item wraps once it lies wholly above the view and half the stack above its centre.
    client.Run("scroll:MoveRelative(Vector3.New(0, 299, 0))");
    // Half the view (250) and half an item (50) make 300, so after 299 the first item still
    // touches the view. With no fill noted, taken() gives an empty string and the result begins
    // with the comma.
    EXPECT_EQ(client.Eval("taken(), y(1) == 0"), ", true");
    client.Run("scroll:MoveRelative(Vector3.New(0, 2, 0))");
    // At 301 the item is past the edge. It moves down by the whole stack of five, from 0 to -500,
    // and shows the sixth row, index -6.
    EXPECT_EQ(client.Eval("taken(), y(1), scroll.restrictWithinPanel"), "item1:0:-6, -500, false");

    // Back down, it comes back to the top as -1; above -1 there is nothing to show.
    client.Run("list.minIndex, list.maxIndex = -100, -1 scroll:MoveRelative(Vector3.New(0, -301, 0))");
    // A place above the first row would have index 0, beyond maxIndex, so item1 is the one item
    // that moves.
    EXPECT_EQ(client.Eval("taken(), y(1) == 0"), "item1:4:-1, true");
    EXPECT_TRUE(client.TakeErrors().empty());
}

// With limits of -5 and -1 the five items are the whole list, so there is nothing to wrap to in
// either direction.
TEST(FlexibleWrapContent, KeepsToItsIndicesAndSurvivesJumpsAndEmptyItems) {
    TestClient client;
    client.Run(ListScene);
    client.Run(Flexible);
    client.Run("Flexible(5) list.minIndex, list.maxIndex = -5, -1");
    client.Step();
    client.Run("list:SortBasedOnScrollMovement() taken()");
    // -6 is out of range: the item stays and the content is held in, so it will spring back.
    client.Run("scroll:MoveRelative(Vector3.New(0, 301, 0))");
    EXPECT_EQ(client.Eval("taken(), y(1) == 0, scroll.restrictWithinPanel"), ", true, true");

    // Without a limit, a jump of many stacks wraps in repeated passes until an item stays.
    client.Run("list.minIndex, list.maxIndex = 0, 0 scroll:MoveRelative(Vector3.New(0, 5000, 0)) taken()");
    // Setting both limits to 0 has lifted them. The notes of this jump are thrown away by taken(),
    // as the order of the fills does not matter here.
    EXPECT_EQ(client.Eval("scroll.restrictWithinPanel"), "true");
    // Wrapping leaves the table out of order, and y(i) reads items[i], so the items are first
    // sorted from top to bottom. Neighbours then have to be exactly 100 apart.
    client.Run(R"(
        table.sort(items, function(a, b) return a.Transform.LocalPosition.y > b.Transform.LocalPosition.y end)
        packed = true
        for i = 2, 5 do packed = packed and y(i - 1) - y(i) == 100 end
    )");
    // The view's centre is now at -5301, and the stack of 500 lies around it.
    EXPECT_EQ(client.Eval("packed, y(1), y(5)"), "true, -5100, -5500");

    // Items of no height (or without a widget) neither divide by zero nor wrap for ever.
    client.Run(R"(
        Flexible(3, {0, 0, 0})
        for _, item in ipairs(items) do item.Enabled = false end
    )");
    // In Lua 0 counts as true, so the heights given above really are 0 and do not fall back to
    // 100. The stack then has no height at all.
    client.Step();
    client.Run("list:SortBasedOnScrollMovement() scroll:MoveRelative(Vector3.New(0, 1e6, 0))");
    EXPECT_TRUE(client.TakeErrors().empty());
}

// Ten cells in rows of three leave one over. Culling is off, so a cell that is inactive has been
// put away by the layout and not for being out of view.
TEST(MultiRowWrapContent, FillsWholeRowsAndGivesEveryItemItsOwnIndex) {
    TestClient client;
    client.Run(ListScene);
    client.Run(R"(
        function Grid(horizontal)
            local panel, scroll, content = View(WidgetScrollView, 400, 500)
            if horizontal then scroll.movement = WidgetScrollView.Movement.Horizontal end
            local grid = content:AddComponent(MultiRowWrapContent)
            grid.cullContent = false
            local items, shown = {}, {}
            for i = 1, 10 do items[i] = Item(content, "cell" .. i, 90, 90) end
            grid.onInitializeItem = function(object, wrapIndex, realIndex) shown[object.Name] = realIndex end
            return grid, items, shown
        end
        grid, cells, shown = Grid(false)
        across, acrossCells, acrossShown = Grid(true)
    )");
    client.Step();
    client.Run("grid:SortBasedOnScrollMovement() across:SortBasedOnScrollMovement()");
    // cell10 would begin a row that cannot be filled, so it is switched off. cell5 is second in
    // the second row, at 100 to the right and 100 down.
    EXPECT_EQ(client.Eval("cells[10].SceneObject.IsActiveSelf, cells[5].Transform.LocalPosition"),
              "false, (100, -100, 0)");
    // Row 1 and column 1, both from 0, give 1 * 3 + 1 = 4.
    EXPECT_EQ(client.Eval("shown.cell5"), "4");
    // Counts distinct indices, because two cells that shared one would still make two entries in
    // the table.
    client.Run(R"(
        distinct, count = {}, 0
        for name, index in pairs(acrossShown) do
            if not distinct[index] then count = count + 1 end
            distinct[index] = true
        end
    )");
    // The sideways grid numbers its nine cells without repeats; cell5 lies on the diagonal and so
    // has the same place and index as in the upright grid.
    EXPECT_EQ(client.Eval("count, acrossShown.cell5, acrossCells[5].Transform.LocalPosition"),
              "9, 4, (100, -100, 0)");

    // No items a row, or rows of no size, lay out nothing and divide by nothing.
    client.Run("grid.rowNum = 0 grid:SortBasedOnScrollMovement() grid:WrapContent() grid.rowNum, "
               "grid.itemSize = 3, 0 "
               "grid:SortBasedOnScrollMovement() grid:WrapContent()");
    // Both cases have run by now: no items a row, and then three a row with a size of 0.
    EXPECT_TRUE(client.TakeErrors().empty());
}

// The panel gets a name so that the C++ side can find it and set the corner of the rectangle
// before any scrolling.
TEST(MyScrollView, KeepsItsContentWithinItsRectangle) {
    TestClient client;
    client.Run(ListScene);
    client.Run("panel, scroll = View(MyScrollView, 400, 500) panel.SceneObject.Name = 'clamped'");
    auto& view = *SceneObject::Find("clamped")->GetComponent<MyScrollView>();
    view.maxXY_ = {0, 500};
    client.Step();
    client.Run("scroll:MoveRelative(Vector3.New(0, 600, 0))");
    // Of the 600 asked for, 500 are allowed. The clip offset is the opposite of the panel's
    // position, which keeps the view in place on the screen.
    EXPECT_EQ(client.Eval("panel.Transform.LocalPosition, panel.clipOffset"), "(0, 500, 0), (0, -500)");
    client.Run("scroll:MoveRelative(Vector3.New(30, -900, 0))");
    // The move would lead to x = 30 and y = 500 - 900 = -400; both are held at 0.
    EXPECT_EQ(client.Eval("panel.Transform.LocalPosition, panel.clipOffset"), "(0, 0, 0), (0, 0)");
}

// Eight items stand for 10000 rows. Each step of the way is checked, not just the two ends.
TEST(RecyclingLists, ScrollTenThousandRowsToTheEndAndBackWithEveryIndexInPlace) {
    TestClient client;
    client.Run(ListScene);
    client.Run(Flexible);
    client.Run("Flexible(8) list.minIndex, list.maxIndex = -10000, -1");
    client.Step();
    client.Run("list:SortBasedOnScrollMovement()");
    // Counted after the first fill, so that an object made or lost while scrolling shows up at the
    // end.
    const size_t objects = Objects::All().size();
    // placed() compares each item's place with the index it was last given, and check() looks for
    // rows in view that have no item. walk() runs both after each move and returns the first
    // mistake as text, or ok with the offset reached. The indices are seeded by hand because the
    // first fill came before this callback was set.
    client.Run(R"(
        -- Row r (from 0) shows real index -(r + 1) at y = -100 r; every row in view is shown by one item.
        function check(offset)
            local centre, rows = -offset, {}
            for _, item in ipairs(items) do
                local y = item.Transform.LocalPosition.y
                rows[math.floor(-y / 100 + 0.5)] = true
            end
            for r = math.max(0, math.ceil((-centre - 300) / 100)), math.min(9999, math.floor((-centre + 300) / 100)) do
                if not rows[r] then return "row " .. r .. " missing at " .. offset end
            end
            return nil
        end
        real = {}
        list.onInitializeItem = function(object, wrapIndex, realIndex) real[object.Name] = realIndex end
        for i, item in ipairs(items) do real[item.SceneObject.Name] = -i end
        function placed()
            for _, item in ipairs(items) do
                local r = -real[item.SceneObject.Name] - 1
                if item.Transform.LocalPosition.y ~= -100 * r then return item.SceneObject.Name .. " shows " .. r end
            end
            return nil
        end
        function walk(to, step)
            local at = -panel.clipOffset.y
            while (step > 0 and at < to) or (step < 0 and at > to) do
                local move = step > 0 and math.min(step, to - at) or math.max(step, to - at)
                scroll:MoveRelative(Vector3.New(0, move, 0))
                at = at + move
                local wrong = placed() or check(at)
                if wrong then return wrong end
            end
            return "ok " .. math.floor(at)
        end
    )");
    // The last row lies at -999900, and its lower edge at -999950 meets the bottom of the view
    // when the centre is at -999700. Steps of 97 do not divide the row height, so the edges are
    // met at changing offsets; the last step is shortened to end exactly there.
    EXPECT_EQ(client.Eval("walk(999700, 97)"), "ok 999700");
    // At the end the eight items hold the last eight rows, with indices from -9993 to -10000.
    EXPECT_EQ(
        client.Eval("real[items[1].SceneObject.Name] <= -9993 or real[items[8].SceneObject.Name] <= -9993"),
        "true");
    EXPECT_EQ(client.Eval("walk(0, -89)"), "ok 0");
    EXPECT_EQ(client.Eval("placed(), check(0)"), "nil, nil");
    // The same number of objects as before means that the items were moved and refilled, not
    // replaced.
    EXPECT_EQ(Objects::All().size(), objects);
    EXPECT_TRUE(client.TakeErrors().empty());
}

// The button finds its label and icon by the names of its children, button_label and
// button_sprite. bare has neither, so the same calls on it have to pass without an error.
TEST(WidgetButton, SetsItsTextAndLoadsItsSpriteInTheBackground) {
    TestClient client(
        {.Files = {
             {"assets/Atlases/icons/icons.png", Paint({"rg", "bw"}, 4).EncodePng()},
             {"assets/Atlases/icons/icons.png.import", R"({"Mipmaps": false})"},
             {"assets/Atlases/icons/icons.asset",
              R"({"Class": "Material", "Shader": "shaders/transparent_colored.shader",
                                "Textures": {"_MainTex": "Atlases/icons/icons.png"}})"},
             {"assets/Atlases/icons/icons.object",
              R"({"Components": [{"Class": "WidgetAtlas", "spriteMaterial": "Atlases/icons/icons.asset",
                                "spriteList": [{"name": "red", "x": 0, "y": 0, "width": 4, "height": 4}]}]})"},
         }});
    client.Run(R"(
        ui = WidgetTools.CreateUI()
        local look = WidgetTools.AddSprite(ui.SceneObject, nil, "", 1)
        button = look.SceneObject:AddComponent(WidgetButton)
        bare = WidgetTools.AddChild(ui.SceneObject, "bare"):AddComponent(WidgetButton)
        label = WidgetTools.AddLabel(look.SceneObject, FontsManager.Instance:GetFont(), "", 2)
        label.SceneObject.Name = "button_label"
        icon = WidgetTools.AddSprite(look.SceneObject, nil, "", 2)
        icon.SceneObject.Name = "button_sprite"
        icon.Enabled = false
        button.pixelSnap = true
        button:SetText("Charge")
        button:SetSprite("icons", "red")
        bare:SetText("nothing") bare:SetSprite("icons", "red") bare:HideSprite()
    )");
    EXPECT_EQ(client.Eval("button:GetLabel() == label, label.text, label.effectStyle, label.effectDistance"),
              "true, Charge, 1, (3, 3)");
    // The icon is switched on at once, although its atlas may still be loading.
    EXPECT_EQ(client.Eval("icon.Enabled, bare:GetLabel(), bare:GetSprite()"), "true, nil, nil");
    // Loading ends in some later frame, so the name and size are waited for. With pixelSnap on,
    // the icon takes the size of the sprite, 4 pixels wide.
    EXPECT_TRUE(client.StepUntil("icon.spriteName == 'red' and icon.width == 4"));
    client.Run("button:SetText('Hold', false) button:HideSprite()");
    // Hiding the sprite disables the icon and leaves the text alone.
    EXPECT_EQ(client.Eval("label.text, icon.Enabled"), "Hold, false");
    EXPECT_TRUE(client.TakeErrors().empty());
}

// The clip is a tone of 1000, and the level heard at that pitch tells how loud it was played.
TEST(PlaySoundOnEvent, AClickSoundsThroughTheAudioManagerAndItsSettings) {
    TestClient client({.Files = {{"assets/click.wav", Wav(1000, 2)}}});
    Ears ears(client);
    client.Run(R"(
        ui = WidgetTools.CreateUI()
        local look = WidgetTools.AddSprite(ui.SceneObject, nil, "", 1)
        look.SceneObject.Name = "bell"
        look.SceneObject:AddComponent(WidgetCollider)
        sound = look.SceneObject:AddComponent(PlaySoundOnEvent)
        sound.volume = 0.5
    )");
    // The loan stays in scope to the end of the test, as the clip is played again further down.
    const ClipLoan click("click.wav");
    SceneObject::Find("bell")->GetComponent<PlaySoundOnEvent>()->audioClip = click.Clip();
    client.Step();
    // The release is reported without a step after it, so it takes effect in the frames that pass
    // during Listen, and the click's sound starts while it is being measured.
    const auto tap = [&] {
        Input::Report::Finger(1, TouchPhase::Began, {360, 640});
        client.Step();
        Input::Report::Finger(1, TouchPhase::Ended, {360, 640});
    };
    tap();
    ears.Listen(0.1);
    // Matches the component's volume of 0.5, with a little room for measuring.
    EXPECT_NEAR(ears.Level(1000), 0.5, 0.03);

    // With the sound switched off, a click is silent.
    client.Run("for i = 0, 29 do AudioManager.Instance:StopSFX(i) end AudioManager.Instance.SoundOn = false");
    // Lets the stopped tone fade from what is heard before the next tap, so that the silence
    // measured below belongs to that tap.
    ears.Listen(0.1);
    tap();
    ears.Listen(0.1);
    EXPECT_NEAR(ears.Level(1000), 0, 0.01);

    // The toolkit's own sound call takes the same road; the pitch changes nothing.
    client.Run("AudioManager.Instance.SoundOn = true WidgetTools.PlaySound(sound.audioClip, 0.25, 2)");
    ears.Listen(0.1);
    // The level follows the second argument, 0.25.
    EXPECT_NEAR(ears.Level(1000), 0.25, 0.03);
    // The sound before is stopped first, or its level would add to this one. Without a volume the
    // call plays at full level, 1.
    client.Run(
        "for i = 0, 29 do AudioManager.Instance:StopSFX(i) end WidgetTools.PlaySound(sound.audioClip)");
    ears.Listen(0.1);
    EXPECT_NEAR(ears.Level(1000), 1, 0.05);
}

}  // namespace
}  // namespace qel::test
