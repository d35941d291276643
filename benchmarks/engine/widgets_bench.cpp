#include "engine/gfx/graphics.h"
#include "engine/pipeline/pipeline_renderer.h"
#include "engine/widgets/widget_draw_call.h"
#include "engine/widgets/widget_panel.h"
#include "support/benchmark.h"
#include "support/widget_stage.h"

namespace qel::bench {
namespace {

/// A screen of 1,000 sprites of one atlas, at many depths and sizes, over the whole screen.
void BuildScreen(test::WidgetStage& stage) {
    stage.Run(R"(local names = { 'red', 'green', 'blue', 'white', 'square' }
        for i = 0, 999 do
            local s = sprite(names[i % 5 + 1], (i % 40) * 4 - 78, math.floor(i / 40) * 4 - 50, 3 + i % 4, 3, nil, i % 7)
            if i % 3 == 0 then s.type = SpriteType.Sliced end
        end)");
    // Further widgets of the screen go here: they should add at most a draw call each.
    stage.Step(2);
}

QEL_BENCHMARK(WidgetScreenDrawsAndAllocations) {
    test::WidgetStage stage;
    BuildScreen(stage);
    const int64_t before = Graphics::Counters.Draws;
    stage.Step();
    ReportAmount("draws of a screen of 1,000 sprites of one atlas", double(Graphics::Counters.Draws - before),
                 4);

    // The stage records the names of passes, which is no work of the screen's.
    PipelineRenderer::PassBegins = nullptr;
    const auto filled = WidgetPanel::Statistics();
    const int64_t uploads = WidgetDrawCall::Uploads;
    ReportAmount("allocations in 5 frames of that screen, unchanged",
                 double(Allocations([&] { stage.Step(5); })), 0);
    ReportAmount("widgets and draw calls filled again in those frames",
                 double(WidgetPanel::Statistics().widgetsFilled - filled.widgetsFilled +
                        WidgetPanel::Statistics().drawCallsFilled - filled.drawCallsFilled +
                        WidgetDrawCall::Uploads - uploads),
                 0);
}

}  // namespace
}  // namespace qel::bench
