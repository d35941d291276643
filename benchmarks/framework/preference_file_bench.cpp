#include "engine/base/files.h"
#include "framework/core/preference_file.h"
#include "support/benchmark.h"
#include "support/paths.h"

#include <fmt/core.h>

namespace qel::bench {
namespace {

constexpr int Few = 1'000, Many = 100'000;

PreferenceTable TableOf(int keys) {
    PreferenceTable table;
    for (int i = 0; i < keys; ++i) {
        std::string key = fmt::format("__lazy_web_download__maps/{:06}.bytes", i);
        if (i % 2) {
            table.Set(std::move(key), i);
        } else {
            table.Set(std::move(key), std::make_shared<const std::string>(100, 'r'));
        }
    }
    return table;
}

/// Both sides handle the same number of keys. Linear is a ratio of 1, and quadratic one of 100; the slack is
/// for a table that has outgrown the processor's caches.
void Compare(std::string_view what, const Work& withMany, const Work& withFew) {
    const auto [many, few] = Race(withMany, [&] {
        for (int i = 0; i < Many / Few; ++i) withFew();
    });
    ReportRatio(fmt::format("{}, a key of 100,000", what), many / Many, "a key of 1,000", few / Many, 3);
}

QEL_BENCHMARK(PreferenceFile) {
    const test::TempDirectory directory;
    const PreferenceTable few = TableOf(Few), many = TableOf(Many);
    const auto save = [&](const PreferenceTable& table, const char* name) {
        return [&, name] { Files::Replace(directory / name, PreferenceFile::Encode(table)); };
    };
    const auto load = [&](const char* name) {
        return [&, name] { PreferenceFile::Decode(Files::Read(directory / name)); };
    };
    Compare("saving", save(many, "many"), save(few, "few"));
    Compare("loading", load("many"), load("few"));
}

}  // namespace
}  // namespace qel::bench
