/*
 * Runs the loading window through its themes, its progress bar and its moving pictures. A theme is
 * a directory below Loading, chosen by player preferences that have to be written before
 * ShowLoading, because a showing reads them and replaces the theme before it. The small themes
 * built here have no music, so the tests take away the errors that this leaves on the client.
 * Speeds are checked by stepping a known number of frames.
 */
#include "engine/base/preferences.h"
#include "engine/host/screen.h"
#include "engine/widgets/controls/widget_progress_bar.h"
#include "engine/widgets/widget_root.h"
#include "engine/widgets/widget_tools.h"
#include "engine/world/input.h"
#include "engine/world/scene_object.h"
#include "framework/core/qel_def.h"
#include "framework/core/stream_prefs.h"
#include "framework/resources/res_module.h"
#include "framework/ui/windows/start_windows.h"
#include "window_driver.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

/// A theme "Winter" with a background, a bar and a logo of its own.
GameFiles WinterTheme() {
    // The child "frost" marks this background, so looking for it tells which theme was loaded.
    return {
        {"assets/Loading/Winter/loading_bg.object",
         R"({"Components": [{"Class": "WidgetContainer", "width": 100, "height": 100}],
                 "Children": [{"Name": "frost"},
                              {"Name": "anchor_1920", "Components": [{"Class": "WidgetContainer",
                                  "leftAnchor": {"target": "/", "relative": 0, "absolute": 0}}]}]})"},
        {"assets/Loading/Winter/loading_bar.object",
         R"({"Components": [{"Class": "WidgetSprite", "width": 300, "height": 20}, {"Class": "WidgetSlider"}]})"},
        {"assets/Loading/Winter/loading_logo.object",
         R"({"Components": [{"Class": "WidgetSprite", "width": 64, "height": 64}]})"}};
}

// The theme keys end in the player's id, so the 7 in them has to match the stored id. A 1 for bar
// or logo puts the packaged one aside, provided that the theme's background can be loaded.
void ChoosePlayerTheme(const std::string& dir, int bar, int logo) {
    Preferences::SetInt("__player_id_key__", 7);
    Preferences::SetString("__loading_dir_7__", dir);
    Preferences::SetInt("__loading_bar_7__", bar);
    Preferences::SetInt("__loading_logo_7__", logo);
}

// On a screen taller than the picture, the default background grows to its height and keeps its shape.
TEST(Loading, StretchesItsBackgroundToCoverTheScreen) {
    WindowClient client;
    Screen::SetResolution(720, 1600, false);
    client.Step();
    client.Run("UIManager.ShowLoading()");
    client.Step(2);
    auto& picture = *SceneObject::Find("ui_loading/loading_bg")->GetComponent<Widget>();
    const auto* root = WidgetTools::FindInParents<WidgetRoot>(picture.GetSceneObject());
    ASSERT_TRUE(root && picture.GetSceneObject().GetComponent<ResizeToFullScreen>());
    const float scale = picture.GetTransform().LossyScale().x / root->GetTransform().LossyScale().x;
    // The screen's width in the picture's own units, brought to 1600 by 720. With a root width of
    // 1080 and a scale of 1, say, the height would be 2400 and the width 2400 * 1080 / 1920 =
    // 1350, wider than the screen's 1080.
    const int height = int(float(root->manualWidth) / scale / 720 * 1600);
    EXPECT_EQ(picture.GetHeight(), height);
    EXPECT_EQ(picture.GetWidth(), int(float(height) / (1920.f / 1080)));
    EXPECT_GT(picture.GetWidth(), int(float(root->manualWidth) / scale))
        << "wider than the screen, to keep its shape";
}

