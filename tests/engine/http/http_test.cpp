/*
 * Tests the HTTP client against servers on the same machine: a scripted one for plain HTTP and
 * openssl child processes for HTTPS. Requests go out through Http::Send, and their outcomes come
 * back while the test thread runs posted work, so the helpers pump MainThread::RunPosted until the
 * awaited thing has happened. The failure handler is global to Http and writes into the fixture,
 * so Http has to be shut down before the fixture's members go. Several tests wait for real
 * time-outs, and their durations are chosen relative to one another.
 */
#include "engine/http/http.h"

#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/base/main_thread.h"
#include "engine/base/text.h"
#include "support/mutation.h"
#include "support/process.h"
#include "support/scripted_server.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using Peer = ScriptedServer::Peer;

class HttpThreads : public testing::Test {
protected:
    HttpThreads() {
        Http::OnFailure = [this](const std::string& line) { reportLines.push_back(line); };
    }

    // Shutdown comes first, while server and reportLines still exist: the handler captures this,
    // and members are destroyed only after this body.
    ~HttpThreads() override {
        Http::Shutdown();
        Http::OnFailure = nullptr;
    }

    // Runs posted work before each look at the condition, the first included. After a minute it
    // throws, so a lost callback fails one test instead of hanging the run.
    static void DeliverUntil(const std::function<bool()>& condition) {
        const auto limit = std::chrono::steady_clock::now() + 1min;
        for (MainThread::RunPosted(); !condition(); MainThread::RunPosted()) {
            if (std::chrono::steady_clock::now() > limit) throw Failure("waited in vain");
            std::this_thread::sleep_for(200us);
        }
    }

    static HttpOutcome Fetch(HttpOptions options) {
        std::optional<HttpOutcome> result;
        Http::Send(std::move(options), [&](HttpOutcome outcome) { result = std::move(outcome); });
        DeliverUntil([&] { return result.has_value(); });
        return *result;
    }

    static HttpOutcome Get(const std::string& url) { return Fetch({Url::Parse(url)}); }

    ScriptedServer server;
    std::vector<std::string> reportLines;
};

TEST_F(HttpThreads, ReusesItsConnectionAndEscapesTheUrl) {
    // The space becomes %20, é becomes its two UTF-8 bytes, and the %20 already in the address
    // stays as it is instead of turning into %2520.
    server.Serve("/a%20b/%c3%a9%20", "found");
    const HttpAnswer found = Get(server.Url("/a b/é%20?x=1#top")).Answer.value();
    const HttpAnswer missing = Get(server.Url("/missing")).Answer.value();

    EXPECT_EQ(found.Body, "found") << server.Targets().at(0);
    EXPECT_EQ(missing.StatusCode, 404);
    EXPECT_EQ(missing.Message, "Not Found");
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_THAT(reportLines, ElementsAre());

    using namespace std::string_literals;
    // The s suffix keeps the zero byte in the last text; a plain literal would end before it.
    for (const auto& bad : {""s, "/a"s, "localhost/a"s, "http://"s, "http://a/\r\nX: 1"s, "http://a/\0b"s}) {
        EXPECT_THROW(Url::Parse(bad), Failure) << bad;
    }
}

TEST_F(HttpThreads, SpeaksOnlyHttpAlsoAfterARedirect) {
    const TempDirectory directory;
    // The file really exists, so the refusal is about the protocol and not about a missing file.
    const std::string file = "file://" + directory.Write("save", "private");
    for (const std::string& url : {file, Text::Replace(server.Url("/"), "http:", "ftp:")}) {
        server.On("/away", [url](Peer& peer) { peer.Answer("302 Found", "", "Location: " + url + "\r\n"); });
        EXPECT_THAT(Get(url).Reason, HasSubstr("Protocol"));
        EXPECT_THAT(Get(server.Url("/away")).Reason, HasSubstr("Protocol"));
    }
}

