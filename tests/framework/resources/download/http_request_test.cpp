/*
 * Exercises HttpRequest, mostly from Lua: how answers and failures appear in the response, how
 * fields are encoded, which calls raise, and when callbacks run. Send builds a request from a
 * piece of Lua, steps the client until the callback has stored the response, and returns its
 * members as one line of text. The callback tests watch CallbackRequestList, the list a sent
 * request stays in until its callbacks have run; Reset empties it, and after a restart no callback
 * may arrive.
 */
#include "download_fixture.h"

#include "framework/core/crash_report.h"
#include "framework/core/qel_def.h"
#include "framework/resources/download/http_request.h"

namespace qel::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using Peer = ScriptedServer::Peer;

class HttpRequestTest : public testing::Test, protected DownloadRig {
protected:
    /// Sends the request that `code` leaves in `r`, and gives the members of its response.
    std::string Send(const std::string& code) {
        // `code` starts with "r = ", so the chunk reads "local r r = ...": a declaration, then an
        // assignment that further calls on `r` can follow.
        client.Run("response = nil local r " + code + R"(
            r:AddCallback(function(it) response = it end)
            r:Send()
        )");
        // The local `r` is gone once the chunk ends, so a collection at this point shows that a
        // sent request stays alive without a reference from the script.
        client.Run("collectgarbage()");
        client.StepUntil("response");
        return client.Run("local r = response return r.StatusCode, r.IsSuccess, r.Message, r.ReqState, "
                          "r.Data, r.DataAsText");
    }
};

TEST_F(HttpRequestTest, TheResponseTellsWhatHappened) {
    const auto answer = [&](const std::string& status, const std::string& body) {
        // The handler stays with the server after this lambda returns, so it keeps copies of both
        // strings.
        server.On("/", [=](Peer& peer) { peer.Answer(status, body); });
        return Send("r = HttpRequest.Request(base, 'GET')");
    };
    // ReqState is 3 whenever a complete answer came, even for 500. IsSuccess is narrower: true for
    // 200, 299 and 304, false for 300 and 500.
    EXPECT_EQ(answer("200 All Right", "a\xFF"), "200, true, All Right, 3, a\xFF, a\uFFFD");
    EXPECT_EQ(answer("299", ""), "299, true, , 3, , ");
    EXPECT_EQ(answer("300 Choose", "x"), "300, false, Choose, 3, x, x");
    EXPECT_EQ(answer("304 Same", ""), "304, true, Same, 3, , ");
    EXPECT_EQ(answer("500 Oops", "why"), "500, false, Oops, 3, why, why");

    // The two time limits end in different states, 6 for connecting and 7 for the request as a
    // whole. Neither leaves a status or data, not even the part of "/slow" that had arrived.
    const CloggedPort clogged;
    EXPECT_EQ(Send(fmt::format("r = HttpRequest.New('http://127.0.0.1:{}', 'GET', 0) r:SetConnectTimeout(1)",
                               clogged.Port())),
              "-1, false, , 6, nil, ");
    server.ServeHeld("/slow", "half");
    EXPECT_EQ(Send("r = HttpRequest.Request(base .. '/slow', 'GET') r:SetTimeout(1)"),
              "-1, false, , 7, nil, ");
}

TEST_F(HttpRequestTest, AFailureLeavesALineInTheCrashReport) {
    client.StepUntil([] { return QelUtils::CrashReportInited.load(); });
    server.On("/", [](Peer& peer) { peer.Reset(); });
    EXPECT_EQ(Send("r = HttpRequest.Request(base, 'GET')"), "-1, false, , 4, nil, ");
    // The report is read after a further exception has been logged, and the line about the failed
    // request must be in it by then.
    QelUtils::SetCrashReportLogException("later");
    const std::string report = QelDef::CrashPath() + Files::List(QelDef::CrashPath()).at(0);
    EXPECT_THAT(Files::Read(report), testing::ContainsRegex("HttpError3: .+ progress:1"));
}

