/*
 * Compares a verified download by the client, played at 30 frames a second, with curl, sync and
 * md5sum fetching the same file. A local scripted server sends one 1 MiB piece 256 times, and the
 * expected digest is computed from the same pieces before any timing. Both sides write to the same
 * path, so the file is deleted between runs, outside the timed work. Last comes the growth of this
 * process's memory.
 */
#include "engine/base/files.h"
#include "engine/base/md5.h"
#include "support/benchmark.h"
#include "support/process.h"
#include "support/scripted_server.h"
#include "support/test_client.h"

#include <gtest/gtest.h>

#include <fstream>

namespace qel::bench {
namespace {

constexpr int Mebibytes = 256;
constexpr int Rounds = 5;

/// "VmRSS:" is the memory in use, "VmHWM:" the most that ever was.
double MemoryInMebibytes(std::string_view figure) {
    // The figure follows its label in kibibytes. Without the label the stream has failed by then,
    // and the result is 0.
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word && word != figure;) continue;
    double kibibytes = 0;
    status >> kibibytes;
    return kibibytes / 1024;
}

void PlayAtThirtyFramesUntil(test::TestClient& client, const std::string& condition) {
    auto next = std::chrono::steady_clock::now();
    while (client.Eval(condition) != "true") {
        // The deadline advances by a fixed step, so a slow frame shortens the next sleep instead
        // of shifting the schedule.
        std::this_thread::sleep_until(next += std::chrono::microseconds(1'000'000 / 30));
        client.Step();
    }
}

}  // namespace

QEL_BENCHMARK(VerifiedDownload) {
    const std::string piece(1 << 20, 'q');
    Md5 digest;
    for (int i = 0; i < Mebibytes; ++i) digest.Add(piece);
    const std::string md5 = Md5::ToHex(digest.Finish());

    test::ScriptedServer server;
    const std::string url = server.On("/big", [&](test::ScriptedServer::Peer& peer) {
        peer.Announce(Mebibytes * piece.size());
        for (int i = 0; i < Mebibytes; ++i) peer.Send(piece);
    });
    test::TestClient client;
    client.Run("ResCache.SetUseThreadDownload(true)");

    const auto ours = [&] {
        // Clearing the result first makes the wait below last until this round's callback.
        client.Run(fmt::format(
            "result = nil ResManager.DownloadFile('{}', '{}', '', 'f', function(s) result = s end)", url,
            md5));
        PlayAtThirtyFramesUntil(client, "result ~= nil");
        EXPECT_EQ(client.Eval("result == DownloadStatus.Success"), "true");
    };
    const std::string file = client.DataPath("f");
    const auto reference = [&] {
        // The && chain gives 0 only if all three commands succeed.
        const char* script = R"(curl -s --noproxy '*' -o "$1" "$2" && sync "$1" && md5sum "$1")";
        EXPECT_EQ(test::Process({"sh", "-c", script, "sh", file, url}).Wait(), 0);
    };

    // Not Race, because neither should pay for deleting the other's file.
    const double memoryBefore = MemoryInMebibytes("VmRSS:");
    double best = 1e9, bestReference = 1e9;
    for (int round = 0; round < Rounds; ++round) {
        best = std::min(best, Seconds(ours));
        Files::Delete(file);
        bestReference = std::min(bestReference, Seconds(reference));
        Files::Delete(file);
    }
    ReportRatio("256 MiB, verified, at 30 frames a second", best, "curl, sync and md5sum", bestReference,
                0.8);
    // The peak covers the process's whole life. A limit of 64 MiB can't be met by holding the 256
    // MiB file in memory.
    ReportAmount("growth of memory at its peak, MiB", MemoryInMebibytes("VmHWM:") - memoryBefore, 64);
}

}  // namespace qel::bench