/// An https server on loopback with a self-signed certificate for `address`. Every path gives a status page.
class SecureServer {
public:
    explicit SecureServer(const std::string& address) {
        const std::string key = _directory / "key";
        Process({"openssl", "req", "-x509", "-newkey", "ed25519", "-nodes", "-subj", "/CN=" + address,
                 "-keyout", key, "-out", Certificate()})
            .Wait();
        _server.emplace(std::vector<std::string>{"openssl", "s_server", "-www", "-accept", "127.0.0.1:0",
                                                 "-key", key, "-cert", Certificate()});
        if (!_server->WaitForOutput("ACCEPT 127.0.0.1:")) throw Failure("the https server did not start");
        const std::string output = _server->Output();
        // The port is the number after the last colon of the output: a line that ends in :43211
        // gives 43211.
        Url = fmt::format("https://127.0.0.1:{}/", std::stoi(output.substr(output.rfind(':') + 1)));
    }

    std::string Certificate() const { return _directory / "certificate"; }

    std::string Url;

private:
    // Declared before the process and so destroyed after it: the key files outlast the server that
    // uses them.
    TempDirectory _directory;
    std::optional<Process> _server;
};

TEST_F(HttpThreads, FetchesOverHttpsFromTrustedServersOnly) {
    // stranger has the right name but stays out of the trust file; misnamed is in that file, but
    // its certificate names another address than the one it listens on. So the two refusals have
    // different causes.
    const SecureServer trusted("127.0.0.1"), stranger("127.0.0.1"), misnamed("127.0.0.2");
    const TempDirectory directory;
    const std::string certificates = Files::Read(trusted.Certificate()) + Files::Read(misnamed.Certificate());
    setenv("SSL_CERT_FILE", directory.Write("trusted", certificates).c_str(), true);

    server.On("/secure",
              [&](Peer& peer) { peer.Answer("302 Found", "", "Location: " + trusted.Url + "\r\n"); });
    for (const std::string& url : {trusted.Url, server.Url("/secure")}) {
        const HttpOutcome outcome = Get(url);
        ASSERT_EQ(outcome.State, HttpState::Finished) << outcome.Reason;
        EXPECT_THAT(outcome.Answer->Body, HasSubstr("s_server"));
    }
    EXPECT_THAT(Get(stranger.Url).Reason, HasSubstr("self-signed certificate"));
    EXPECT_THAT(Get(misnamed.Url).Reason, HasSubstr("does not match target host name"));
}

TEST_F(HttpThreads, RefusesACertificateThatNobodyVouchesFor) {
    // The temporary server lives until the end of this full expression, so it still runs while Get
    // waits.
    const HttpOutcome outcome = Get(SecureServer("127.0.0.1").Url);
    EXPECT_EQ(outcome.State, HttpState::Error);
    EXPECT_THAT(outcome.Reason, HasSubstr("self-signed certificate"));
}

TEST_F(HttpThreads, TellsItsFailuresApartAndReportsThem) {
    const CloggedPort clogged;
    const Url unreachable = Url::Parse(fmt::format("http://127.0.0.1:{}/", clogged.Port()));
    const Url silent = Url::Parse(server.On("/silent", [this](Peer&) { server.WaitAt("never"); }));
    server.On("/huge", [](Peer& peer) {
        // Announces one byte too many but sends a single one, so the refusal has to come from the
        // announced length.
        peer.Announce(Http::MaxBodySize + 1);
        peer.Send("x");
    });

    EXPECT_EQ(Fetch({.Address = unreachable, .ConnectTimeout = 50ms}).State, HttpState::ConnectionTimedOut);
    EXPECT_EQ(Fetch({.Address = silent, .Timeout = 500ms}).State, HttpState::TimedOut);
    EXPECT_EQ(Get(server.Url("/huge")).State, HttpState::Error);
    // The reports come in the order of the requests. HttpError3 stands for a time-out as well as
    // an oversized answer; the state tells the two apart.
    EXPECT_THAT(reportLines, ElementsAre(MatchesRegex("HttpError2: .+ progress:0"),
                                         "HttpError3: timed out after 500 ms progress:1",
                                         MatchesRegex("HttpError3: the answer is larger .+ progress:3")));
}