TEST(Loading, TakesTheDefaultThemeWithItsMusicAndAgainOnlyOnce) {
    WindowClient client;
    client.Run(R"(
        loading = window("ui_loading")
        function count(type) return #loading.SceneObject:GetComponentsInChildren(type, true) end
    )");
    // The window has its theme and music before the test calls ShowLoading, so the call further
    // down has something to replace.
    EXPECT_EQ(client.Open<UILoading>("ui_loading").BgmPath(), "Loading/AssetEN/loading_music");
    EXPECT_EQ(client.Eval("#loading.SceneObject:GetComponents(AudioSource)"), "1");
    EXPECT_EQ(client.Eval("loading.SceneObject:GetComponent(AudioSource).Loop"), "true");
    EXPECT_TRUE(SceneObject::Find("ui_loading/loading_bg"));
    // A second showing puts its theme and music in place of the first.
    client.Run("UIManager.ShowLoading()");
    EXPECT_EQ(client.Eval("#loading.SceneObject:GetComponents(AudioSource)"), "1");
    // A destroyed object may stay until the frame ends, so the backgrounds are counted after a
    // step.
    client.Step();
    int backgrounds = 0;
    // Goes through the children by hand because Find gives one object and would hide a second
    // loading_bg.
    for (Transform* child = SceneObject::Find("ui_loading")->GetTransform().FirstChild(); child;
         child = child->NextSibling()) {
        backgrounds += child->GetSceneObject().Name() == "loading_bg";
    }
    EXPECT_EQ(backgrounds, 1);

    // Its account icon opens the account switch.
    client.Tap("ui_loading/account");
    EXPECT_EQ(client.Eval("UIManager.IsOpen('ui_login_window')"), "true");
    client.Run("UIManager.Close('ui_login_window')");

    // A text goes to the progress label and a number to the bar. The number comes second, and "3
    // of 7" has to survive it.
    client.Run(R"(
        UIManager.SetLoadingVersion("1.0.0") UIManager.SetLoadingMessage("Fetching the map")
        UIManager.SetLoadingProgress("3 of 7") UIManager.SetLoadingProgress(0.25, false)
        UIManager.SetLoadingBottomActive(false) UIManager.SetIconAccountActive(false)
    )");
    client.Run("function label(path) return at(loading, path, WidgetLabel).text end");
    EXPECT_EQ(client.Eval("label('top/version'), label('bottom/message'), label('bottom/progress')"),
              "1.0.0, Fetching the map, 3 of 7");
    EXPECT_EQ(client.Eval("at(loading, 'bottom/slider', WidgetProgressBar).value, "
                          "at(loading, 'bottom').SceneObject.IsActiveSelf"),
              "0.25, false");
    EXPECT_EQ(client.Eval("at(loading, 'account').SceneObject.IsActiveSelf"), "false");
}

TEST(Loading, ThePlayersThemeStandsOnlyWhereItsBackgroundIs) {
    WindowClient client({.Files = WinterTheme()});
    ChoosePlayerTheme("Winter", 1, 1);
    client.Run("UIManager.ShowLoading() loading = window('ui_loading')");
    EXPECT_TRUE(SceneObject::Find("ui_loading/loading_bg/frost"));
    // The name of the bar's object tells whose it is: loading_bar comes from the theme, slider
    // from the packaged window.
    const auto barAndMusic = [&] {
        const UILoading& loading = client.Open<UILoading>("ui_loading");
        return loading.ProgressSlider->GetSceneObject().Name() + ", " + loading.BgmPath();
    };
    EXPECT_EQ(barAndMusic(), "loading_bar, Loading/Winter/loading_music");
    EXPECT_EQ(client.Eval("at(loading, 'logo_anchor/logo').SceneObject.IsActiveSelf"), "false");
    client.TakeErrors();  // Winter has no music.

    // Back to the default theme: the packaged bar and logo come back.
    ChoosePlayerTheme("Summer", 1, 1);
    // Summer has no files. Its flags for bar and logo are still 1, but without a background they
    // count for nothing and the default theme returns as a whole.
    client.Run("UIManager.ShowLoading()");
    EXPECT_EQ(barAndMusic(), "slider, Loading/AssetEN/loading_music");
    EXPECT_EQ(client.Eval("at(loading, 'logo_anchor/logo').SceneObject.IsActiveSelf"), "true");
    EXPECT_FALSE(SceneObject::Find("ui_loading/loading_bg/frost"));
}

