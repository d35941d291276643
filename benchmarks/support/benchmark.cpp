/*
 * Holds the benchmarks' registry, timers, heap counters and reports, and the main function that
 * runs them. Register fills a map by name, and main runs the matching entries in that order, each
 * through InChildProcess. The replaced operators new and delete keep the counters that Allocations
 * and MeasureHeap read before and after the work. The reports print whether a limit was met, but a
 * missed one doesn't change the exit code.
 */
#include "support/benchmark.h"

#include "engine/base/text.h"
#include "support/process.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <chrono>
#include <malloc.h>
#include <map>

namespace {
// Counted per thread, so a measurement sees just the work of the thread that runs it. A block
// freed on another thread is taken off that thread's count.
thread_local uint64_t allocations = 0;
thread_local int64_t heldBytes = 0, peakBytes = 0;

void Release(void* memory) {
    if (!memory) return;
    // The usable size may exceed the size asked for, so both new and delete use it and the sum
    // balances.
    heldBytes -= int64_t(malloc_usable_size(memory));
    std::free(memory);
}
}  // namespace

[[gnu::noinline]] void* operator new(size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size)) {
        heldBytes += int64_t(malloc_usable_size(memory));
        peakBytes = std::max(peakBytes, heldBytes);
        return memory;
    }
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    Release(memory);
}

[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept {
    Release(memory);
}

namespace qel::bench {
namespace {

// A local static is built at the first call, so registering works whatever the order in which
// files initialize their globals.
auto& Benchmarks() {
    static std::map<std::string, void (*)()> benchmarks;
    return benchmarks;
}

std::string Duration(double seconds) {
    if (seconds < 1e-6) return fmt::format("{:.1f} ns", seconds * 1e9);
    if (seconds < 1e-3) return fmt::format("{:.1f} us", seconds * 1e6);
    return fmt::format("{:.1f} ms", seconds * 1e3);
}

std::string Verdict(double figure, double atMost) {
    return fmt::format("(at most {}: {})", atMost, figure <= atMost ? "met" : "MISSED");
}

}  // namespace

// False for a name already taken, whose first body stays.
bool Register(const char* name, void (*body)()) {
    return Benchmarks().emplace(name, body).second;
}

double Seconds(const Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The sides alternate, so a slow spell of the machine tends to hit both, and the best round of
// each counts.
std::pair<double, double> Race(const Work& ours, const Work& reference, int rounds) {
    std::pair best(1e9, 1e9);
    for (; rounds > 0; --rounds) {
        best.first = std::min(best.first, Seconds(ours));
        best.second = std::min(best.second, Seconds(reference));
    }
    return best;
}

uint64_t Allocations(const Work& work) {
    const uint64_t before = allocations;
    work();
    return allocations - before;
}

HeapGrowth MeasureHeap(const Work& work) {
    const int64_t before = heldBytes;
    // Restarts the peak at the present level. If the work allocates 50 bytes and frees 30 of them,
    // the result is 50 and 20.
    peakBytes = heldBytes;
    work();
    return {peakBytes - before, heldBytes - before};
}

void ReportRatio(std::string_view what, double seconds, std::string_view reference, double referenceSeconds,
                 double atMost) {
    const double ratio = seconds / referenceSeconds;
    fmt::print("  {}: {}; {}: {}; ratio {:.2f} {}\n", what, Duration(seconds), reference,
               Duration(referenceSeconds), ratio, Verdict(ratio, atMost));
}

void ReportAmount(std::string_view what, double amount, double atMost) {
    fmt::print("  {}: {:g} {}\n", what, amount, Verdict(amount, atMost));
}

}  // namespace qel::bench

int main(int argc, char** argv) {
    using namespace qel;
    bool any = false;
    for (const auto& [name, body] : bench::Benchmarks()) {
        // The first argument selects by part of a name in any case: "lod" runs both LodPlacement
        // and UniversalLodPlacement.
        if (argc > 1 && !Text::Contains(Text::ToLower(name), Text::ToLower(argv[1]))) continue;
        any = true;
        fmt::print("{}\n", name);
        const bool ended = test::InChildProcess([body = body] {
            // The client's log would drown the figures. An error in it still fails the benchmark.
            if (std::freopen("/dev/null", "w", stderr)) body();
        });
        if (!ended) return 1;
    }
    if (!any) fmt::print(stderr, "No benchmark has that name.\n");
    return any && !testing::Test::HasFailure() ? 0 : 1;
}
