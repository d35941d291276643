/*
 * Runs downloads against a scripted HTTP server and checks what reaches the callbacks, the
 * warnings, the server and the disk. A file download writes to a neighbour of its target ending in
 * ".tmp", and the target must hold either its old content or the complete new one, whether the
 * answer is cut, the MD5 differs, the disk fails or the process is killed. Body and ScriptAnswers
 * supply the content and the awkward answers, and SelectMode picks the writing path. The tests on
 * DownloadRig cover roots, shared and overlapping requests, progress polling and restarts, often
 * holding an answer back to keep a download running.
 */
#include "download_fixture.h"

#include "engine/base/text.h"
#include "framework/core/crash_report.h"
#include "framework/core/qel_def.h"
#include "framework/core/qel_log.h"
#include "framework/core/stream_prefs.h"
#include "framework/resources/download/abstract_downloader.h"
#include "framework/resources/download/download_queue.h"
#include "framework/resources/res_module.h"
#include "support/disk_faults.h"
#include "support/process.h"

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Peer = ScriptedServer::Peer;

/// Two and a half fragments, no two alike.
const std::string& Body() {
    // Each number spells the offset at which it starts: "0" at 0, "2" at 2, "10" at 10, then "13",
    // because the closing zero byte counts too. A fragment lost, repeated or out of place
    // therefore changes the content and its MD5.
    static const std::string body = [] {
        std::string bytes;
        while (bytes.size() < FragmentQueue::FragmentSize * 5 / 2)
            bytes += std::to_string(bytes.size()) + '\0';
        return bytes;
    }();
    return body;
}

// Announces the full length but stops 100 bytes short, so whatever ends the connection next leaves
// a recognisably incomplete answer.
void SendMostOfTheBody(Peer& peer) {
    peer.Announce(Body().size());
    peer.Send(Body().substr(0, Body().size() - 100));
}

void ScriptAnswers(ScriptedServer& server) {
    server.Serve("/good", Body());
    server.Serve("/empty", "");
    server.On("/500", [](Peer& peer) { peer.Answer("500 Out Of Order", Body()); });
    server.On("/304", [](Peer& peer) { peer.Answer("304 Not Modified"); });
    // The body "moved" belongs to the redirect and must not end up in the target, which the MD5 of
    // the "/redirect" case confirms.
    server.On("/redirect", [](Peer& peer) { peer.Answer("302 Found", "moved", "Location: /good\r\n"); });
    server.On("/loop", [](Peer& peer) { peer.Answer("302 Found", "", "Location: /loop\r\n"); });
    server.On("/cut", [](Peer& peer) {
        SendMostOfTheBody(peer);
        peer.Close();
    });
    server.On("/reset", [](Peer& peer) {
        SendMostOfTheBody(peer);
        peer.Reset();
    });
    // With no Content-Length, closing the connection is the regular end of the body, so the same
    // Close that spoils "/cut" completes this answer.
    server.On("/unknown-length", [](Peer& peer) {
        peer.Send("HTTP/1.1 200 OK\r\n\r\n" + Body());
        peer.Close();
    });
}

enum class Mode { MainThreadWriting, ThreadedWriting, Memory };

std::string NameOfMode(const testing::TestParamInfo<Mode>& info) {
    // Indexed by the enumerator's value, so the names must stay in the order of Mode. The same
    // holds for `place` in the test below.
    return std::array{"MainThreadWriting", "ThreadedWriting", "Memory"}[static_cast<int>(info.param)];
}

// Memory has no switch of its own: it gets the same setting as MainThreadWriting, and the empty
// FilePath in the request makes the difference.
void SelectMode(TestClient& client, Mode mode) {
    client.Run(fmt::format("ResCache.SetUseThreadDownload({})", mode == Mode::ThreadedWriting));
}

class DownloadTableThreads : public testing::TestWithParam<Mode> {};
INSTANTIATE_TEST_SUITE_P(, DownloadTableThreads,
                         testing::Values(Mode::MainThreadWriting, Mode::ThreadedWriting, Mode::Memory),
                         NameOfMode);