TEST(Loading, AThemeOnDiskThatIsRecordedAsADownloadLoadsAndKeepsItsRecord) {
    WindowClient client({.Files = WinterTheme()});
    ChoosePlayerTheme("Winter", 0, 0);
    // The record marks the background as a download. As the file is already on disk, the theme
    // must load from there at once and leave the record as it is.
    const std::string key = QelDef::LazyWebDownloadPrefix + ResModule::GetABUrl("Loading/Winter/loading_bg");
    const std::string record = R"({"res": "x", "md5": "y", "size": 1})";
    StreamPrefs::SetString(key, record);
    client.Run("UIManager.ShowLoading()");
    EXPECT_TRUE(SceneObject::Find("ui_loading/loading_bg/frost"));
    EXPECT_EQ(StreamPrefs::GetString(key), record);
    client.TakeErrors();
}

TEST(Loading, TheFirstAnchorChildStopsFollowingTheScreenWhenTheScreenIsTallEnough) {
    WindowClient client({.Files = WinterTheme()});
    ChoosePlayerTheme("Winter", 0, 0);
    // The two heights lie on either side of 1920 for a width of 1080. The tall screen comes first,
    // so the second round also shows that a cleared target is back once the background is loaded
    // again.
    for (const auto& [height, cleared] : {std::pair(2400, "nil"), std::pair(1800, "loading_bg")}) {
        Screen::SetResolution(1080, height, false);
        client.Run("UIManager.ShowLoading()");
        client.TakeErrors();  // Winter has no music.
        const std::string anchor =
            client.Run("local a = window('ui_loading').Transform:Find('loading_bg/anchor_1920') "
                       "local t = a.SceneObject:GetComponent(WidgetContainer).leftAnchor.target "
                       "return t and t.SceneObject.Name or 'nil'");
        EXPECT_EQ(anchor, cleared) << height;
    }
}

TEST(Loading, TheBarEasesTowardsItsTarget) {
    WindowClient client;
    client.Run("loading = window('ui_loading') bar = at(loading, 'bottom/slider', WidgetProgressBar)");
    // A call runs on from where the last one stopped, so the values build on each other; adding
    // 0.5 rounds to the nearest frame.
    const auto valueAfter = [&](double seconds) {
        client.Step(int(seconds / TestClient::FrameTime + 0.5));
        return std::stod(client.Eval("bar.value"));
    };
    // At the step's speed until the last tenth, which it approaches with a time constant of a second.
    client.Run("UIManager.SetLoadingProgress(0, false) UIManager.SetLoadingProgress(0.5, 0.2, false)");
    EXPECT_NEAR(valueAfter(1), 0.2, 0.01);
    EXPECT_NEAR(valueAfter(1), 0.4, 0.01);
    // Two seconds at 0.2 a second lead to 0.4, a tenth short of the target. One time constant
    // later 0.1 / e, about 0.037, is left, which gives 0.463.
    EXPECT_NEAR(valueAfter(1), 0.5 - 0.1 * std::exp(-1), 0.01);
    // The bar nears the target without reaching it: five seconds later about 0.1 * exp(-6), or
    // 0.00025, is still missing.
    EXPECT_LT(valueAfter(5), 0.5);

    // No slowing down for a target of 0.99 or more, and a negative step goes down.
    client.Run("UIManager.SetLoadingProgress(0.995, 0.5, false)");
    // At 0.5 a second the way from just under 0.5 takes about one second. The narrow tolerance
    // after two would catch a slowed approach.
    EXPECT_NEAR(valueAfter(2), 0.995, 1e-6);
    client.Run("UIManager.SetLoadingProgress(0.2, -1, false)");
    EXPECT_NEAR(valueAfter(0.5), 0.495, 0.01);
    // The remaining 0.295 takes less than a second, and the bar has to stop at 0.2 rather than run
    // past it.
    EXPECT_NEAR(valueAfter(1), 0.2, 1e-6);
}

