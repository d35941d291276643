/*
 * Pins the numbers and records that identify a device, and the login stages reported to the native
 * side. The tests give a TestClient canned native answers or static engine state, then read the
 * results back through scripts or recorded native calls. Restart repeats the start within one
 * process, so a test can tell what is worked out again from what outlives it. TakeStages empties
 * the recorded events, so a second call sees just those sent since the first. The expected numbers
 * are fixed results: a changed hash or generator step would give known devices other numbers.
 */
#include "engine/base/preferences.h"
#include "engine/host/screen.h"
#include "engine/host/system_info.h"
#include "framework/core/device_identity.h"
#include "framework/core/qel_conf.h"
#include "framework/core/qel_random.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

#include <thread>

namespace qel::test {
namespace {

using namespace testing;

std::vector<std::string> KeysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& member : object.Members()) keys.push_back(member.first);
    return keys;
}

/// "id description", with braces around a description that travelled inside the device summary.
std::vector<std::string> TakeStages(TestClient& client) {
    std::vector<std::string> stages;
    for (const auto& record : client.Native.TakeRecords("logGameLoginEvent")) {
        std::string info = std::get<std::string>(record.Values.at(0));
        // A stage arrives either as plain text or as a JSON summary with the text in its last
        // member. A summary whose stageDesc is "QelApp.Run", sent as stage 1, becomes "1
        // {QelApp.Run}", so the expected lists show which form was sent.
        if (info.starts_with('{')) {
            const Json summary = Json::Parse(info);
            EXPECT_THAT(KeysOf(summary),
                        AllOf(SizeIs(14), ResultOf([](auto& k) { return k.back(); }, "stageDesc")));
            EXPECT_TRUE(summary["supportsComputeShaders"].AsNumber());
            info = "{" + *summary["stageDesc"].AsString() + "}";
        }
        EXPECT_EQ(std::get<std::string>(record.Values.at(2)), "1.0.0");
        stages.push_back(fmt::format("{} {}", std::get<int32_t>(record.Values.at(1)), info));
    }
    return stages;
}

TEST(DeviceIdentity, TheNumbersOfAKnownDevice) {
    TestClient client({.Files = {{"config.json", R"({"num": 4, "tag": "e"})"}},
                       .Answers = {{"getDeviceID", std::string("abc")}}});
    client.Run("U = QelUtils; AB = U.GetABRandomNumber");
    // The two numbers are separate hashes, not two widths of one: 2416005272 cut to 32 signed bits
    // would be -1878962024.
    EXPECT_EQ(client.Eval("U.GetDeviceID2Int(), U.GetDeviceID2Long()"), "-1739587184, 2416005272");
    // AB(n) is the state of the generator after n steps: (130406 * 9301 + 49297) % 233280 =
    // 132783, and the same step from there gives 79660. Index 3 is asked for first, so a number
    // may not depend on the order of the calls.
    EXPECT_EQ(client.Eval("AB(3), AB(1), AB(2), AB(U.ABRandomIndex.LOADING)"),
              "79660, 130406, 132783, 69677");
    EXPECT_THAT(client.ErrorOf("AB(0)"), HasSubstr("the index must be 1 to"));
    EXPECT_EQ(client.Eval("U.IsInOpeningAB(), U.GetArch(), U.Is64Bit()"), "true, arm64, true");
    // The pair 4 and "e" from config.json is in the opening test. Another number or an upper-case
    // tag is not. The fields are set without a restart, so they must be read at the time of the
    // call.
    for (const auto& [num, tag] : {std::pair(3, "e"), std::pair(0, "e"), std::pair(4, "E")}) {
        QelConf::Num = num;
        QelConf::Tag = tag;
        EXPECT_EQ(client.Eval("U.IsInOpeningAB()"), "false");
    }

    // A restart works the hashes out again, and keeps the A/B numbers.
    client.Native.Answer("getDeviceID", std::string());
    client.Restart();
    EXPECT_EQ(client.Eval("QelUtils.GetDeviceID2Long(), QelUtils.GetABRandomNumber(1)"),
              "3558706393, 130406");
}

