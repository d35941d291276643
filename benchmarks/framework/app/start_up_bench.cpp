#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "support/benchmark.h"
#include "support/test_client.h"

#include <fmt/core.h>

#include <chrono>
#include <cstdio>

namespace qel::bench {
namespace {

/// Says when its first frame has been drawn.
constexpr const char* Main = R"(function main()
    print("main runs")
    QelCo.WaitForEndOfFrame(function() print("drawn") io.stdout:flush() end)
end)";

struct Run {
    double Seconds = -1;                                ///< To the line "drawn".
    std::vector<std::pair<double, std::string>> Steps;  ///< The start-up's lines, in seconds from the start.
};

/// The start-up's own name for a line of its output, or nothing.
std::string StepOf(std::string_view line) {
    if (const size_t desc = line.find("\"stageDesc\":\""); desc != std::string_view::npos) {
        const std::string_view rest = line.substr(desc + 13);
        return std::string(rest.substr(0, rest.find('"')));
    }
    if (line.empty() || line.starts_with('{') || line.starts_with('=') || line.starts_with("The desktop"))
        return {};
    return std::string(line.substr(0, std::min<size_t>(line.size(), 60)));
}

/// Runs the command to its end, and notes when each line came.
Run RunUntilDrawn(const std::string& command) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    FILE* output = popen(command.c_str(), "r");
    if (!output) throw Failure("cannot run {}", command);
    Run run;
    char buffer[16384];
    while (fgets(buffer, sizeof buffer, output)) {
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        std::string_view line(buffer);
        if (line.ends_with('\n')) line.remove_suffix(1);
        if (run.Seconds >= 0) continue;
        if (line == "drawn") {
            run.Seconds = now;
        } else if (std::string step = StepOf(line); !step.empty()) {
            run.Steps.emplace_back(now, std::move(step));
        }
    }
    pclose(output);
    if (run.Seconds < 0) throw Failure("{} never said that it had drawn", command);
    return run;
}

QEL_BENCHMARK(StartUp) {
    const test::TempDirectory directory;
    const std::string package = test::Pack(directory, {{"src/main.lua", Main}});
    // Each run is a first start, with a data directory of its own.
    // Line-buffered, so that each line comes when it is written.
    const std::string player = fmt::format("stdbuf -oL '{}' '{}' --headless --frames 2 --data '{}' 2>&1",
                                           test::BuildPath("qel-player"), package, directory / "data");
    const std::string bare = "'" + test::BuildPath("qel-bare-triangle") + "'";
    Run ours, reference;
    for (int round = 0; round < 7; ++round) {
        if (Run run = RunUntilDrawn(player); ours.Seconds < 0 || run.Seconds < ours.Seconds) ours = run;
        Files::DeleteTree(directory / "data");
        if (Run run = RunUntilDrawn(bare); reference.Seconds < 0 || run.Seconds < reference.Seconds) {
            reference = run;
        }
    }
    ReportRatio("process start to the loading window's first frame, with Lua", ours.Seconds,
                "a program that makes a GL context and draws one triangle", reference.Seconds, 2.5);
    fmt::print("  the steps of the fastest start, in milliseconds from the process's start:\n");
    for (const auto& [seconds, step] : ours.Steps) fmt::print("    {:7.1f}  {}\n", seconds * 1000, step);
    fmt::print("    {:7.1f}  the loading window's first frame is drawn\n", ours.Seconds * 1000);
}

}  // namespace
}  // namespace qel::bench