TEST(Loading, PlaysItsParticlesAndSweepsItsLightAcross) {
    // A light below "sweep" runs from x 0 towards the edge at 200, and an idle glow lies switched off.
    WindowClient client({.Files = {{"assets/Loading/Dawn/loading_bg.object", R"({"Children": [
        {"Name": "glow", "Active": false,
         "Components": [{"Class": "ParticleSystem", "main": {"playOnAwake": false}}]},
        {"Name": "edge", "Transform": {"LocalPosition": [200, 0, 0]}},
        {"Name": "light", "Components": [{"Class": "ParticleSystem", "main": {"playOnAwake": false}}]},
        {"Name": "sweep", "Components": [{"Class": "LoadingFlash", "particleSys": "/light",
                                          "reachTransform": "/edge", "moveSpeed": 100}]}]})"}}});
    ChoosePlayerTheme("Dawn", 0, 0);
    client.Run(R"(
        UIManager.ShowLoading()
        bg = window("ui_loading").Transform:Find("loading_bg")
        glow = bg:Find("glow"):GetComponent(ParticleSystem)
        light = bg:Find("light")
    )");
    client.TakeErrors();  // Dawn has no music.
    // Both systems have playOnAwake off, so it is the showing that starts them, the one on the
    // inactive glow included.
    EXPECT_EQ(client.Eval("glow.isPlaying, light:GetComponent(ParticleSystem).isPlaying"), "true, true");

    // Hidden for the first second, then moving right at its speed until 25 short of the edge.
    const auto light = [&] { return client.Eval("light.SceneObject.IsActiveSelf, light.LocalPosition.x"); };
    client.Step(10);
    EXPECT_EQ(light(), "false, 0");
    client.Step(45);
    // The light covers 100 units in 50 steps below, so a step is 0.02 seconds. After 55 steps 1.1
    // seconds have gone by, one of them hidden, which leaves at most 10 units of travel.
    EXPECT_EQ(client.Eval("light.SceneObject.IsActiveSelf"), "true");
    const double start = std::stod(client.Eval("light.LocalPosition.x"));
    EXPECT_LE(start, 10);
    client.Step(50);
    EXPECT_NEAR(std::stod(client.Eval("light.LocalPosition.x")) - start, 100, 0.01);
    client.Step(45);  // 175 reached: back to the start, hidden, and waiting again.
    // Another 90 units would end between 190 and 200, past the limit of 200 - 25 = 175. The light
    // has turned back, and less than its hidden second has passed since.
    EXPECT_EQ(light(), "false, 0");

    dynamic_cast<UILoading*>(UIManager::GetUIComponent("ui_loading"))->PlayParticleAll(false);
    EXPECT_EQ(client.Eval("glow.isPlaying, glow.isEmitting"), "false, false");
}

TEST(Loading, TheBackgroundAndTheManLeanWithTheDeviceAndThePendantsWithTheBackground) {
    TestClient client;
    SceneObject &back = SceneObject::Create("back"), &man = SceneObject::Create("man"),
                &pendant = SceneObject::Create("pendant");
    auto& parallax = SceneObject::Create("parallax").AddComponent<LoadingAnimation>();
    parallax.BackGround = &back;
    parallax.LoadingMan = &man;
    parallax.Pendants = {&pendant};
    const auto where = [&] {
        return fmt::format("{:.2f} {:.2f} {:.2f}", back.GetTransform().LocalPosition().x,
                           man.GetTransform().LocalPosition().x, pendant.GetTransform().LocalPosition().x);
    };
    client.Step(2);
    EXPECT_EQ(where(), "0.00 0.00 0.00") << "a device held level";
    Input::Report::Acceleration({{0.5f, 0, -1}, 0.02f});
    client.Step();
    // The tilt of 0.5 is cut to 0.2, for which the background moves 51.2 and the man half as far.
    // One step covers a tenth of that: 5.12 and 2.56.
    EXPECT_EQ(where(), "5.12 2.56 5.12") << "a tenth of the way to a tilt of at most 0.2";
    client.Step(300);
    EXPECT_EQ(where(), "51.20 25.60 51.20");
}

TEST(Loading, WithTheMusicOffNoSourceIsAdded) {
    const TempDirectory data;
    Preferences::Open(data / "Preferences.bin");
    Preferences::SetInt("Drovia.IsMusicOn", 0);
    // The client is built on this data directory, so the switch has to be on disk before that.
    Preferences::Save();
    WindowClient client({.DataDirectory = data.Path()});
    // Music that is off means no AudioSource at all, not a silent one.
    EXPECT_EQ(client.Eval("#window('ui_loading').SceneObject:GetComponents(AudioSource)"), "0");
    EXPECT_EQ(client.Open<UILoading>("ui_loading").BgmPath(), "");
}

}  // namespace
}  // namespace qel::test