TEST_F(HttpThreads, AStreamTimesOutOnSilenceOnly) {
    // 60 bytes at 25 ms each take about 1.5 s, longer than the 1 s limit of the streams below,
    // while the silence between two bytes stays far under it. The loop ends early once Send
    // returns false.
    const Url trickle = Url::Parse(server.On("/trickle", [](Peer& peer) {
        peer.Announce(60);
        for (int sent = 0; sent < 60 && peer.Send("x"); ++sent) std::this_thread::sleep_for(25ms);
    }));
    const auto stream = [](const Url& url) {
        return Fetch({.Address = url, .Timeout = 1s, .Stream = std::make_shared<FragmentQueue>()}).State;
    };
    EXPECT_EQ(stream(trickle), HttpState::Finished);
    EXPECT_EQ(stream(Url::Parse(server.ServeHeld("/stuck", "half"))), HttpState::TimedOut);
    // Without a stream the limit covers the whole request, so the same trickle fails although
    // bytes keep coming.
    EXPECT_EQ(Fetch({.Address = trickle, .Timeout = 200ms}).State, HttpState::TimedOut);
}

TEST_F(HttpThreads, AStreamWaitsForItsReaderWithoutTimingOut) {
    constexpr int64_t Window = FragmentQueue::Capacity * FragmentQueue::FragmentSize;
    // The body is made of its own growing length, 0123456789101214 and so on, so a lost or swapped
    // fragment shows in the comparison.
    std::string body, got;
    while (body.size() < 3 * Window) body += std::to_string(body.size());
    const auto stream = std::make_shared<FragmentQueue>();
    const auto transfer = Http::Send(
        {.Address = Url::Parse(server.Serve("/big", body)), .Timeout = 1s, .Stream = stream}, [](auto) {});
    // Also stops when the transfer ends, so a failure shows at the next line and not after a
    // minute. This relies on the ended states coming after Processing in the enum.
    DeliverUntil([&] { return transfer->Received() >= Window || transfer->State() > HttpState::Processing; });
    ASSERT_EQ(NameOf(transfer->State()), "Processing") << transfer->Received();

    // Another request's time-out shows that the stream's has passed too.
    Fetch({.Address = Url::Parse(server.ServeHeld("/clock", "tick")), .Timeout = 1200ms});
    EXPECT_LT(transfer->Received(), Window + FragmentQueue::FragmentSize);

    DeliverUntil([&] {
        for (const std::string& fragment : stream->Take()) got += fragment;
        return transfer->State() != HttpState::Processing;
    });
    EXPECT_EQ(transfer->State(), HttpState::Finished);
    EXPECT_EQ(transfer->Announced(), std::ssize(body));
    EXPECT_TRUE(got == body);
}

TEST_F(HttpThreads, RequestsOfOneServerAddressTakeTurnsAndAbortsAreSilent) {
    const Url held = Url::Parse(server.ServeHeld("/held", "body"));
    std::vector<std::shared_ptr<HttpTransfer>> transfers;
    int calls = 0;
    // One request more than a server may have connections, hence the <=: the last one has to wait.
    for (int i = 0; i <= Http::ConnectionsPerServer; ++i) {
        transfers.push_back(Http::Send({held}, [&](auto) { ++calls; }));
    }
    const HttpOptions elsewhere{.Address = Url::Parse(server.Url("/")), .ServerAddress = "another"};
    EXPECT_EQ(Fetch(elsewhere).State, HttpState::Finished);
    EXPECT_EQ(transfers.back()->State(), HttpState::Queued);

    transfers.front()->Abort();
    DeliverUntil([&] { return transfers.back()->Received() > 0; });
    Http::AbortAll();
    server.Open("/held");
    // Needs a free place, so it shows that the aborted requests gave theirs back. It also runs
    // posted work, which would deliver a late callback before calls is checked.
    EXPECT_EQ(Fetch({held}).State, HttpState::Finished);
    EXPECT_EQ(calls, 0);
    for (const auto& transfer : transfers) EXPECT_EQ(transfer->State(), HttpState::Aborted);
}

TEST_F(HttpThreads, SurvivesMutatedAnswers) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const std::string answer = Mutate("HTTP/1.1 200 Quite OK\r\nConnection: close\r\n"
                                          "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
                                          random);
        const HttpOutcome outcome = Get(server.On("/", [answer](Peer& peer) {
            peer.Send(answer);
            // Closing ends the exchange even where the damaged text promises more to come.
            peer.Close();
        }));
        // Whatever the damage, the outcome is Finished with an answer and no reason, or Error with
        // a reason and no answer.
        EXPECT_EQ(outcome.State, outcome.Answer ? HttpState::Finished : HttpState::Error) << answer;
        EXPECT_EQ(outcome.Reason.empty(), outcome.Answer.has_value()) << answer;
    }
}

}  // namespace
}  // namespace qel::test