TEST(DeviceIdentity, TheGeneratorWrapsAroundAt32Bits) {
    // Looks for a seed whose next state is 233279, the largest remainder possible. The product is
    // taken in 64 bits here so that the search itself does not overflow.
    int32_t beforeTheLargest = 0;
    while ((beforeTheLargest * int64_t{9301} + 49297) % 233280 != 233279) ++beforeTheLargest;
    EXPECT_EQ(QelRandom(beforeTheLargest).Next(), 9220);
    // One step from this seed gives the state 130406, the same as AB(1) above. Next(6) is then 1 +
    // 130406 * 6 / 233280 = 1 + 3 = 4.
    EXPECT_EQ(QelRandom(-1739587184).Next(6), 4);
    EXPECT_EQ(QelRandom(-1739587184).Next(-10, 10), 1);
    // 130406 * 100000 is 13040600000, which wraps to 155698112 in 32 bits. The result is therefore
    // 1 + 667 = 668, not the 55901 that a wider product would give.
    EXPECT_EQ(QelRandom(-1739587184).Next(100'000), 1 + 155698112 / 233280);
    EXPECT_EQ(QelRandom(-1739587184).Sample(), 130406 / 233280.0);
    // The span of this range is 4294967295, more than an int32_t holds. No result is compared; the
    // call just has to get through.
    QelRandom(INT32_MIN).Next(INT32_MIN, INT32_MAX);
}

TEST(DeviceIdentity, TheCapabilityRecordHoldsWhatTheMachineAndTheGraphicsDeviceSay) {
    TestClient client;
    SystemInfo::SetGraphics({.Answers = {{"maxTextureSize", 4096}, {"supportsShadows", true}},
                             .CompressedFormats = {"ASTC_4x4", "PVRTC_RGB4", "PVRTC_RGBA4"}});
    // An integer is refused where a boolean is due. The refused call must leave the earlier
    // answers in place, as the 4096 and the true at the end show.
    EXPECT_THROW(SystemInfo::SetGraphics({.Answers = {{"supportsShadows", 1}}}), Failure);
    client.Restart();
    const Json record = Json::Parse(client.Eval("QelUtils.DeviceInfo"));
    EXPECT_THAT(client.TakeLog(), Contains(QelUtils::DeviceInfo));
    const auto keys = KeysOf(record);
    // The set drops repeated names, so this counts 88 distinct keys.
    ASSERT_EQ(std::set(keys.begin(), keys.end()).size(), 88u);
    EXPECT_EQ(keys.front() + " " + keys.back(), "batteryLevel screenDpi");
    EXPECT_GE(record["processorCount"].AsInteger(), std::thread::hardware_concurrency());
    EXPECT_GT(record["systemMemorySize"].AsInteger(), 100);
    EXPECT_EQ(record["screenWidth"].AsInteger(), Screen::Width());
    // One ASTC format is not enough for this flag, while the two PVRTC formats suffice for theirs.
    EXPECT_EQ(record["supportsAstc"].AsBool(), false);
    EXPECT_EQ(record["supportsPvrtc"].AsBool(), true);
    EXPECT_EQ(client.Eval(
                  "SystemInfo.MaxTextureSize, SystemInfo.SupportsShadows, SystemInfo.OperatingSystemFamily"),
              "4096, true, Linux");
}

TEST(DeviceIdentity, APadHasSevenInches) {
    TestClient client;
    // A height of one pixel adds next to nothing to the diagonal, so the width decides. At 160 dpi
    // the limit would be 1120 pixels, and 1119 would be too few.
    const auto side = static_cast<int32_t>(7 * Screen::Dpi());
    Screen::SetResolution(side, 1, false);
    EXPECT_EQ(client.Eval("QelUtils.IsPad()"), "true");
    Screen::SetResolution(side - 1, 1, false);
    EXPECT_EQ(client.Eval("QelUtils.IsPad()"), "false");
}

TEST(LoginFunnel, AFirstStartSendsEveryStageAlsoOnRestarts) {
    TestClient client;
    EXPECT_THAT(TakeStages(client), ElementsAre("-15 QelSDK", "-14 QelApp.Start", "-5 QelCore.Instance.Run",
                                                "-3 QelApp not change horizontal start", "1 {QelApp.Run}",
                                                "4 {will startLua}", "5 {LuaManager will run}"));
    client.Restart();
    client.Run("QelUtils.LogGameLoginEvent('lobby', 6, '1.0.0')");
    // The version is stored by now, yet the stages still go out: what counts is whether the
    // process began as a first start. After the restart some stages carry other numbers, such as
    // 401 for 1 and 404 for 4, while 5 stays 5.
    EXPECT_TRUE(Preferences::HasKey("__version__"));
    EXPECT_THAT(TakeStages(client),
                ElementsAre("400 ", "-5 QelCore.Instance.Run", "-3 QelApp not change horizontal start",
                            "401 {QelApp}", "404 {will startLua}", "5 {LuaManager will run}", "6 {lobby}"));
}

TEST(LoginFunnel, ALaterStartSendsNothing) {
    const TempDirectory data;
    // The stored version is what makes this a later start, so it has to be on disk before the
    // client opens the same directory.
    Preferences::Open(data / "Preferences.bin");
    Preferences::SetString("__version__", "1.0.0");
    Preferences::Save();
    TestClient client({.DataDirectory = data.Path()});
    client.Restart();
    EXPECT_THAT(TakeStages(client), IsEmpty());
    EXPECT_EQ(client.Eval("QelUtils.IsFirstStart"), "false");
}

}  // namespace
}  // namespace qel::test
