/*
 * Checks in which order queued downloads start, and how the limit, the pause, clearing and a
 * restart affect them. Add registers a download whose answer the server holds back, Finish opens
 * answers and waits for their callbacks, and Live shows what is running in between. Since the
 * callbacks append to `ended`, that string is the order of completion, which with a limit of 1 is
 * also the order of starting.
 */
#include "download_fixture.h"

#include "framework/resources/download/download_queue.h"

namespace qel::test {
namespace {

class DownloadQueueTest : public testing::Test, protected DownloadRig {
protected:
    std::shared_ptr<ResDownloader> Add(const std::string& name, bool isGroup = false, bool isSilent = false) {
        const auto download = DownloadQueue::Add(
            {.Url = server.ServeHeld("/" + name, "body"), .IsGroup = isGroup, .IsSilenceDownload = isSilent});
        // The callback is given no download, so it has to follow its Add directly and come before
        // Start.
        DownloadQueue::AddCallback([this, name](DownloadStatus, const auto&) { ended += name; });
        DownloadQueue::Start();
        return download;
    }

    void Finish(const std::string& names) {
        // Counts callbacks, not downloads: a name requested twice must be passed twice, as in
        // "aa".
        const size_t expected = ended.size() + names.size();
        for (const char name : names) server.Open({'/', name});
        client.StepUntil([&] { return ended.size() >= expected; });
    }

    static std::string Live() {
        std::string names;
        // Takes the last letter of the URL, so names must be one letter long.
        for (const auto& download : ResDownloader::GetLoaders()) names += download->Info().Url.back();
        return names;
    }

    std::string ended;
};

TEST_F(DownloadQueueTest, SilentGoesBeforeGroupsBeforeSinglesAndTheNewestFirst) {
    client.Run("ResCache.SetDownloadQueueEnabled(true, 1) ResCache.PauseDownloadQueue(true)");
    const auto first = Add("a");
    Add("b", true);
    Add("c", false, true);
    Add("d", true, true);
    Add("e");
    Add("f");
    // The repeat joins the waiting single and lifts it among the groups, as their newest. Hence d,
    // c (silent), a with its two callbacks, b (group), then f, e.
    EXPECT_EQ(Add("a", true), first);
    client.Run("ResCache.PauseDownloadQueue(false)");

    Finish("aabcdef");
    EXPECT_EQ(ended, "dcaabfe");
    EXPECT_EQ(server.Requests().size(), 6);
    EXPECT_TRUE(first->IsCompleted() && first->IsSuccess());
    EXPECT_EQ(first->Downloaded(), 4);
}

TEST_F(DownloadQueueTest, TheLimitAndThePauseHoldOnlyWhileItIsOn) {
    EXPECT_EQ(client.Eval("ResCache.GetDownloadQueueMaxNum()"), "0");
    client.Run("ResCache.PauseDownloadQueue(true)");
    Add("a");
    client.Run("ResCache.SetDownloadQueueEnabled(true, 3)");
    for (const char* name : {"b", "c", "d", "e", "f", "a"}) Add(name);
    EXPECT_EQ(Live(), "a");

    client.Run("ResCache.PauseDownloadQueue(false)");
    EXPECT_EQ(Live(), "aef");
    Finish("aa");
    EXPECT_EQ(Live(), "def");

    client.Run("ResCache.SetDownloadQueueEnabled(false, 3)");
    Add("g");
    Finish("de");
    client.Run("ResCache.PauseDownloadQueue(false) ResCache.SetDownloadQueueEnabled(true, 9)");
    // Neither the finished d and e nor switching the queue on again has started b or c; g started
    // at once while the queue was off.
    EXPECT_EQ(Live(), "fg");
    Finish("f");
    // The end of f brings in c, the newest one waiting, and b stays behind.
    EXPECT_EQ(Live(), "cg");
    EXPECT_EQ(client.Eval("ResCache.GetDownloadQueueMaxNum()"), "4");
}

TEST_F(DownloadQueueTest, ADroppedEntryCountsAsFailedAndCallsNothing) {
    client.Run("ResCache.SetDownloadQueueEnabled(true, 1)");
    Add("a");
    const auto dropped = Add("b");
    client.Run("ResCache.ClearDownloadQueue()");
    EXPECT_TRUE(dropped->IsCompleted() && !dropped->IsSuccess());
    Finish("a");
    EXPECT_EQ(ended + Live(), "a");
}

TEST_F(DownloadQueueTest, OverlappingRequestsKeepTheirOrderThoughTheNewestGoesFirst) {
    for (const char* name : {"old", "new", "other"}) server.Serve(std::string("/") + name, name);
    client.Run(R"(
        ResCache.SetDownloadQueueEnabled(true, 1)
        ResCache.PauseDownloadQueue(true)
        get("old", "file") get("other") get("new", "file") get("new", "copy")
        ResCache.PauseDownloadQueue(false)
    )");
    // The copy shares its URL with the request before it, which shares its file with "old". That
    // chain runs oldest first, so "other" is the newest request free to start, and "file" ends
    // with the content asked for last.
    EXPECT_EQ(Await(4), "other:Success old:Success new:Success new:Success");
    EXPECT_EQ(Read("file") + Read("copy"), "newnew");
}

TEST_F(DownloadQueueTest, TheSwitchesOutlastARestart) {
    // Without SetDownloadSwitchTest(true) the switch has no effect yet.
    EXPECT_EQ(client.Run("ResCache.SetDownloadEnabled(false) return ResCache.IsDownloadEnabled()"), "true");
    // The last two calls are refused: a maximum of 2 lies below the minimum of 3, and -1 is
    // negative. A refused call changes neither number of its pair.
    client.Run(R"(
        ResCache.SetDownloadSwitchTest(true)
        ResCache.SetThreadPoolMaxNum(5, 6)
        ResCache.SetThreadPoolMinNum(3, 4)
        ResCache.SetThreadPoolMaxNum(2, 6)
        ResCache.SetThreadPoolMinNum(-1, 4)
    )");
    client.Restart();
    EXPECT_EQ(client.Eval("ResCache.IsDownloadEnabled(), ResCache.GetThreadPoolMinNum(nil, nil)"),
              "false, 3, 4");
    EXPECT_EQ(client.Eval("ResCache.GetThreadPoolMaxNum(0, 0)"), "5, 6");
}

}  // namespace
}  // namespace qel::test
