#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/world/transform.h"
#include "framework/render/particles/gpu_particle_emitter_batch.h"
#include "framework/render/particles/gpu_particle_pass.h"
#include "support/benchmark.h"
#include "support/stage.h"

#include <fmt/format.h>

namespace qel::bench {
namespace {

/// The manager comes from its packaged object and the pass sits on the camera, as scene content sets them up.
void Prepare(test::Stage& stage) {
    stage.Run(R"(ResCache.AddSceneObject(SceneObject.New("fx"), "GPUParticles/Manager"))");
    Camera::Main()->GetSceneObject().AddComponent<GPUParticles::GPUParticlePass>();
}

/// Emitters `from` to `to` on a grid, in two sorting groups, each set up before it is enabled, as content is.
void Field(int from, int to) {
    for (int i = from; i <= to; ++i) {
        SceneObject& object = SceneObject::Create(fmt::format("e{}", i));
        object.GetTransform().SetPosition({float(i % 40) * 0.2f - 4, float(i / 40) * 0.2f - 3, 0});
        object.SetActive(false);
        auto& e = object.AddComponent<GPUParticles::GPUParticleEmitterBatch>();
        e.velocity = 0.5f;
        e.emissionRate = 10;
        e.minLifetime = 1;
        e.maxLifetime = 2;
        e.sortingGroup = i % 2;
        object.SetActive(true);
    }
}

/// The dispatches and draws of one steady frame.
int64_t FrameCalls(test::Stage& stage) {
    stage.Step(3);  // past the frames that resize and rebuild
    const auto before = Graphics::Counters;
    stage.Draw();
    return Graphics::Counters.Dispatches - before.Dispatches + Graphics::Counters.Draws - before.Draws;
}

QEL_BENCHMARK(GpuParticleCallsPerFrame) {
    test::Stage stage;
    Prepare(stage);
    Field(1, 10);
    const int64_t few = FrameCalls(stage);
    Field(11, 1000);
    const int64_t many = FrameCalls(stage);
    fmt::print("  dispatches and draws a frame: {} with 10 emitters, {} with 1,000\n", few, many);
    ReportAmount("calls a frame with 1,000 emitters over those with 10", double(many) / double(few), 1);
}

}  // namespace
}  // namespace qel::bench
