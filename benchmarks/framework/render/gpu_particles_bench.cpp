#include "engine/gfx/graphics.h"
#include "support/benchmark.h"
#include "support/stage.h"

#include <fmt/format.h>

namespace qel::bench {
namespace {

constexpr char Field[] = R"(
    G = GPUParticles
    ResCache.AddSceneObject(SceneObject.New("fx"), "GPUParticles/Manager")
    camera.SceneObject:AddComponent(G.GPUParticlePass)
    function field(from, to)
        for i = from, to do
            local object = SceneObject.New("e" .. i)
            object.Transform.Position = V(i % 40 * 0.2 - 4, math.floor(i / 40) * 0.2 - 3, 0)
            object:SetActive(false)
            local e = object:AddComponent(G.GPUParticleEmitterBatch)
            e.velocity, e.emissionRate, e.minLifetime, e.maxLifetime = 0.5, 10, 1, 2
            e.sortingGroup = i % 2
            object:SetActive(true)
        end
    end)";

/// The dispatches and draws of one steady frame.
int64_t FrameCalls(test::Stage& stage) {
    stage.Step(3);  // past the frames that resize and rebuild
    const auto before = Graphics::Counters;
    stage.Draw();
    return Graphics::Counters.Dispatches - before.Dispatches + Graphics::Counters.Draws - before.Draws;
}

QEL_BENCHMARK(GpuParticleCallsPerFrame) {
    test::Stage stage;
    stage.Run(Field);
    stage.Run("field(1, 10)");
    const int64_t few = FrameCalls(stage);
    stage.Run("field(11, 1000)");
    const int64_t many = FrameCalls(stage);
    fmt::print("  dispatches and draws a frame: {} with 10 emitters, {} with 1,000\n", few, many);
    ReportAmount("calls a frame with 1,000 emitters over those with 10", double(many) / double(few), 1);
}

}  // namespace
}  // namespace qel::bench
