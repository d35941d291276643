#include "engine/tween/tween_shortcuts.h"
#include "engine/tween/tweens.h"
#include "engine/world/scene_object.h"
#include "engine/world/transform.h"
#include "support/benchmark.h"
#include "support/test_client.h"

#include <algorithm>

namespace qel::bench {
namespace {

/// `count` pieces, each with a tween that runs for ever.
void StartTweens(int count) {
    Tweens::SetCapacity(count, 0);
    for (int i = 0; i < count; ++i) {
        Transform& piece = SceneObject::Create("piece").GetTransform();
        auto tween = TweenShortcuts::LocalMove(piece, Vector3(static_cast<float>(i % 100), 1, 2), 1.5f);
        tween->loops = -1;
        tween->loopType = LoopType::Yoyo;
        tween->ease = Ease::EaseInOut;
    }
}

/// The best of seven runs of `frames` updates.
double Frames(int frames) {
    double best = 1e9;
    for (int round = 0; round < 7; ++round)
        best = std::min(best, Seconds([&] {
                            for (int frame = 0; frame < frames; ++frame)
                                Tweens::Update(UpdateType::Normal, 0.016f, 0.016f);
                        }));
    return best;
}

}  // namespace

QEL_BENCHMARK(RunningTweens) {
    test::TestClient client;
    StartTweens(1000);
    const double thousand = Frames(100);
    StartTweens(9000);
    Tweens::Update(UpdateType::Normal, 0.016f, 0.016f);
    ReportAmount("C++ allocations in a frame of 10,000 tweens",
                 static_cast<double>(Allocations([] { Tweens::Update(UpdateType::Normal, 0.016f, 0.016f); })),
                 0);
    const double tenThousand = Frames(100);
    // Linear: ten times the tweens cost no more than ten times the time, within a margin.
    ReportRatio("100 frames of 10,000 tweens, a tenth", tenThousand / 10, "100 frames of 1,000 tweens",
                thousand, 1.3);
}

}  // namespace qel::bench
