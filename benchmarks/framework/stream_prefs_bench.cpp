#include "framework/core/stream_prefs.h"
#include "support/benchmark.h"
#include "support/test_client.h"

#include <algorithm>

namespace qel::bench {
namespace {

/// Seconds for each key.
struct Costs {
    double Save, Load;
};

double Best(int rounds, const Work& work) {
    double best = Seconds(work);
    while (--rounds > 0) best = std::min(best, Seconds(work));
    return best;
}

Costs Measure(int keys) {
    StreamPrefs::DeleteAll();
    for (int i = 0; i < keys; ++i) {
        const std::string key = fmt::format("__lazy_web_download__maps/{:06}.bytes", i);
        i % 2 ? StreamPrefs::SetInt(key, i) : StreamPrefs::SetString(key, std::string(100, 'r'));
    }
    const int rounds = 1'000'000 / keys / 2;
    return {.Save = Best(std::min(rounds, 30), [] { StreamPrefs::Save(); }) / keys,
            .Load = Best(rounds, [] { StreamPrefs::Load("", true); }) / keys};
}

// Linear is a ratio of 1, and quadratic one of 100. The slack is for a table that has outgrown the caches.
QEL_BENCHMARK(PreferenceFile) {
    test::TestClient client;
    StreamPrefs::Enabled = true;
    StreamPrefs::Load();
    const Costs few = Measure(1'000), many = Measure(100'000);
    ReportRatio("saving, a key of 100,000", many.Save, "a key of 1,000", few.Save, 3);
    ReportRatio("loading, a key of 100,000", many.Load, "a key of 1,000", few.Load, 3);
}

}  // namespace
}  // namespace qel::bench