TEST_P(DownloadTableThreads, EachAnswerIsReportedOnceAndLeavesOldOrVerifiedContent) {
    struct Case {
        std::string Path, MD5;
        std::optional<std::string> Content;  ///< None when it fails.
        std::string Warning;
        bool DiskIsFull = false;
    };
    const bool inMemory = GetParam() == Mode::Memory;
    const std::string md5 = Md5Of(Body()), wrong = Md5Of("other");
    // An MD5 in capitals must match as well, so the first case passes it in this form.
    std::string upperCase = md5;
    std::ranges::transform(md5, upperCase.begin(), toupper);
    // The number in the MD5 warning depends on the mode: 1 when the main thread writes, 3 when a
    // thread does, 2 in memory.
    const int place = std::array{1, 3, 2}[static_cast<int>(GetParam())];
    // The order matters at the end. The last case runs with the disk fault lifted, yet in the file
    // modes it still fails with "Disk full", a state left behind by the case before it. In memory
    // both succeed, since nothing is written. A 304 also splits the modes: an empty success in
    // memory, a failure where a file was wanted.
    const Case cases[] = {
        {"/good", upperCase, Body()},
        {"/good", "", Body()},
        {"/empty", "", ""},
        {"/good",
         wrong,
         {},
         fmt::format("Error: md5 verification failed {}. url: URL, {}, {}", place, wrong, md5)},
        {"/404", "", {}, "Http Request code not between 200~400: 404 url: URL\n\nNot Found (url:URL)"},
        {"/500", md5, {}, "Http Request code not between 200~400: 500 url: URL\n\nOut Of Order (url:URL)"},
        {"/cut", "", {}, "Http Request State: Error url: URL"},
        {"/reset", "", {}, "Http Request State: Error url: URL"},
        {"/redirect", md5, Body()},
        {"/loop", "", {}, "redirects"},
        {"/unknown-length", md5, Body()},
        inMemory ? Case{"/304", "", ""} : Case{"/304", "", {}, "code 304 does not bring the file"},
        inMemory ? Case{"/good", md5, Body(), "", true}
                 : Case{"/good", md5, {}, "Error: io failed. url: URL", true},
        inMemory ? Case{"/good", md5, Body()} : Case{"/good", md5, {}, "Disk full"},
    };

    DownloadRig rig;
    ScriptAnswers(rig.server);
    SelectMode(rig.client, GetParam());
    QelLog::SetIsLogFile(false);
    // Progress arrives here as status 0, for which `note` has no word, so it is filtered out. The
    // record is named after the request's Path, "it", and comes from this global callback, not
    // from the one added in the loop.
    rig.client.Run("ResManager.SetDownloadAssetCallback(function(status, _, path) if status > 0 then "
                   "note(path)(status) end end)");
    const std::string target = rig.client.DataPath("target");
    std::vector<DownloadStatus> reports;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path + " " + c.MD5);
        Files::Replace(target, "old");
        // A stale temporary file from an earlier run must neither leak into the new content nor
        // remain afterwards.
        if (!inMemory) Files::Replace(target + ".tmp", "left over");
        // Lives for one round of the loop, so the fault is lifted before the next case prepares
        // its files.
        std::optional<DiskFault> fault;
        if (c.DiskIsFull) fault.emplace(DiskFault::Kind::Full, 3);

        std::optional<std::string> bytes;
        DownloadQueue::Add({.Url = rig.server.Url(c.Path),
                            .MD5 = c.MD5,
                            .Path = "it",
                            .FilePath = inMemory ? "" : target,
                            .Root = DownloadRoot::PersistentData});
        DownloadQueue::AddCallback([&](DownloadStatus status, const std::optional<std::string>& result) {
            reports.push_back(status);
            bytes = result;
        });
        DownloadQueue::Start();
        EXPECT_EQ(rig.Await(), c.Content ? "it:Success" : "it:Failed");
        // Three more frames give a second, unwanted report the chance to arrive before the reports
        // are compared.
        rig.client.Step(3);

        EXPECT_THAT(std::exchange(reports, {}),
                    ElementsAre(c.Content ? DownloadStatus::Success : DownloadStatus::Failed));
        // The bytes are handed over in memory mode alone; a download to a file reports success
        // without them.
        EXPECT_TRUE(bytes == (inMemory ? c.Content : std::nullopt));
        EXPECT_TRUE(Files::Read(target) == (inMemory ? "old" : c.Content.value_or("old")));
        // With a full disk, and in the case that follows it, the temporary file may remain.
        EXPECT_TRUE(!Files::IsFile(target + ".tmp") || c.DiskIsFull || c.Warning == "Disk full");
        EXPECT_EQ(ResDownloader::GetDownloadingNum(), 0);
        const std::string warnings = rig.TakeWarnings();
        EXPECT_THAT(warnings, HasSubstr(Text::Replace(c.Warning, "URL", rig.server.Url(c.Path))));
        // An empty Warning is found in any text, so the line above proves nothing for the quiet
        // cases; this one does.
        EXPECT_EQ(warnings.empty(), c.Warning.empty()) << warnings;
    }
}

