#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

/// Declares a benchmark. Each runs in a process of its own, so it may start a TestClient.
#define QEL_BENCHMARK(name)                                                                                  \
    static void Benchmark##name();                                                                           \
    [[maybe_unused]] static const bool registered##name = qel::bench::Register(#name, Benchmark##name);      \
    static void Benchmark##name()

namespace qel::bench {

using Work = std::function<void()>;

bool Register(const char* name, void (*body)());

/// The seconds that one run takes.
double Seconds(const Work& work);

/// The best seconds of each, run in turns, so that both meet the same machine.
std::pair<double, double> Race(const Work& ours, const Work& reference, int rounds = 7);

/// The calls of operator new, on this thread, that `work` makes.
uint64_t Allocations(const Work& work);

/// How far the heap that operator new serves on this thread grew while `work` ran, in bytes: at its highest,
/// and what was still held at its end.
struct HeapGrowth {
    int64_t Peak = 0, Kept = 0;
};
HeapGrowth MeasureHeap(const Work& work);

/// Prints two times, their ratio and whether it meets the target.
void ReportRatio(std::string_view what, double seconds, std::string_view reference, double referenceSeconds,
                 double atMost);

/// Prints an amount and whether it meets the target.
void ReportAmount(std::string_view what, double amount, double atMost);

}  // namespace qel::bench
