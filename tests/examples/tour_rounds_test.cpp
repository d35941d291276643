#include "engine/base/files.h"
#include "engine/gfx/gpu_object.h"
#include "engine/host/desktop_activity.h"
#include "framework/resources/loaders/abstract_loader.h"
#include "support/process.h"
#include "support/test_client.h"
#include "tools/pack/packer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <new>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace qel::test {
namespace {

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The bytes that the C++ heap holds, counted here because the graphics driver's own allocations come and go with
// its fences and would hide a leak of ours. The sanitizers put their own operator new in place.
std::atomic<int64_t> liveBytes{0};
#define QEL_COUNTS_HEAP 1
#endif

/// What a client holds, read between two rounds.
struct Levels {
    int64_t HeapBytes = 0;  ///< In use on the C++ heap; 0 where it is not counted.
    double LuaKilobytes = 0;
    int Threads = 0;
    int Descriptors = 0;
    std::string Names;  ///< Of the threads, and what the descriptors lead to, to show what was left.
    int Loaders = 0;
    int GpuObjects = 0;
};

Levels ReadLevels(TestClient& client) {
    Levels levels;
#ifdef QEL_COUNTS_HEAP
    levels.HeapBytes = liveBytes.load();
#endif
    levels.LuaKilobytes = std::stod(client.Run("collectgarbage('collect') return collectgarbage('count')"));
    for (const std::string& task : Files::List("/proc/self/task")) {
        std::ifstream comm("/proc/self/task/" + task + "/comm");
        levels.Names += std::string(std::istreambuf_iterator<char>(comm), {});
        ++levels.Threads;
    }
    for (const std::string& descriptor : Files::List("/proc/self/fd")) {
        std::error_code ignored;
        levels.Names += std::filesystem::read_symlink("/proc/self/fd/" + descriptor, ignored).string() + '\n';
        ++levels.Descriptors;
    }
    levels.Loaders = static_cast<int>(AbstractLoader::All().size());
    levels.GpuObjects = GpuObject::LiveCount();
    return levels;
}

/// The sample's servers, and its package beside the CDN tree that they serve.
struct Sample {
    TempDirectory Directory;
    std::string Package;
    std::optional<Process> Servers;

    Sample() {
        PackGame(SourcePath("examples/siege"), Directory / "out");
        const std::string cdn = Directory / "out/cdn";
        for (const std::string& file : Files::ListTree(SourcePath("examples/siege/web"))) {
            Directory.Write("out/cdn/" + file, Files::Read(SourcePath("examples/siege/web/" + file)));
        }
        // The video page plays this one from the web, as scripts/play-sample serves it.
        Directory.Write("out/cdn/video/dawn.ogv",
                        Files::Read(SourcePath("examples/siege/assets/video/dawn.ogv")));
        Package = Directory / "out/game.pak";
        Servers.emplace(std::vector<std::string>{BuildPath("siege-server"), cdn, "--web-port", "0"});
        if (!Servers->WaitForOutput("ready")) throw std::runtime_error("the servers did not start");
        std::istringstream lines(Servers->Output());
        for (std::string name, address; lines >> name && name != "ready" && lines >> address;) {
            std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::toupper(c); });
            setenv(("SIEGE_" + name).c_str(), address.c_str(), true);
        }
        setenv("SIEGE_TOUR", (Directory / "pictures").c_str(), true);
        Files::CreateDirectories(Directory / "pictures");
    }
};