// Strikes the first disk step, then the second, and so on, until a run gets through without
// meeting the fault. Each run has a fresh directory and a child process of its own, because the
// Kill kind takes the process down; the parent then judges the target from outside.
TEST(DownloadFaults, TheTargetIsOldOrNewWhereverTheDiskFailsOrThePlayerIsKilled) {
    for (const Mode mode : {Mode::MainThreadWriting, Mode::ThreadedWriting}) {
        for (const auto kind : {DiskFault::Kind::FailOnce, DiskFault::Kind::Kill}) {
            int step = 1;
            for (bool struck = true; struck; ++step) {
                SCOPED_TRACE(fmt::format("mode {}, kind {}, step {}", int(mode), int(kind), step));
                const TempDirectory data;
                const std::string target = data.Write("target", "old");
                const bool survived = InChildProcess([&] {
                    setenv("TMPDIR", data.Path().c_str(), true);  // A killed client cannot tidy up.
                    DownloadRig rig(data.Path());
                    rig.server.Serve("/good", Body());
                    SelectMode(rig.client, mode);
                    // The fault is armed after the crash report is set up and the log file is off,
                    // so that their disk work does not shift the steps being counted.
                    rig.client.StepUntil([] { return QelUtils::CrashReportInited.load(); });
                    QelLog::SetIsLogFile(false);

                    std::optional<DiskFault> fault(std::in_place, kind, step);
                    rig.client.Run(fmt::format("get('good', 'target', '{}')", Md5Of(Body())));
                    const std::string report = rig.Await();
                    // Has to be read before the reset, and the reset has to come before the checks
                    // and the marker file, which use the disk themselves.
                    const bool wasStruck = fault->Struck();
                    fault.reset();
                    // The report and the disk must agree: success exactly when the target holds
                    // the whole new body.
                    EXPECT_EQ(report, Files::Read(target) == Body() ? "good:Success" : "good:Failed");
                    EXPECT_FALSE(Files::IsFile(target + ".tmp"));
                    if (!wasStruck) data.Write("untroubled", "");
                });
                // The marker is written by a child that finished without being struck. If it is
                // absent, or the child died, the next step is tried.
                struck = !survived || !Files::IsFile(data / "untroubled");
                const std::string content = Files::Read(target);
                // A struck run may leave either content, since the fault can hit before or after
                // the target is replaced. An untroubled run must leave the new one.
                ASSERT_TRUE(content == Body() || (struck && content == "old"));
                ASSERT_LT(step, 20);
            }
            // The loop still adds one after the untroubled run. If steps 1 to 5 strike and 6 does
            // not, `step` ends at 7, so at least five disk steps must have been hit.
            EXPECT_GT(step, 6);
        }
    }
}

class DownloaderThreads : public testing::Test, protected DownloadRig {};

TEST_F(DownloaderThreads, EachCallHasItsRootAndOnlyOneMayLeaveIt) {
    server.Serve("/a", "A");
    const TempDirectory elsewhere;
    // From "Bundles/Android", "../../save" leads to "save" in the data directory itself. That is
    // still inside the data directory but outside the root of DownloadRes, so it fails.
    // DownloadFile2Root takes an absolute path anywhere.
    client.Run(fmt::format(R"(
        ResManager.DownloadRes(base .. "/a", nil, nil, "maps/a.bytes", note("res"))
        ResManager.DownloadFile2Root(base .. "/a", "", "", "{}", note("root"))
        ResManager.DownloadRes(base .. "/a", "", "", "../../save", note("escape"))
        for _, name in ipairs({{ "../save", "new/../../save", "../data", "a\0b", "" }}) do get("a", name) end
    )",
                           elsewhere / "new/a"));

    EXPECT_EQ(Await(8),
              "res:Success root:Success escape:Failed a:Failed a:Failed a:Failed a:Failed a:Failed");
    EXPECT_EQ(Read("Bundles/Android/maps/a.bytes"), "A");
    EXPECT_EQ(Files::Read(elsewhere / "new/a"), "A");
    EXPECT_THAT(TakeWarnings(), HasSubstr("/save' is outside"));
    // The six refused paths are turned down before anything is asked of the server.
    EXPECT_EQ(server.Requests().size(), 2);
    // A stray "save" or "new" beside the data directory would show up here.
    EXPECT_THAT(Files::List(client.Directory().Path()), testing::UnorderedElementsAre("game", "out", "data"));
}

