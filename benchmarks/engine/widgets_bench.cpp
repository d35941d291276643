#include "engine/gfx/graphics.h"
#include "engine/gfx/pixel_texture.h"
#include "engine/pipeline/pipeline_renderer.h"
#include "engine/reflect/lua_types.h"
#include "engine/widgets/text/bitmap_font.h"
#include "engine/widgets/text/text_markup.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/widgets/text/widget_text.h"
#include "engine/widgets/widget_draw_call.h"
#include "engine/widgets/widget_panel.h"
#include "support/benchmark.h"
#include "support/widget_stage.h"

#include <fmt/format.h>

namespace qel::bench {
namespace {

/// A screen of 1,000 sprites of one atlas, at many depths and sizes, over the whole screen.
void BuildSprites(test::WidgetStage& stage) {
    stage.Run(R"(local names = { 'red', 'green', 'blue', 'white', 'square' }
        for i = 0, 999 do
            local s = sprite(names[i % 5 + 1], (i % 40) * 4 - 78, math.floor(i / 40) * 4 - 50, 3 + i % 4, 3, nil, i % 7)
            if i % 3 == 0 then s.type = SpriteType.Sliced end
        end)");
}

/// 200 labels of one font over that screen.
void BuildLabels(test::WidgetStage& stage) {
    stage.Run(R"(font = FontsManager.Instance:GetFont()
        labels = {}
        for i = 0, 199 do
            local label = WidgetTools.AddLabel(ui.SceneObject, font, 'Tower ' .. i .. ' holds [ffcc00]' .. i * 7 .. '[-] men', 10)
            label.fontSize, label.overflowMethod = 8, LabelOverflow.ClampContent
            label:SetDimensions(40, 10)
            label.Transform.LocalPosition = Vector3.New((i % 4) * 40 - 60, math.floor(i / 4) * 2 - 50, 0)
            labels[#labels + 1] = label
        end)");
}

/// Widgets and draw calls filled, and geometry uploaded and labels processed, so far.
int64_t Refills() {
    const auto filled = WidgetPanel::Statistics();
    return filled.widgetsFilled + filled.drawCallsFilled + WidgetDrawCall::Uploads +
           WidgetLabel::ProcessCount;
}

QEL_BENCHMARK(WidgetScreenDrawsAndAllocations) {
    test::WidgetStage stage;
    BuildSprites(stage);
    stage.Step(2);
    const int64_t before = Graphics::Counters.Draws;
    stage.Step();
    ReportAmount("draws of a screen of 1,000 sprites of one atlas", double(Graphics::Counters.Draws - before),
                 4);

    // The stage records the names of passes, which is no work of the screen's.
    PipelineRenderer::PassBegins = nullptr;
    const int64_t refills = Refills();
    ReportAmount("allocations in 5 frames of that screen, unchanged",
                 double(Allocations([&] { stage.Step(5); })), 0);
    ReportAmount("widgets and draw calls filled again in those frames", double(Refills() - refills), 0);
}

QEL_BENCHMARK(LabelScreenDrawsAllocationsAndChanges) {
    test::WidgetStage stage;
    BuildSprites(stage);
    BuildLabels(stage);
    stage.Step(2);
    const int64_t before = Graphics::Counters.Draws;
    stage.Step();
    ReportAmount("draws of 1,000 sprites of one atlas under 200 labels of one font",
                 double(Graphics::Counters.Draws - before), 4);

    PipelineRenderer::PassBegins = nullptr;
    const int64_t refills = Refills();
    ReportAmount("allocations in 5 frames of that screen, unchanged",
                 double(Allocations([&] { stage.Step(5); })), 0);
    ReportAmount("widgets and draw calls filled and labels processed again in those frames",
                 double(Refills() - refills), 0);

    // The driver's drawing is the same in both frames, and far slower than either: it is left out.
    // The scripts are compiled once, as a game's are: what is measured is the widgets' work.
    stage.Run(R"(
        for _, c in ipairs({camera, WidgetTools.FindCamera(ui)}) do c.Enabled = false end
        local round = 0
        function changeOne()
            round = round + 1
            labels[17].text = 'Tower 17 holds [ffcc00]' .. round .. '[-] men'
        end
        function fillAll() WidgetTools.MarkChildrenChanged(ui.SceneObject) end
        function nothing() end)");
    const LuaFunction change = LuaFunction::Global("changeOne"), fill = LuaFunction::Global("fillAll"),
                      nothing = LuaFunction::Global("nothing");
    const Work changeOne = [&] {
        Lua::Call(change);
        stage.Step();
    };
    const Work fillAll = [&] {
        Lua::Call(fill);
        stage.Step();
    };
    // What a change costs is what its frame takes beyond an unchanged one: the panels look over their
    // widgets in every frame.
    const Work unchanged = [&] {
        Lua::Call(nothing);
        stage.Step();
    };
    const auto [one, idleOne] = Race(changeOne, unchanged, 15);
    const auto [all, idleAll] = Race(fillAll, unchanged, 15);
    const double idle = std::min(idleOne, idleAll);
    ReportRatio("one label changed, beyond an unchanged frame", std::max(one - idle, 0.0),
                "every widget filled again, beyond an unchanged frame", all - idle, 0.2);
}

/// Words, a third of them coloured, to about `units` characters of text (all of them one UTF-16 unit).
std::u16string ColouredWords(size_t units) {
    std::u16string text;
    for (int i = 0; text.size() < units; ++i)
        text += i % 3 == 0 ? u"[ffcc00]tower[-] " : i % 3 == 1 ? u"holds " : u"men, ";
    return text;
}

QEL_BENCHMARK(RightToLeftWrappingGrowsWithTheText) {
    test::TestClient client;
    BitmapFont& font = Create<BitmapFont>();
    font.Texture = &Create<Texture2D>(4, 4);
    font.Size = 10;
    for (const char16_t c : std::u16string_view(u"abcdefghijklmnopqrstuvwxyz[]-, 0123456789"))
        font.Glyphs.push_back({.Char = c, .Width = 1, .Height = 1, .Advance = 10});
    const WidgetText::Settings settings{.Font = &font, .FontSize = 10, .RegionWidth = 200};
    const std::u16string text = ColouredWords(32 * 1024), longer = ColouredWords(128 * 1024);
    std::u16string result;
    const auto rightToLeft = [&](const std::u16string& of) {
        return [&] { WidgetText::WrapTextRightToLeft(settings, of, result, false, false); };
    };
    const auto [small, large] = Race(rightToLeft(text), rightToLeft(longer), 3);
    ReportRatio("right to left, 128 K characters of coloured words", large, "the same, 32 K characters",
                small, 5);
    const auto [rightwards, leftwards] = Race(
        rightToLeft(longer), [&] { WidgetText::WrapText(settings, longer, result, false, false); }, 3);
    ReportRatio("right to left, 128 K characters of coloured words", rightwards,
                "left to right, the same text", leftwards, 5);
}

QEL_BENCHMARK(LabelGeometryBytesPerCharacter) {
    test::WidgetStage stage;
    stage.Run("font = FontsManager.Instance:GetFont()");
    stage.Step();
    constexpr int characters = 200000;
    // Each character is one quad of four vertices, each with a position, a texture coordinate and a colour.
    constexpr double vertexBytes = 4 * double(sizeof(Vector3) + sizeof(Vector2) + sizeof(Color));
    const HeapGrowth growth = MeasureHeap([&] {
        stage.Run(fmt::format(R"(label = WidgetTools.AddLabel(ui.SceneObject, font, string.rep('a', {}), 1)
                                 label.overflowMethod = LabelOverflow.ResizeFreely)",
                              characters));
        stage.Step();
    });
    ReportAmount(fmt::format("heap at its highest while a label of {} characters is made and drawn, per "
                             "character, in the bytes of its vertices ({:g})",
                             characters, vertexBytes),
                 double(growth.Peak) / characters / vertexBytes, 4);
    ReportAmount("heap that it keeps, per character, in the bytes of its vertices",
                 double(growth.Kept) / characters / vertexBytes, 4);
}

}  // namespace
}  // namespace qel::bench
