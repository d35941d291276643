/*
 * Checks how widget containers arrange their children: grids and tables place them, a centring
 * component springs to the nearest, and a wrapping one reuses a few items for many rows. The
 * scenes are built in script, and their globals hold what the tests read back after a layout or a
 * scroll. Positions are local with y pointing up, so rows further down have more negative y. Three
 * of the four tests end by checking that the client collected no errors.
 */
#include "support/test_client.h"
#include "support/widget_scenes.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

TEST(WidgetLayouts, GridsAndTablesPlaceTheirChildren) {
    TestClient client;
    // This has to run first: the scripts after it use `root`, `Item` and `View` without defining
    // them.
    client.Run(ListScene);
    // Seven items, three to a line, in cells of 50 by 40 put `g4` at the start of the second row
    // and `g7` at the third. In the table the columns come out 100 and 40 wide and the first row
    // 60 high. Cells are pivoted at their centres, so `t2` lies at 100 + 20 = 120 and -30, and
    // `t3` at 15 and -60 - 15 = -75.
    client.Run(R"(
        local holder = WidgetTools.AddChild(root.SceneObject, "grid")
        grid = holder:AddComponent(WidgetGrid)
        grid.maxPerLine, grid.cellWidth, grid.cellHeight = 3, 50, 40
        for i = 1, 7 do Item(holder, "g" .. i, 10, 10) end
        grid:Reposition()
        function at(name) local p = SceneObject.Find(name).Transform.LocalPosition return p.x .. " " .. p.y end

        local tableHolder = WidgetTools.AddChild(root.SceneObject, "table")
        tableHolder.Transform.LocalPosition = Vector3.New(0, 300, 0)
        layout = tableHolder:AddComponent(WidgetTable)
        layout.columns = 2
        local sizes = { {100, 20}, {40, 60}, {30, 30} }
        for i, size in ipairs(sizes) do
            local cell = Item(tableHolder, "t" .. i, size[1], size[2])
            cell.pivot = WidgetPivot.Center
        end
        layout:Reposition()
    )");
    EXPECT_EQ(client.Eval("at('g1'), at('g3'), at('g4'), at('g7')"), "0 0, 100 0, 0 -40, 0 -80");
    // The cells' origins now span 100 by 80, so centring shifts them by -50 and +40. The seventh
    // item begins the third column, at its top.
    client.Run("grid.arrangement = WidgetGrid.Arrangement.Vertical grid.pivot = WidgetPivot.Center "
               "grid:Reposition()");
    // Three to a column: columns 0 to 2, rows 0 to 2, centred on the origin.
    EXPECT_EQ(client.Eval("at('g1'), at('g2'), at('g4'), at('g7')"), "-50 40, -50 0, 0 40, 50 40");

    // Columns as wide as their widest child, rows as tall as their tallest, each child at its cell's top left.
    EXPECT_EQ(client.Eval("at('t1'), at('t2'), at('t3')"), "50 -10, 120 -30, 15 -75");
    EXPECT_TRUE(client.TakeErrors().empty());
}

TEST(WidgetLayouts, AGridOrdersItsChildrenAsItsSortingSays) {
    TestClient client;
    client.Run(ListScene);
    // `order` puts the children back in their places first, because Reposition overwrites the very
    // positions that the next sorting reads. All three fit on one line, so x / 50 + 1 tells the
    // slot a child was given. By x the order is b, c, a (10, 20, 30); by y, highest first, c, b, a
    // (5, 0, -5).
    client.Run(R"(
        local holder = WidgetTools.AddChild(root.SceneObject, "grid")
        grid = holder:AddComponent(WidgetGrid)
        grid.maxPerLine, grid.cellWidth = 3, 50
        -- Named against their order, and placed against both.
        cells = { c = Vector3.New(20, 5, 0), a = Vector3.New(30, -5, 0), b = Vector3.New(10, 0, 0) }
        for _, name in ipairs({ "c", "a", "b" }) do Item(holder, name, 10, 10) end
        function order(sorting)
            for name, at in pairs(cells) do SceneObject.Find(name).Transform.LocalPosition = at end
            grid.sorting = WidgetGrid.Sorting[sorting]
            grid:Reposition()
            local names = {}
            for name in pairs(cells) do names[SceneObject.Find(name).Transform.LocalPosition.x / 50 + 1] = name end
            return table.concat(names)
        end)");
    for (const auto& [sorting, order] :
         {std::pair{"None", "cab"}, {"Alphabetic", "abc"}, {"Horizontal", "bca"}, {"Vertical", "cba"}})
        EXPECT_EQ(client.Eval(std::string("order('") + sorting + "')"), order) << sorting;
}