TEST_F(DownloaderThreads, TextIsAlwaysValidAndBadUrlsFailInTheOrdinaryWay) {
    server.Serve("/text", "a\xFFz");
    client.Run("ResManager.DownloadString(base .. '/text', ResManager.DownloadStringDelegate(note('text')))");
    EXPECT_EQ(Await(), "text:Success");
    EXPECT_EQ(client.Eval("received"), "a\uFFFDz");

    client.Run("ResCache.SetDownloadQueueEnabled(true, 1) ResManager.DownloadBytes(nil, note('none'))"
               "ResManager.DownloadString('no url', note('bad'))");
    // Even a URL that cannot work is reported in a later frame, so a caller is not called back
    // from within its own call.
    EXPECT_EQ(TakeNotes(), "");
    EXPECT_EQ(Await(2), "none:Failed bad:Failed");
    EXPECT_EQ(client.Eval("received == ''"), "true");
    EXPECT_THAT(TakeWarnings(), testing::StartsWith("\n\nurl is null.\n\n'no url' is not an absolute URL"));
}

TEST_F(DownloaderThreads, EqualRequestsShareOneDownloadAndOverlappingOnesTakeTurns) {
    server.ServeHeld("/a", "AAAA");
    server.Serve("/b", "BBBB");
    client.Run("get('a', 'one') get('a', './one') get('a', 'two') get('a', 'two', ('0'):rep(32))"
               "get('b', 'two') get('b', 'one.tmp')");
    // One download runs although several targets differ: requests with the same URL or the same
    // file wait for each other, and "one.tmp" is the temporary file of "one".
    EXPECT_EQ(ResDownloader::GetDownloadingNum(), 1);
    server.Open("/a");

    EXPECT_EQ(Await(6), "a:Success a:Success a:Success a:Failed b:Success b:Success");
    // Six callbacks, five requests: "./one" is the same file as "one" and joins it, while the
    // request with an MD5 does not join the one without.
    EXPECT_THAT(server.Targets(), ElementsAre("/a", "/a", "/a", "/b", "/b"));
    EXPECT_EQ(Read("one") + Read("two") + Read("one.tmp"), "AAAABBBBBBBB");
}

TEST_F(DownloaderThreads, ARetryIsANewDownloadButARequestAfterSuccessJoinsOnce) {
    // The first request alone is turned away, so the retry can succeed only by asking the server
    // again.
    server.On("/flaky",
              [this](Peer& peer) { peer.Answer(server.Requests().size() == 1 ? "503 Busy" : "200 OK"); });
    client.Run(R"(
        local rounds = 0
        local function again(status)
            note("try")(status)
            rounds = rounds + 1
            if rounds < 4 then ResManager.DownloadBytes(base .. "/flaky", again) end
        end
        ResManager.DownloadBytes(base .. "/flaky", again)
    )");
    EXPECT_EQ(Await(4), "try:Failed try:Success try:Success try:Success");
    // Four rounds take three requests, so one of the two calls made from a success callback was
    // answered by the finished download and the other started afresh.
    EXPECT_EQ(server.Requests().size(), 3);
}

TEST_F(DownloaderThreads, ProgressIsPolledAndItsCallbacksMayStartDownloads) {
    server.ServeHeld("/known", "12345678");
    server.ServeHeld("/sized", "12345678");
    server.On("/unknown", [this](Peer& peer) {
        peer.Send("HTTP/1.1 200 OK\r\n\r\n1234");
        // Keeps the connection open, because closing it would complete a body of unknown length.
        server.WaitAt("never");
    });
    client.Run(R"(
        seen, polls = {}, 0
        for name, size in pairs({ known = 0, sized = 16, unknown = 0 }) do
            ResManager.DownloadBytes(base .. "/" .. name, nil, function(status, progress, downloaded)
                if downloaded == 4 then seen[name] = status .. "/" .. progress end
                polls = polls + 1
                ResManager.DownloadBytes(base .. "/more" .. polls, nil)
            end, nil, size)
        end
    )");
    client.StepUntil("seen.known and seen.sized and seen.unknown");
    // Four bytes have arrived in each. "known" divides by the announced 8 and gives 0.5, "sized"
    // by the 16 passed in and gives 0.25, and "unknown" has nothing to divide by and stays at 0.
    EXPECT_EQ(client.Eval("seen.known, seen.sized, seen.unknown"), "0/0.5, 0/0.25, 0/0");

    client.Run("polls = 0");
    client.Step(static_cast<int>(1.25 / TestClient::FrameTime));
    // Two polls for each of the three held downloads. The "/more" downloads begun by the callbacks
    // have no progress callback and add nothing.
    EXPECT_EQ(client.Eval("polls"), "6");
}

