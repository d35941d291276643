/*
 * Measures two costs of loading through ResManager. WarmLoad repeats loads of 100 assets while
 * 10,000 loaders or just those 100 exist, which shows what the idle ones add to a load.
 * BackgroundLoad compares the main thread's time for large assets in asynchronous and blocking
 * mode. Both clear the warm loaders before a measurement, so that one setting doesn't inherit the
 * loaders of another.
 */
#include "engine/assets/asset_type.h"
#include "framework/resources/res_manager.h"
#include "support/benchmark.h"
#include "support/heraldry.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace qel::bench {
namespace {

void LoadAndRelease(const std::string& path) {
    ResManager::LoadAsset<TextAsset>(path, [](bool, Object*, AbstractLoader* loader) { loader->Release(); });
}

/// Words in a random order, which shrink about as much as real content does.
std::string Filler(size_t size, std::mt19937& random) {
    // Whole words are added, so the text may pass the size by a few bytes. The caller's generator
    // moves on, which gives each file other words.
    std::string bytes;
    while (bytes.size() < size) bytes += fmt::format("soldier {:x} ", random() % 4096);
    return bytes;
}

}  // namespace

QEL_BENCHMARK(WarmLoad) {
    constexpr int Few = 100, Many = 10'000;
    std::vector<std::string> paths;
    test::GameFiles files{{"config.json", R"({"ab_dirs": ["notes"]})"}};
    for (int i = 0; i < Many; ++i)
        files["assets/" + paths.emplace_back(fmt::format("notes/{:02}/{:05}.txt", i / 100, i))] = "note";
    test::TestClient client({.Files = files});

    // The seconds of one load, with `count` warm loaders of which `used`, spread evenly, take turns.
    const auto measure = [&](int count, int used) {
        test::DisposeWarmLoaders();
        // One untimed load of each path creates the loaders that the timed passes then find.
        for (int i = 0; i < count; ++i) LoadAndRelease(paths[i]);
        const Work pass = [&] {
            // With 10,000 loaders and 100 used the stride is 100, so i = 257 loads path 5700. With
            // equal counts the stride is 1.
            for (int i = 0; i < Many; ++i) LoadAndRelease(paths[i % used * (count / used)]);
        };
        double best = INFINITY;
        for (int i = 0; i < 20; ++i) best = std::min(best, Seconds(pass));
        return best / Many;
    };
    double many = INFINITY, few = INFINITY, cold = INFINITY;
    for (int round = 0; round < 5; ++round) {
        many = std::min(many, measure(Many, Few));
        few = std::min(few, measure(Few, Few));
        cold = std::min(cold, measure(Many, Many));
    }
    ReportRatio("warm loads of 100 assets among 10,000 loaders", many, "among 100", few, 1.5);
    fmt::print("  of all 10,000 in turn, which outgrow the processor's cache: {:.0f} ns; ratio {:.2f}\n",
               cold * 1e9, cold / few);
}

QEL_BENCHMARK(BackgroundLoad) {
    constexpr int Count = 8;
    std::mt19937 random(1);
    std::vector<std::string> paths;
    test::GameFiles files;
    for (int i = 0; i < Count; ++i)
        files["assets/" + paths.emplace_back(fmt::format("chronicle{}.txt", i))] = Filler(8 << 20, random);
    test::TestClient client({.Files = files});

    // The whole frames count, at 60 a second; only the pauses between them do not.
    const auto measure = [&](LoaderMode mode) {
        test::DisposeWarmLoaders();
        client.Step();
        int loaded = 0;
        // A failed load is counted too, so the wait below still ends, and it may come without a
        // loader.
        const auto count = [&](bool success, Object*, AbstractLoader* loader) {
            EXPECT_TRUE(success);
            ++loaded;
            if (loader) loader->Release();
        };
        double seconds = Seconds([&] {
            for (const std::string& path : paths) ResManager::Load(path, ClassOf<TextAsset>(), mode, count);
        });
        // The callback refers to locals of this function, so it must not return before all eight
        // calls have come.
        while (loaded < Count) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            seconds += Seconds([&] { client.Step(); });
        }
        return seconds;
    };
    double background = INFINITY, blocking = INFINITY;
    for (int round = 0; round < 5; ++round) {
        background = std::min(background, measure(LoaderMode::Async));
        blocking = std::min(blocking, measure(LoaderMode::Sync));
    }
    ReportRatio("the main thread's time for 8 assets of 8 MiB in the background", background, "blocking",
                blocking, 0.2);
}

}  // namespace qel::bench
