#include "support/benchmark.h"
#include "support/test_client.h"
#include "support/widget_scenes.h"

namespace qel::bench {
namespace {

// Two recycling lists of 12 labelled rows of 44 pixels: one of 10,000 players, one of 100. `scroll(list,
// from, moves)` puts it at row `from`, then scrolls 30 rows down and back, one step a frame, as a fling
// would, filling every row that comes into view.
const char* const Lists = R"(
    local font = FontsManager.Instance:GetFont()
    function List(players, x)
        local panel, scroll, content = View(WidgetScrollView, 300, 440)
        panel.Transform.LocalPosition = Vector3.New(x, 0, 0)
        local list = content:AddComponent(FlexibleWrapContent)
        list.itemSize, list.minIndex, list.maxIndex = 44, -players, -1
        local labels = {}
        for i = 1, 12 do
            local row = Item(content, "row" .. i, 300, 44)
            row.Transform.LocalPosition = Vector3.New(0, -44 * (i - 1), 0)
            labels[row.SceneObject.Name] = WidgetTools.AddLabel(row.SceneObject, font, "", 3)
        end
        list.onInitializeItem = function(object, wrapIndex, realIndex)
            labels[object.Name].text = ("#%d  Player %d  %d"):format(-realIndex, -realIndex % 97, 100000 + realIndex)
        end
        return { list = list, scroll = scroll, panel = panel }
    end
    function Sort(entry) entry.list:SortBasedOnScrollMovement() end
    function Place(entry, row)
        entry.scroll:MoveRelative(Vector3.New(0, row * 44 + entry.panel.clipOffset.y, 0))
    end
    function Move(entry, pixels) entry.scroll:MoveRelative(Vector3.New(0, pixels, 0)) end
    long, short = List(10000, -170), List(100, 170)
)";

QEL_BENCHMARK(RecyclingListScroll) {
    test::TestClient client;
    client.Run(test::ListScene);
    client.Run(Lists);
    client.Step();
    client.Run("Sort(long) Sort(short)");
    client.Step();

    // 30 rows down and back, 11 pixels a frame.
    const auto scroll = [&](const char* list, int row) {
        return [&client, list, row] {
            client.Run(std::string("Place(") + list + ", " + std::to_string(row) + ")");
            for (int i = 0; i < 120; ++i) client.Run(std::string("Move(") + list + ", 11)"), client.Step();
            for (int i = 0; i < 120; ++i) client.Run(std::string("Move(") + list + ", -11)"), client.Step();
        };
    };
    const auto [tenThousand, hundred] = Race(scroll("long", 5000), scroll("short", 30), 9);
    ReportRatio("scrolling a list of 10,000 rows", tenThousand, "the same scroll of a list of 100 rows",
                hundred, 1.2);
}

}  // namespace
}  // namespace qel::bench