TEST_F(DownloaderThreads, ProgressIsPolledAtTheIntervalThatIsSet) {
    server.ServeHeld("/held", "12345678");
    ResModule::SetCheckDownloadProgressTime(0.2f);
    ResModule::SetCheckDownloadProgressTime(0);
    EXPECT_EQ(AbstractDownloader::CheckProgressTime(), 0.2f) << "zero is ignored";
    client.Run(R"(
        polls = {}
        ResManager.DownloadBytes(base .. "/held", nil, function()
            polls[#polls + 1] = QelUtils.GetFrameCount()
        end)
    )");
    client.StepUntil("#polls >= 4");
    // A poll is due once 0.2 s of game time have passed: after ten frames, or eleven as the sums round.
    for (const char* gap : {"polls[3] - polls[2]", "polls[4] - polls[3]"}) {
        EXPECT_THAT(std::stoi(client.Eval(gap)), testing::AllOf(testing::Ge(10), testing::Le(11))) << gap;
    }
    server.Open("/held");
}

TEST_F(DownloaderThreads, OnlyASuccessDeletesTheLazyRecordAndBeforeItsCallbacks) {
    server.Serve("/a", "A");
    StreamPrefs::Enabled = true;
    for (const std::string name : {"a", "missing"}) {
        const std::string key = QelDef::LazyWebDownloadPrefix + name;
        StreamPrefs::SetString(key, "{}");
        std::optional<bool> recorded;
        DownloadQueue::Add({.Url = server.Url("/" + name),
                            .FilePath = QelDef::DataResPathNoFileProtocol() + name,
                            .ABUrl = name});
        // Looks the key up inside the callback, since a check afterwards could not tell whether
        // the record went before or after it. The optional keeps "not called yet" apart from "no
        // record".
        DownloadQueue::AddCallback([&](DownloadStatus, const auto&) { recorded = StreamPrefs::HasKey(key); });
        DownloadQueue::Start();
        client.StepUntil([&] { return recorded.has_value(); });
        EXPECT_EQ(recorded, name == "missing");
    }
}

TEST_F(DownloaderThreads, RestartAndQuitAbortEverythingWithoutAWord) {
    SelectMode(client, Mode::ThreadedWriting);
    server.ServeHeld("/big", Body());
    const std::string target = client.DataPath("big");
    int calls = 0;
    const auto begin = [&](const std::string& path) {
        const auto download = DownloadQueue::Add(
            {.Url = server.Url(path), .FilePath = target, .Root = DownloadRoot::PersistentData});
        DownloadQueue::AddCallback([&](DownloadStatus, const auto&) { ++calls; });
        DownloadQueue::Start();
        return download;
    };
    // Both write to the same target, so "/next" has to wait, and the restart meets one download in
    // progress and one not yet begun.
    const auto running = begin("/big"), waiting = begin("/next");
    AbstractDownloader::SetDownloadAssetCallback(
        [&](DownloadStatus status, auto&&...) { calls += status != DownloadStatus::Progress; });
    // Once the temporary file exists the download is writing, so the restart has something to tidy
    // up.
    client.StepUntil([&] { return Files::IsFile(target + ".tmp"); });

    client.Restart();
    for (const auto& download : {running, waiting})
        EXPECT_TRUE(download->IsCompleted() && !download->IsSuccess());
    EXPECT_FALSE(Files::IsFile(target + ".tmp"));
    server.Open("/big");
    client.Run("get('big')");
    EXPECT_EQ(Await(), "big:Success");

    server.ServeHeld("/bigger", Body() + Body());
    begin("/bigger");
    client.StepUntil([&] { return Files::IsFile(target + ".tmp"); });
    client.Quit();
    EXPECT_FALSE(Files::IsFile(target + ".tmp"));
    // Quitting during "/bigger" leaves the content of the download that succeeded before it.
    EXPECT_TRUE(Files::Read(target) == Body());
    EXPECT_THAT(server.Targets(), ElementsAre("/big", "/big", "/bigger"));
    // The successful "/big" after the restart would have counted too, so the restart also removed
    // the global callback.
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace qel::test