TEST(WidgetLayouts, TheCentreOnChildSpringsToTheNearestChild) {
    TestClient client;
    client.Run(ListScene);
    client.Run(R"(
        panel, scroll, content = View(WidgetScrollView, 400, 100)
        for i = 0, 9 do Item(content, "page" .. i, 400, 100).Transform.LocalPosition = Vector3.New(0, -100 * i, 0) end
        centre = content:AddComponent(WidgetCenterOnChild)
        centred = {}
        centre.onCenter = function(object) centred[#centred + 1] = object.Name end
    )");
    client.Step();
    // After the move page 3 is 30 away from the centre (330 - 300) and page 4 is 70 away, so it
    // springs back to 300.
    client.Run("scroll:MoveRelative(Vector3.New(0, 330, 0)) centre:Recenter()");
    EXPECT_TRUE(client.StepUntil("math.abs(panel.Transform.LocalPosition.y - 300) < 0.01"));
    EXPECT_EQ(client.Eval("centred[#centred], centre.centeredObject.Name"), "page3, page3");
    EXPECT_TRUE(client.TakeErrors().empty());
}

TEST(WidgetWrapContent, RecyclesItemsOfOneSizeWithinItsBounds) {
    TestClient client;
    client.Run(ListScene);
    // Six items serve a hundred rows, -99 to 0, with row r at y = 100 * r. In `check`, 250 is half
    // the view, 150, plus one item of 100.
    client.Run(R"(
        panel, scroll, content = View(WidgetScrollView, 400, 300)
        wrap = content:AddComponent(WidgetWrapContent)
        wrap.minIndex, wrap.maxIndex = -99, 0
        shown = {}
        wrap.onInitializeItem = function(object, wrapIndex, realIndex) shown[object.Name] = realIndex end
        items = {}
        for i = 1, 6 do
            items[i] = Item(content, "item" .. i, 400, 100).SceneObject
            items[i].Transform.LocalPosition = Vector3.New(0, -100 * (i - 1), 0)
        end
        -- Each item sits at its row, and shows exactly when it lies within an item of the view (300 high).
        function check()
            local centre = panel.clipOffset.y
            for _, item in ipairs(items) do
                local y = item.Transform.LocalPosition.y
                if y ~= 100 * shown[item.Name] then return item.Name .. " misplaced" end
                if item.IsActiveSelf ~= (math.abs(y - centre) < 250) then return item.Name .. " culled wrongly" end
            end
            return "ok"
        end
    )");
    client.Step();
    // `check` multiplies the row recorded for an item, so `onInitializeItem` must have run for all
    // six before it is called.
    client.Run("wrap:SortBasedOnScrollMovement() wrap:WrapContent()");
    EXPECT_EQ(client.Eval("shown.item1, shown.item6, check()"), "0, -5, ok");
    // 150 moves of 37 scroll 5550, about row -55, well inside the bounds. The next 150 reach
    // 11100, past the last row at 9900.
    client.Run("for i = 1, 150 do scroll:MoveRelative(Vector3.New(0, 37, 0)) end");
    EXPECT_EQ(client.Eval("check(), scroll.restrictWithinPanel"), "ok, false");
    // Past the last row the items stay, and the scroll view is told to hold the content in.
    client.Run("for i = 1, 150 do scroll:MoveRelative(Vector3.New(0, 37, 0)) end");
    EXPECT_EQ(client.Eval("scroll.restrictWithinPanel"), "true");
    client.Run("lowest = 0 for _, index in pairs(shown) do lowest = math.min(lowest, index) end");
    EXPECT_EQ(client.Eval("lowest"), "-99");
    // The same distance back, 11100, returns to the start, where the first item must show row 0
    // again.
    client.Run("for i = 1, 300 do scroll:MoveRelative(Vector3.New(0, -37, 0)) end");
    EXPECT_EQ(client.Eval("check(), shown.item1"), "ok, 0");
    EXPECT_TRUE(client.TakeErrors().empty());
}

}  // namespace
}  // namespace qel::test
