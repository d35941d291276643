/*
 * Plays videos generated on the spot through a `player` that lives in the client's Lua state, and
 * checks which frame is shown, what is heard and which errors come out. The picture carries its
 * frame number in its red, so a test can compare what was really decoded with the number the
 * player reports. The fixture's callbacks append to the Lua tables `frames` and `events`, which
 * last for the whole test unless it resets them, so later expectations count on what earlier steps
 * left there. The last test uses no player: it loads clips from a package and packs a damaged one.
 */
#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/reflect/lua_types.h"
#include "engine/video/video_player.h"
#include "engine/world/scene_object.h"
#include "support/ears.h"
#include "support/mutation.h"
#include "support/scripted_server.h"
#include "support/video_maker.h"

#include <gmock/gmock.h>
#include <sanitizer/lsan_interface.h>

namespace qel::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

/// Frame i is a left half of red i/20 and a blue right half, so its number can be read back off the texture.
/// Each of `tones` is a track of its own.
std::string Counting(int frames, std::vector<double> tones = {}) {
    // Red reaches 1 at frame 20, so only the numbers 0 to 20 can be told apart. A longer video
    // serves where the picture is not read back, as in the sound test with its 30 frames.
    VideoRecipe recipe{.FramesPerSecond = 10, .Frames = frames, .Picture = [](int frame, int x, int) {
                           return x < 16 ? Color{frame / 20.0f, 0, 0} : Color{0, 0, 1};
                       }};
    for (double tone : tones) recipe.Tracks.push_back(ToneWave(tone));
    return MakeVideo(recipe);
}