TEST_F(HttpRequestTest, FieldsTravelInTheChosenEncoding) {
    const auto sent = [&](const std::string& arguments, const std::string& more = "") {
        Send("r = HttpRequest.Request(base .. '/?v=1', " + arguments + ") r:AddField('a b', 'é&\"') " + more);
        const ScriptedServer::Request request = server.Requests().back();
        return request.Head + request.Body;
    };
    // A space becomes %20, not a plus sign, and é becomes its two UTF-8 bytes, C3 and A9.
    const auto urlEncoded = AllOf(HasSubstr("POST /?v=1 "), HasSubstr("x-www-form-urlencoded"),
                                  testing::EndsWith("\r\n\r\na%20b=%C3%A9%26%22"));
    for (const char* usage : {"0", "1", "4"}) EXPECT_THAT(sent(std::string("'POST', ") + usage), urlEncoded);
    EXPECT_THAT(sent("'POST', 1", "r:AddBinaryData('bin', '\\0\\255')"), testing::EndsWith("&bin=%00%FF"));
    EXPECT_THAT(sent("'POST', 2"),
                AllOf(HasSubstr("multipart/form-data"), HasSubstr("name=\"a b\"\r\n\r\né&\"\r\n")));
    EXPECT_THAT(sent("'POST', 3"),
                AllOf(HasSubstr("application/json"), testing::EndsWith(R"({"a b":"é&\""})")));
    // A GET carries its fields in the query, joined with "&" because the URL already has "?v=1".
    EXPECT_THAT(sent("'GET'", "r:SetDisableCache(true)"),
                AllOf(HasSubstr("GET /?v=1&a%20b=%C3%A9%26%22 "), HasSubstr("Cache-Control: no-cache")));

    using namespace std::string_literals;
    // With no usage given, binary data turns the form into multipart, whereas usage 1 above
    // escapes it as %00%FF. A file without a name takes that of its field. The `s` suffix keeps
    // the expected text from ending at its zero byte.
    EXPECT_THAT(
        sent("'POST'", "r:AddBinaryData('raw', 'a\\0b') r:AddBinaryData('shot', 'P', 's.png', 'image/png')"),
        AllOf(HasSubstr("filename=\"raw\"\r\nContent-Type: application/octet-stream\r\n\r\na\0b\r\n"s),
              HasSubstr("name=\"shot\"; filename=\"s.png\"\r\nContent-Type: image/png\r\n\r\nP\r\n")));
}

TEST_F(HttpRequestTest, WrongCallsRaise) {
    // Methods are case-sensitive, and a line break in a content type would start a header line of
    // its own.
    const std::pair<std::string, std::string> cases[] = {
        {"HttpRequest.Request(base, 'get')", "got \"get\""},
        {"HttpRequest.Request('/path', 'GET')", "not an absolute URL"},
        {"HttpRequest.Request(base, 'POST', 5)", "FormUsage"},
        {"HttpRequest.Request(base, 'POST'):AddBinaryData('a', '', 'a', 'x\\r\\nY: z')", "line break"},
        {"local r = HttpRequest.Request(base, 'GET') r:Send() r:Send()", "sent before"},
    };
    for (const auto& [code, error] : cases) EXPECT_THAT(client.ErrorOf(code), HasSubstr(error));
}

TEST_F(HttpRequestTest, CallbacksRunInOrderUnlessTheyWereForgotten) {
    client.Run(R"(
        function mark(name) return function() notes[#notes + 1] = name end end
        forgotten, r = HttpRequest.Request(base, "GET"), HttpRequest.Request(base, "GET")
        forgotten:AddCallback(mark("forgotten"))
        forgotten:Send()
        HttpRequest.Reset()
        r:AddCallback(nil)
    )");
    // The forgotten request is still under way but has left the list, and adding a nil callback
    // did no harm.
    EXPECT_EQ(client.Eval("#HttpRequest.CallbackRequestList, r.State"), "0, 0");
    client.Run(R"(
        r:AddCallback(mark("cleared"))
        r:ClearCallbacks()
        local twice = mark("twice")
        r:AddCallback(function() r:AddCallback(mark("late")) end)
        r:AddCallback(twice)
        r:AddCallback(HttpRequest.FinishDelegate(twice))
        r:Send()
    )");
    EXPECT_EQ(client.Eval("#HttpRequest.CallbackRequestList, HttpRequest.CallbackRequestList[1] == r"),
              "1, true");
    // Waits for the forgotten request to finish, so that its callback would already be among the
    // notes if it had run.
    client.StepUntil("forgotten.State == HttpState.Finished");
    // The same function added twice runs twice, and a callback added during the round still runs,
    // after those already waiting.
    EXPECT_EQ(Await(3), "twice twice late");
    EXPECT_EQ(client.Eval("#HttpRequest.CallbackRequestList"), "0");
}

TEST_F(HttpRequestTest, ARestartAbortsRequestsWithoutCallingBack) {
    const auto request = HttpRequest::Request(server.ServeHeld("/held", "body"), "GET");
    request->AddCallback([](auto) { ADD_FAILURE() << "called back"; });
    request->Send();
    client.Restart();
    server.Open("/held");
    // A complete second request gives the aborted one time to call back, which would fail the
    // test.
    Send("r = HttpRequest.Request(base .. '/held', 'GET')");
    EXPECT_EQ(request->State(), HttpState::Aborted);
    // The test's own pointer is the last one, so the restart let go of the request.
    EXPECT_EQ(request.use_count(), 1);
}

}  // namespace
}  // namespace qel::test
