/*
 * Sends platform answers in through Activity::SendMessage and Lua calls out to the recorded native
 * side. Listeners registered on QelSDK.Instance append letters to the Lua global heard, so its
 * text shows who was called, how often and in what order. The client has to step after a message
 * is sent before heard is read.
 */
#include "engine/base/thread_pool.h"
#include "framework/platform/qel_sdk.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(BridgeThreads, GeneralAnswersReachTheListenersInOrder) {
    TestClient client;
    // Answer 1 gives a1, o1, a1: removing once during delivery must not make the listener behind
    // it miss its turn. Answer 2 then gives a2 twice, since a listener added twice is called
    // twice.
    client.Run(R"(
        sdk, heard = QelSDK.Instance, ''
        local function always(json) heard = heard .. 'a' .. json end
        local function once(json) heard = heard .. 'o' .. json; sdk:DeleteSdkCallBack(once) end
        sdk:AddSdkCallBack(QelSDK.SdkCallback(always)); sdk:AddSdkCallBack(once); sdk:AddSdkCallBack(always)
        sdk.onSdkCallback = sdk.onSdkCallback)");
    ThreadPool::Run([] {
        Activity::SendMessage("BeCallFunc", "1");
        Activity::SendMessage("TempFunc", "not an entry");
        Activity::SendMessage("ChatCallFunc", "2");
    });
    client.StepUntil("heard:find('2')");
    EXPECT_EQ(client.Eval("heard"), "a1o1a1a2a2");
    EXPECT_THAT(client.Native.TakeCalls("tempFunc"), ElementsAre());
    client.Restart();
    EXPECT_EQ(client.Eval("QelSDK.Instance.onSdkCallback"), "nil");
}

TEST(Bridge, CodedAnswersReachTheirOneListener) {
    TestClient client;
    client.Run(R"(
        sdk, heard = QelSDK.Instance, ''
        sdk:AddSdkCallback(20, error)
        sdk:AddSdkCallback(20, function() heard = heard .. 'T' end)
        sdk:AddSdkCallback(21, function() heard = heard .. 'O'; sdk:RemoveSdkCallback(21) end)
        sdk:AddSdkCallback(-1, function() heard = heard .. '-' end))");
    // Code 20 counts as a number or as text, giving TT without touching the replaced error
    // listener. The second 21 finds its listener gone. Null, an array and an empty message go to
    // -1, giving the three dashes.
    for (const char* json : {R"({"opCode": 20})", R"({"opCode": "20"})", R"({"opCode": 21})",
                             R"({"opCode": 21})", R"({"opCode": null})", "[]", "", R"({"token": "secret)"}) {
        Activity::SendMessage("BeCallFunc2", json);
    }
    client.Step();
    EXPECT_EQ(client.Eval("heard"), "TTO---");
    EXPECT_THAT(client.TakeErrors(),
                ElementsAre(testing::AllOf(HasSubstr("invalid JSON"), testing::Not(HasSubstr("secret")))));
}

TEST(BridgeThreads, CallNativeEscapesOnEitherThread) {
    TestClient client;
    client.Run(
        R"(local text = ('a'):rep(32764) .. '😀~ "'; QelSDK.Instance:CallNative(text); QelSDK.Instance:CallNativeThread(text))");
    // The second call runs on a pool thread, so its record is complete only after the drain.
    ThreadPool::Drain();
    const auto calls = client.Native.TakeRecords("callNative");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_THAT(calls[0].ToString(), testing::EndsWith("aa%F0%9F%98%80~%20%22\")"));
    EXPECT_EQ(calls[1].Values, calls[0].Values);
    EXPECT_TRUE(calls[0].OnMainThread && !calls[1].OnMainThread);
}

}  // namespace
}  // namespace qel::test
