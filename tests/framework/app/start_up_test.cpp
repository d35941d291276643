/*
 * Follows a client from construction to its loading window by reading the stage ids it reports,
 * the windows that are open and a frame counter kept in Lua. The client runs its first frame while
 * it is constructed unless RunFirstFrame is false, so most checks can follow at once. Stored
 * preferences decide whether stages are sent, and the language decides whether a notice comes
 * before the loading window.
 */
#include "engine/base/preferences.h"
#include "engine/host/screen.h"
#include "engine/widgets/widget_root.h"
#include "engine/widgets/widget_tools.h"
#include "engine/world/scene_object.h"
#include "framework/core/qel_core.h"
#include "framework/ui/windows/ui_manager.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace testing;

/// The funnel's stage ids, in the order they were sent.
std::vector<int32_t> Stages(TestClient& client) {
    std::vector<int32_t> stages;
    for (const auto& record : client.Native.TakeRecords("logGameLoginEvent")) {
        stages.push_back(std::get<int32_t>(record.Values.at(1)));
    }
    return stages;
}

// The counter starts when main registers it, so a value of 1 after construction shows that Lua was
// running within the very first frame.
constexpr const char* CountFrames = R"(
    frames = 0
    function main() UpdateBeat:Add(function() frames = frames + 1 end) end
)";

TEST(StartUp, AFirstStartShowsTheSplashThenTheLoadingWindowAndRunsLuaInItsFirstFrame) {
    TestClient client({.Files = {{"src/main.lua", CountFrames}}, .ShowWindows = true});
    EXPECT_THAT(Stages(client), ElementsAre(-15, -14, -5, -3, 1, 2, 4, 5));
    // The splash has closed in the same frame, at its first update.
    EXPECT_EQ(client.Eval("frames, UIManager.IsOpen('ui_splash'), UIManager.IsOpen('ui_loading')"),
              "1, false, true");

    // A restart closes every window and shows the loading window again.
    client.Run("UIManager.ShowTip('Arrows')");
    client.Restart();
    // A restart reports a sequence of its own: 400, 401 and 404 appear, while -15 and -14 from the
    // first start do not come again.
    EXPECT_THAT(Stages(client), ElementsAre(400, -5, -3, 401, 404, 5));
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_tip'), UIManager.IsOpen('ui_loading')"), "false, true");
}

TEST(StartUp, InKoreanTheNoticeComesBetweenForNinetyFrames) {
    TestClient client({.Files = {{"config.json", R"({"support_langs": ["en_us", "ko_kr"]})"},
                                 {"src/main.lua", CountFrames}},
                       .Answers = {{"getLang", std::string("ko_kr")}},
                       .ShowWindows = true});
    // The sequence halts at 3 while the notice is up; 4 and 5 follow when the loading window
    // opens.
    EXPECT_THAT(Stages(client), ElementsAre(-15, -14, -5, -3, 1, 2, 3));
    // Construction has already run one frame, so the count starts at 1 and 91 means ninety further
    // steps. The bound of 200 ends the loop if the loading window never opens.
    int frames = 1;
    for (; frames < 200 && !UIManager::IsOpen("ui_loading"); ++frames) client.Step();
    EXPECT_EQ(frames, 91);
    EXPECT_THAT(Stages(client), ElementsAre(4, 5));
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_ko_inform'), UIManager.IsOpen('ui_loading')"), "true, true");
    // Both windows are open during the frame of the change, and the notice is gone one step later.
    client.Step();
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_ko_inform')"), "false");
}

TEST(StartUp, TheCoreFindsTheLoadingRootByItsTagAndLetsItFollowTheScreen) {
    TestClient client({.RunFirstFrame = false, .ShowWindows = true});
    SceneObject* tagged = SceneObject::FindWithTag(QelCore::LoadingRootTag);
    ASSERT_TRUE(tagged);
    WidgetRoot& loading = *tagged->GetComponent<WidgetRoot>();
    // The switch is set by hand so that the step shows the core clearing it on the root it finds
    // by tag.
    loading.ignoreScaleResize = true;
    client.Step();
    EXPECT_EQ(QelCore::Instance()->loadingUIRoot(), &loading);
    EXPECT_EQ(UIManager::LoadingUIRoot(), &loading);
    EXPECT_FALSE(loading.ignoreScaleResize);

    // A root that keeps the switch on keeps its scale through a new screen size; the loading root follows.
    WidgetRoot& kept = WidgetTools::CreateUI(nullptr, 5, 0);
    kept.ignoreScaleResize = true;
    client.Step();
    const Vector3 keptScale = kept.GetTransform().LocalScale();
    const int keptHeight = kept.ActiveHeight(), loadingHeight = loading.ActiveHeight();
    Screen::SetResolution(Screen::Width(), Screen::Height() * 2, false);
    client.Step(2);
    ASSERT_NE(kept.ActiveHeight(), keptHeight);
    ASSERT_NE(loading.ActiveHeight(), loadingHeight);
    EXPECT_EQ(kept.GetTransform().LocalScale(), keptScale);
    // The scale makes the active height span two world units, so it has to change whenever the
    // active height does. The kept root has a new height too, but catches up with its scale only
    // after its switch is cleared.
    EXPECT_FLOAT_EQ(loading.GetTransform().LocalScale().y, 2.0f / float(loading.ActiveHeight()));
    kept.ignoreScaleResize = false;
    client.Step();
    EXPECT_FLOAT_EQ(kept.GetTransform().LocalScale().y, 2.0f / float(kept.ActiveHeight()));
}

TEST(StartUp, ALaterStartSendsNoStage) {
    const TempDirectory data;
    // The version has to be in the file before the client opens the same directory, since a stored
    // version is what makes this a later start.
    Preferences::Open(data / "Preferences.bin");
    Preferences::SetString("__version__", "1.0.0");
    Preferences::Save();
    TestClient client({.DataDirectory = data.Path(), .ShowWindows = true});
    EXPECT_THAT(Stages(client), IsEmpty());
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_loading')"), "true");
}

}  // namespace
}  // namespace qel::test
