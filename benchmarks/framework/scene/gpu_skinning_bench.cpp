/*
 * Checks that an army of GPU-skinned soldiers is cheap to draw and to update. The first benchmark
 * counts the draws of one pass on a stage. The second uses a client without a camera and times
 * frames with an army, less the time of an empty frame. It compares skinned soldiers with the same
 * number on animators, then the cost of one soldier in a small and in a large army.
 */
#include "engine/gfx/graphics.h"
#include "support/benchmark.h"
#include "support/stage.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace qel::bench {
namespace {

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string.
std::string SourceFile(std::string_view path) {
    std::ifstream file(test::SourcePath(path), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

/// The sample's soldier, baked for the GPU, and a controller that walks the same model on animators.
test::GameFiles Soldiers() {
    const std::string folder = "examples/siege/assets/Soldiers/soldier_001/";
    return {{"assets/Soldiers/soldier_001/soldier_001.gltf", SourceFile(folder + "soldier_001.gltf")},
            {"assets/Soldiers/soldier_001/soldier_001_red.bonetex",
             SourceFile(folder + "soldier_001_red.bonetex")},
            {"assets/Soldiers/walker.asset", R"({"Class": "AnimatorController", "layers": [{"name": "base",
                "states": [{"name": "moving", "wrapMode": "Loop",
                            "motion": "Soldiers/soldier_001/soldier_001.gltf#moving"}]}]})"}};
}

// New soldiers are numbered on from the children that the army already has. Lua evaluates the
// loop's limits once, so the children added on the way don't prolong it. Soldier 2000 stands at x
// = -4, y = -1 and z = 1/3.
constexpr char Armies[] = R"(
    army = SceneObject.New("army")
    function march(count, onGpu)
        for i = army.Transform.ChildCount + 1, army.Transform.ChildCount + count do
            local path = onGpu and "Soldiers/soldier_001/soldier_001_red" or "Soldiers/soldier_001/soldier_001"
            local soldier = ResCache.AddSceneObject(army, path)
            soldier.Transform.LocalPosition = V(i % 100 * 0.08 - 4, math.floor(i / 100) % 60 * 0.1 - 3, i / 6000)
            soldier.Transform.LocalScale = V(0.05, 0.05, 0.05)
            if not onGpu then
                ResCache.SetAnimatorController(soldier:AddComponent(Animator), "Soldiers/walker.asset")
            end
        end
    end
)";

QEL_BENCHMARK(GpuSkinnedArmyDrawsAPass) {
    test::Stage stage(Soldiers());
    stage.Run(Armies);
    stage.Run("march(2000, true)");
    stage.Step(3);
    // A copy of the running totals, so that the differences below cover this one Draw.
    const auto before = Graphics::Counters;
    stage.Draw();
    const int64_t draws = Graphics::Counters.Draws - before.Draws;
    const int64_t instances = Graphics::Counters.Instances - before.Instances;
    fmt::print("  2,000 GPU-skinned soldiers: {} draws, {} instances, passes: {}\n", draws, instances,
               fmt::join(stage.Passes(), ", "));
    ReportAmount("draws of the pass that draws 2,000 GPU-skinned soldiers", double(draws), 10);
}

/// The main thread's time for one frame, without a camera, so that nothing is drawn. The best of many short
/// rounds, as a small army's frame is short enough for any other work of the machine to spoil a round.
double FrameSeconds(test::TestClient& client) {
    client.Step(2);
    double best = 1e9;
    for (int round = 0; round < 12; ++round) best = std::min(best, Seconds([&] { client.Step(4); }) / 4);
    return best;
}

/// What an army adds to a frame.
double ArmySeconds(test::TestClient& client, int count, bool onGpu, double empty) {
    client.Run(fmt::format("march({}, {})", count, onGpu));
    const double seconds = FrameSeconds(client) - empty;
    // A new empty army makes the next march count from 1 again and keeps these soldiers out of
    // later measurements.
    client.Run("Object.DestroyNow(army); army = SceneObject.New('army')");
    client.Step(2);
    // Noise can make the difference zero or negative, which would spoil the ratios, so it is held
    // at a nanosecond or more.
    return std::max(seconds, 1e-9);
}

QEL_BENCHMARK(GpuSkinnedArmyUpdate) {
    test::TestClient client({.Files = Soldiers()});
    // The script places soldiers with V, which is defined here because this client is not a stage.
    client.Run(std::string("V = Vector3.New\n") + Armies);
    const double empty = FrameSeconds(client);
    const double onGpu = ArmySeconds(client, 2000, true, empty);
    const double onAnimators = ArmySeconds(client, 2000, false, empty);
    ReportRatio("a frame's update of 2,000 GPU-skinned soldiers", onGpu, "the same army on animators",
                onAnimators, 0.2);

    // These two are already per soldier, while onGpu is the time of a whole army and is divided
    // where it is printed.
    const double few = ArmySeconds(client, 200, true, empty) / 200;
    const double many = ArmySeconds(client, 20000, true, empty) / 20000;
    fmt::print("  a soldier's update: {:.2f} us among 200, {:.2f} us among 2,000, {:.2f} us among 20,000\n",
               few * 1e6, onGpu / 2000 * 1e6, many * 1e6);
    ReportRatio("a soldier's update among 20,000", many, "among 200", few, 1.5);
}

}  // namespace
}  // namespace qel::bench