// Rounds are set by QEL_TOUR_ROUNDS (three by default, which CI runs): each visits every page and restarts.
// From the second round on, the client must hold what it held after the first.
TEST(Sample, RoundsOfTheTourWithRestartsLeaveTheClientLevel) {
    const char* setting = std::getenv("QEL_TOUR_ROUNDS");
    const int rounds = std::max(2, setting ? std::atoi(setting) : 3);
    Sample sample;
    // The desktop's answers, as the player gives them; the pages ask the device for what it has.
    DesktopActivity device({.DeviceId = "tour"});
    TestClient client({.Package = sample.Package, .Device = &device, .ShowWindows = true});

    std::vector<Levels> levels;
    for (int round = 1; round <= rounds; ++round) {
        std::vector<std::string> log;
        const auto over = [&] {
            std::ranges::move(client.TakeLog(), std::back_inserter(log));
            return std::ranges::any_of(log,
                                       [](const std::string& line) { return line.starts_with("The tour "); });
        };
        // A whole tour takes a good while on a loaded machine, or under the sanitizers.
        ASSERT_TRUE(client.StepUntil(over, std::chrono::minutes(10))) << "round " << round;
        ASSERT_NE(std::ranges::find(log, "The tour is over, without errors."), log.end())
            << "round " << round;
        // What the last page let go is freed at the end of the frames that follow, and a worker that a page
        // started may take a moment to end.
        client.Step(10);
        if (levels.size() >= 2) {
            const Levels& settled = levels[1];
            client.StepUntil([&] {
                const Levels now = ReadLevels(client);
                return now.Threads <= settled.Threads && now.Descriptors <= settled.Descriptors;
            });
        }
        levels.push_back(ReadLevels(client));
        const Levels& now = levels.back();
        fmt::print(
            "round {:2}: heap {:7.2f} MiB, Lua {:7.1f} KiB, {} threads, {} descriptors, {} loaders, {} GL "
            "objects\n",
            round, now.HeapBytes / 1048576.0, now.LuaKilobytes, now.Threads, now.Descriptors, now.Loaders,
            now.GpuObjects);
        client.Restart();
    }

    // The first round fills the caches that outlive a restart (shaders, glyphs, the sound bank).
    const Levels& settled = levels[1];
    for (size_t round = 2; round < levels.size(); ++round) {
        const Levels& now = levels[round];
        SCOPED_TRACE(fmt::format("round {}", round + 1));
        EXPECT_EQ(now.Threads, settled.Threads) << now.Names << "\nafter the second round:\n"
                                                << settled.Names;
        EXPECT_EQ(now.Descriptors, settled.Descriptors);
        EXPECT_EQ(now.Loaders, settled.Loaders);
        EXPECT_EQ(now.GpuObjects, settled.GpuObjects);
        // What the driver compiles for the shaders comes and goes by some tens of kilobytes.
        EXPECT_LE(now.HeapBytes, settled.HeapBytes + 160 * 1024);
        EXPECT_LE(now.LuaKilobytes, settled.LuaKilobytes * 1.02 + 256);
    }
}

}  // namespace
}  // namespace qel::test

#ifdef QEL_COUNTS_HEAP
// These are the allocation functions, so they free what they took from malloc themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    qel::test::liveBytes += static_cast<int64_t>(malloc_usable_size(block));
    return block;
}
void* operator new[](size_t size) {
    return operator new(size);
}
void* operator new(size_t size, std::align_val_t alignment) {
    void* block =
        std::aligned_alloc(static_cast<size_t>(alignment), (size + static_cast<size_t>(alignment) - 1) &
                                                               ~(static_cast<size_t>(alignment) - 1));
    if (!block) throw std::bad_alloc();
    qel::test::liveBytes += static_cast<int64_t>(malloc_usable_size(block));
    return block;
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void operator delete(void* block) noexcept {
    if (!block) return;
    qel::test::liveBytes -= static_cast<int64_t>(malloc_usable_size(block));
    std::free(block);
}
void operator delete[](void* block) noexcept {
    operator delete(block);
}
void operator delete(void* block, size_t) noexcept {
    operator delete(block);
}
void operator delete[](void* block, size_t) noexcept {
    operator delete(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    operator delete(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    operator delete(block);
}
void operator delete(void* block, size_t, std::align_val_t) noexcept {
    operator delete(block);
}
void operator delete[](void* block, size_t, std::align_val_t) noexcept {
    operator delete(block);
}
#endif