class Video : public testing::Test {
protected:
    // The callbacks are set before there is a clip, so even the first frame and an error while
    // preparing are noted. Loop points and error messages share `events`, so its length counts
    // both.
    Video() {
        Client.Run(R"(
            player = SceneObject.New():AddComponent(VideoPlayer)
            frames, events = {}, {}
            player.FrameReady = function(_, frame) frames[#frames + 1] = frame end
            player.LoopPointReached = function() events[#events + 1] = "loop" end
            player.ErrorReceived = function(_, message) events[#events + 1] = message end
        )");
    }

    void Define(std::string file) {
        // The push leaves the clip on top of the Lua stack and lua_setglobal pops it again, so the
        // stack ends level.
        Lua::Push(Lua::State(), &Create<VideoClip>(std::move(file)));
        lua_setglobal(Lua::State(), "clip");
        Client.Run("player.Clip = clip");
    }

    /// The frame that the texture shows, read back from its red.
    int Shown() {
        // Pixel (2, 2) lies in the red half. Rounding forgives an error of up to half a step,
        // 0.025 of red, from compression and colour conversion: 0.36 * 20 = 7.2 still reads as
        // frame 7.
        return static_cast<int>(std::lround(std::stod(Client.Eval("player.Texture:GetPixel(2, 2).r")) * 20));
    }

    TestClient Client;
};

TEST_F(Video, FramesArriveInTimeOrderAtThePlaybackSpeed) {
    Define(Counting(20));
    EXPECT_EQ(Client.Eval("clip.Width, clip.Height, clip.FrameCount, clip.Length, clip.AudioTrackCount"),
              "32, 16, 20, 2, 0");
    for (const double speed : {0.5, 1.0, 2.5}) {
        SCOPED_TRACE(speed);
        // Stopping first rewinds the player, which is why the first frame noted at each speed must
        // be 0 again.
        Client.Run(fmt::format("frames = {{}} player:Stop() player.PlaybackSpeed = {} player:Play()", speed));
        // The time it takes to play 0.7 seconds of video: 1.4 seconds at half speed, 0.28 at two
        // and a half times. At ten frames a second each round should therefore end near frame 7.
        const double seconds = 0.7 / speed;
        Client.Step(static_cast<int>(std::lround(seconds / TestClient::FrameTime)));
        const int expected = static_cast<int>(0.7 * 10);
        EXPECT_NEAR(std::stod(Client.Eval("player.Time")), 0.7, 0.05);
        EXPECT_NEAR(std::stoi(Client.Eval("player.Frame")), expected, 1);
        EXPECT_EQ(Shown(), std::stoi(Client.Eval("player.Frame")));
        // Every frame that was shown came after the one before it.
        EXPECT_EQ(Client.Eval(R"((function()
            for i = 2, #frames do if frames[i] <= frames[i - 1] then return false end end
            return frames[1] == 0 and #frames > 2 end)())"),
                  "true");
    }

    // Stepping, seeking back and the end: it stops on the last frame, or laps round when it loops.
    Client.Run("player:Pause() player.Frame = 3 player:StepForward()");
    EXPECT_EQ(Client.Eval("player.Frame, player.IsPaused"), "4, true");
    EXPECT_EQ(Shown(), 4);
    // While paused, setting the time shows the frame at once, without a step of the client: 1.2
    // seconds is frame 12. Going back to 0.1 then has to yield frame 1, though the decoder is
    // already past it.
    Client.Run("player.Time = 1.2");
    EXPECT_EQ(Shown(), 12);
    Client.Run("player.Time = 0.1");
    EXPECT_EQ(Shown(), 1);
    // Only 0.1 of the 2 seconds is left, so stepping 0.3 seconds runs over the end. The loop point
    // is reported even though the player does not loop.
    Client.Run("player.PlaybackSpeed = 1 player.Time = 1.9 player:Play()");
    Client.Step(static_cast<int>(0.3 / TestClient::FrameTime));
    EXPECT_EQ(Client.Eval("player.IsPlaying, player.Frame, events[1]"), "false, 19, loop");
    Client.Run("player.IsLooping = true player.Time = 1.9 player:Play()");
    Client.Step(static_cast<int>(0.3 / TestClient::FrameTime));
    EXPECT_EQ(Client.Eval("player.IsPlaying, #events"), "true, 2");
    // 1.9 + 0.3 is 0.2 seconds into the second lap, which is frame 2.
    EXPECT_NEAR(std::stoi(Client.Eval("player.Frame")), 2, 1);
}

TEST_F(Video, EachRenderModeShowsTheFrame) {
    Define(Counting(20));
    // `red` copies the target into a readable texture and samples the half that holds the frame
    // number. It sets the active target back to nil, so later drawing does not land in the one
    // under test.
    Client.Run(R"(
        function red(target)
            RenderTexture.Active = target
            local copy = Texture2D.New(32, 16)
            copy:ReadPixels(Rect.New(0, 0, 32, 16))
            RenderTexture.Active = nil
            return copy:GetPixel(2, 2).r
        end
        target = RenderTexture.New(32, 16, 24)
        camera = SceneObject.New():AddComponent(Camera)
        camera.TargetTexture, camera.BackgroundColor = target, Color.New(0, 1, 0, 1)
        camera.ClearFlags = ClearFlags.SolidColor
        renderer = SceneObject.New():AddComponent(MeshRenderer)
        renderer.Material = Material.New(Shader.Find('Unlit/Transparent Colored'))
        player.Frame = 10)");
    // Setting a frame does not prepare the player by itself, so there is no texture yet and the
    // frame has to be set again after Prepare.
    EXPECT_EQ(Client.Eval("player.IsPrepared, player.Texture"), "false, nil");
    Client.Run("player:Prepare() player.Frame = 10");

    Client.Run(
        "player.RenderMode, player.TargetTexture = VideoRenderMode.RenderTexture, target player.Frame = 12");
    // Frame 12 has a red of 12 / 20 = 0.6. The assignment alone must have drawn it into the
    // target, as nothing was stepped or rendered since.
    EXPECT_NEAR(std::stod(Client.Eval("red(target)")), 0.6, 0.03);

    // The camera clears the same target to green, which wipes out the 0.6 of the mode before.
    // Without this the next check would pass on a leftover picture.
    Client.Run("camera:Render()");
    EXPECT_NEAR(std::stod(Client.Eval("red(target)")), 0, 0.03);
    Client.Run(
        "player.RenderMode, player.TargetCamera = VideoRenderMode.CameraNearPlane, camera camera:Render()");
    EXPECT_NEAR(std::stod(Client.Eval("red(target)")), 0.6, 0.03);

    Client.Run(R"(player.RenderMode = VideoRenderMode.MaterialOverride
        player.TargetMaterialRenderer = renderer
        player.Frame = 5)");
    // The material must hold the player's own texture and not a copy, so that it follows later
    // frames.
    EXPECT_EQ(Client.Eval("renderer.Material:GetTexture('_MainTex') == player.Texture"), "true");
}

TEST_F(Video, EachAudioTrackIsMixedWithItsOwnVolumeAndMute) {
    Ears hear{Client};
    Define(Counting(30, {1000, 1600}));
    EXPECT_EQ(Client.Eval("clip.AudioTrackCount, player.AudioTrackCount"), "2, 2");
    // Set before the video is prepared, and kept.
    Client.Run("player:SetDirectAudioVolume(1, 0.5) player:Play()");
    // Tracks count from 0, so the halved one is the second, at 1600 Hz.
    hear.Listen(0.5);
    EXPECT_NEAR(hear.Level(1000), 1, 0.1);
    EXPECT_NEAR(hear.Level(1600), 0.5, 0.06);
    Client.Run("player:SetDirectAudioMute(0, true)");
    hear.Listen(0.1);
    EXPECT_NEAR(hear.Level(1000), 0, 0.02);
    EXPECT_NEAR(hear.Level(1600), 0.5, 0.06);
    // Muting and volume are kept apart for each track: muting track 0 leaves track 1 as it was.
    EXPECT_EQ(Client.Eval("player:GetDirectAudioMute(0), player:GetDirectAudioMute(1), "
                          "player:GetDirectAudioVolume(1)"),
              "true, false, 0.5");
    // Track 0 is made audible again first, so that the silence can only come from the pause.
    Client.Run("player:SetDirectAudioMute(0, false) player:Pause()");
    hear.Listen(0.1);
    EXPECT_NEAR(hear.Level(1000) + hear.Level(1600), 0, 0.03);
    // At twice the speed the tones are an octave higher.
    Client.Run("player.PlaybackSpeed = 2 player.Time = 0.5 player:Play()");
    hear.Listen(0.2);
    EXPECT_NEAR(hear.Level(2000), 1, 0.1);
    EXPECT_NEAR(hear.Level(3200), 0.5, 0.06);
    // Nothing may be left at the old pitch, which would mean that the sound still ran at normal
    // speed.
    EXPECT_NEAR(hear.Level(1000), 0, 0.05);
    // With two tracks, 2 is the first index out of range.
    EXPECT_THAT(Client.ErrorOf("player:SetDirectAudioMute(2, true)"), HasSubstr("no audio track 2"));
}

TEST_F(Video, ADamagedVideoFailsCleanly) {
    for (const char* file : {"not a video", ""}) {
        // A clip made directly throws, whereas a player given a bad URL, as below, returns false
        // from Prepare and reports through its error event.
        EXPECT_THROW(VideoClip{file}, Failure);
    }
    Client.Run("player.Source = VideoSource.Url player.Url = '/nonexistent/intro.ogv'");
    EXPECT_EQ(Client.Eval("player:Prepare(), player.IsPlaying"), "false, false");
    EXPECT_THAT(Client.Eval("events[1]"), HasSubstr("/nonexistent/intro.ogv"));
    Client.TakeErrors();

    // Large, busy frames, so that most injuries land in them rather than in the headers.
    const std::string good = MakeVideo({.Width = 96,
                                        .Height = 64,
                                        .Frames = 24,
                                        .Picture =
                                            [](int frame, int x, int y) {
                                                // The remainder runs from 0 to 16, so dividing by 16
                                                // spans the whole range from 0 to 1. At x = 2, y = 1
                                                // in frame 0 it is 27 % 17 = 10, or 0.625, and the
                                                // blue is 3 / 4. Neighbouring pixels differ sharply,
                                                // which makes the frames compress badly.
                                                const float wave = (x * 7 + y * 13 + frame * 5) % 17 / 16.0f;
                                                return Color{wave, 1 - wave, (x ^ y) % 5 / 4.0f};
                                            },
                                        .Tracks = {ToneWave(700)}});
#ifdef __SANITIZE_ADDRESS__
    // The sound's decoding library loses a few kilobytes over each Ogg file whose headers it refuses.
    const __lsan::ScopedDisabler leaksOfTheLibrary;
#endif
    // A constant seed gives the same sequence of random numbers in each run.
    std::mt19937 random(14);
    int opened = 0, played = 0;
    for (int round = 0; round < 200; ++round) {
        // A round may end in three ways: the clip is refused with a Failure, it opens but the
        // player gives up on the way, or it plays through. Only Failure is caught, so another kind
        // of exception fails the test.
        try {
            VideoClip& clip = Create<VideoClip>(Mutate(good, random));
            ++opened;
            VideoPlayer& player = SceneObject::Create("damaged").AddComponent<VideoPlayer>();
            player.SetClip(&clip);
            player.Play();
            // Stepping by hand asks for the frames one by one without waiting for time to pass. It
            // stops early once the player has given up and is no longer prepared.
            for (int64_t frame = 0; frame < clip.FrameCount() && player.IsPrepared(); ++frame)
                player.StepForward();
            // Going back to the start makes the player seek through the damaged data as well.
            player.SetFrame(0);
            played += player.IsPrepared();
            // The player's object goes before the clip that it plays.
            Destroy(&player.GetSceneObject());
            Destroy(&clip);
        } catch (const Failure&) {
        }
    }
    // Most injuries spare the headers, so the frames themselves were decoded damaged.
    EXPECT_GT(opened, 50);
    // These rounds kept the player prepared through all the steps and the seek, so damage inside
    // the frames need not end playback.
    EXPECT_GT(played, 20);
    Client.TakeErrors();
}

TEST_F(Video, URLsAreFilesPackagedFilesOrFetchedFromTheWeb) {
    ScriptedServer server;
    const std::string video = Counting(6, {900});
    // The server holds this answer back until Open is called, which gives the test a moment when
    // the player is surely still waiting.
    const std::string url = server.ServeHeld("/intro.ogv", video);
    server.Serve("/broken.ogv", video.substr(0, 200));
    const TempDirectory directory;
    Files::Replace(directory.Path() + "/intro.ogv", video);
    Client.Run(fmt::format(R"(
        player.Source = VideoSource.Url
        prepared = 0
        player.Prepared = function() prepared = prepared + 1 end
        web, file = "{}", "file://{}/intro.ogv")",
                           url, directory.Path()));

    // From the web the player prepares in the background, and starts once it can when asked to play.
    Client.Run("player.Url = web player:Play()");
    EXPECT_EQ(Client.Eval("player.IsPrepared, player.IsPlaying, prepared"), "false, false, 0");
    server.Open("/intro.ogv");
    Client.StepUntil("player.IsPlaying");
    // `Prepared` fired once, and the player started without a second call to Play.
    EXPECT_EQ(Client.Eval("player.FrameCount, player.AudioTrackCount, prepared, #events"), "6, 1, 1, 0");

    Client.Run("player:Stop() player.Url = file");
    // A file is ready as soon as Prepare returns, with no step in between.
    EXPECT_EQ(Client.Eval("player:Prepare(), player.FrameCount, prepared"), "true, 6, 2");

    // Each way fails through the error event, naming the video and the reason.
    for (const std::string& wrong :
         {server.Url("/broken.ogv"), server.Url("/missing.ogv"), std::string("ftp://127.0.0.1/intro.ogv")}) {
        Client.Run(fmt::format(R"(player:Stop() player.Url = "{}" player:Prepare())", wrong));
        // The newest event has to name the current URL, or the wait would end on the failure of
        // the round before. The last argument makes it a plain search, since the dots in a URL are
        // wildcards in a Lua pattern.
        Client.StepUntil("#events > 0 and events[#events]:find(player.Url, 1, true)");
    }
    Client.Run(R"(
        player:Stop() player.Url = Application.StreamingAssetsPath .. "/app.json" player:Prepare()
        player:Stop() player.Url = Application.StreamingAssetsPath .. "/missing.ogv" player:Prepare())");
    const auto events = Client.Eval("table.concat(events, '\\n')");
    EXPECT_THAT(events, AllOf(HasSubstr("broken.ogv\" cannot be played: the picture stream"),
                              HasSubstr("missing.ogv\" cannot be played: the server answered 404"),
                              HasSubstr("does not read URLs of that scheme"),
                              HasSubstr("app.json\" cannot be played: there is no Theora picture stream"),
                              HasSubstr("cannot read 'missing.ogv' in the package")));
    // The count still stands at 2, from the web and the file: no failed video announced itself as
    // prepared.
    EXPECT_EQ(Client.Eval("player.IsPrepared, prepared"), "false, 2");
    Client.TakeErrors();
}

TEST(VideoClips, ArePackedAndBoundToAnObjectsLife) {
    TestClient client({.Files = {{"assets/video/intro.ogv", Counting(8, {500})}}});
    // Clips are asked for without the leading "assets/" and without the extension. One that is not
    // there gives nil and does not raise a Lua error.
    EXPECT_EQ(client.Eval(R"(ResCache.LoadVideoClip(SceneObject.New("holder"), "video/intro").FrameCount,
        ResCache.LoadVideoClip(SceneObject.New("other"), "video/missing"))"),
              "8, nil");
    client.TakeErrors();

    const TempDirectory directory;
    EXPECT_THAT(
        [&] {
            // A clip cut off after 300 bytes is refused while packing, so the damage shows before
            // a game ever loads it.
            Pack(directory, {{"assets/video/intro.ogv", Counting(8).substr(0, 300)}});
        },
        ThrowsMessage<Failure>(AllOf(HasSubstr("video/intro.ogv"), HasSubstr("picture stream"))));
}

}  // namespace
}  // namespace qel::test
