/*
 * Plays pure tones through the audio manager and measures how loud each frequency is, so that
 * volume, fades, speed, position and channel choice can all be read from the mixed output. Lua
 * code makes the requests, listening moves time on, and the level of a frequency tells which clip
 * sounds and how strongly. Beside the sound, the reference counts of the clip loaders are compared
 * with the sources that hold clips. Clips under "web" come from a local scripted server, which
 * covers requests whose clip arrives later.
 */
#include "engine/assets/bundle_file.h"
#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "engine/world/application.h"
#include "engine/world/scene_object.h"
#include "framework/audio/audio_manager.h"
#include "framework/core/file_utils.h"
#include "framework/resources/loaders/asset_loaders.h"
#include "framework/resources/res_manager.h"
#include "support/ears.h"
#include "support/process.h"
#include "support/scripted_server.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <random>

namespace qel::test {
namespace {

using testing::Contains;
using testing::HasSubstr;

/// A level is that of the middle of the last frame, up to two frames behind the formula's.
constexpr double Near = 0.02, NearOnASlope = 0.04;

// main keeps the manager in the global audio, which play and the tests use. play turns a table of
// named options into positional arguments, passing nil for those left out; mode names the method
// to call and falls back to PlaySFX.
constexpr const char* Main = R"(
    function main() audio = AudioManager.Instance end
    function play(path, with, mode)
        with = with or {}
        return audio[mode or "PlaySFX"](audio, path, nil, with.delay, with.volume, with.priority, with.loop,
            with.fadeIn, with.fadeOut, with.follow, with.at, with.distance, with.speed, with.ownSpeed)
    end
)";

// The share of the volume left in a fade-out; a fade-in is one minus it. At 0.4 of 3 seconds it is
// (1 - 0.133)^4, about 0.56. It holds up to the length and no further, because the even power
// rises again beyond it.
double Quartic(double elapsed, double length) {
    return std::pow(1 - elapsed / length, 4);
}

/// Each clip is a tone of two seconds, named for its frequency. Those in "web" must be downloaded.
class Audio : public testing::Test {
protected:
    // The members are complete by now, so the client has already written its content directory.
    // Cutting the root off a path leaves the leading slash, as in "/web/...", which is the form
    // the server is given.
    Audio() {
        const std::string root = Client.Directory() / "out/cdn/res";
        for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
            const std::string path = file.path();
            if (file.is_regular_file()) Cdn.Serve(path.substr(root.size()), Files::Read(path));
        }
    }

    GameFiles Game() const {
        GameFiles files = {{"src/main.lua", Main},
                           {"app.json", R"({"lazy": ["web/*"]})"},
                           {"config.json", fmt::format(R"({{"cdn_url": "{}"}})", Cdn.Url("/"))}};
        for (const int hertz : {400, 800, 1200, 1600})
            files[fmt::format("assets/{}.wav", hertz)] = Wav(hertz, 2);
        for (const int hertz : {3000, 4000}) files[fmt::format("assets/web/{}.wav", hertz)] = Wav(hertz, 2);
        return files;
    }

    /// Runs the code, listens, and gives what the code returned.
    std::string Do(const std::string& code, double seconds = 0.06) {
        const std::string results = Client.Run(code);
        Hear.Listen(seconds);
        return results;
    }

    /// Waits for a fetch that must have been started already, and then for a crossfade.
    void AwaitFetch(const std::string& path) {
        // Waiting for the local copy first means that the load below cannot be what started the
        // fetch. A request that failed to start one is therefore not hidden by this helper.
        Client.StepUntil([&] { return ResManager::IsLocalAsset(path); });
        bool done = false;
        ResManager::TryLoadAsset(path, [&](auto&&...) { done = true; });
        Client.StepUntil([&] { return done; });
        // A little more than the three seconds that a crossfade takes.
        Hear.Listen(3.2);
    }

    /// Expects each clip's loader to have one reference for every source with that clip, and gives their sum.
    static int CheckReferences() {
        // Counts sources per clip, so two channels playing the same clip add up to two references
        // on one loader.
        std::map<Object*, int> users;
        for (auto* source : AudioManager::Instance().GetSceneObject().GetComponents<AudioSource>(
                 SceneObject::Reach::Children)) {
            if (source->Clip()) ++users[source->Clip()];
        }
        int sum = 0;
        for (const auto& loader : AbstractLoader::All()) {
            if (&loader->Type() != &ClassOf<AudioClip>()) continue;
            // The map gives 0 for a clip that no source holds, so a loader that kept a reference
            // too many fails here as well.
            EXPECT_EQ(loader->RefCount(), users[loader->ResultObject()]) << loader->Url();
            sum += loader->RefCount();
        }
        return sum;
    }

    // The order matters: Game() puts the server's address into the configuration while the client
    // is being built, and the ears need the client. Destruction runs the other way, so the server
    // outlives the client.
    ScriptedServer Cdn;
    TestClient Client{{Game()}};
    Ears Hear{Client};
};

TEST_F(Audio, MusicCrossfadesAndFadesToSilence) {
    Do("audio.MusicVolume = 0.8 audio:PlayBGM('400.wav')", 3.2);
    EXPECT_NEAR(Hear.Level(400), 0.8, Near);
    // The last argument scales the music volume: 0.8 * 0.5 gives the 0.4 that the new track rises
    // to.
    Client.Run("audio:PlayBGM('800.wav', true, false, false, 0.5)");
    for (const double elapsed : {0.4, 0.8, 1.2, 1.6}) {
        Hear.Listen(0.4);
        EXPECT_NEAR(Hear.Level(400), 0.8 * Quartic(elapsed, 3), Near);
        EXPECT_NEAR(Hear.Level(800), 0.4 * (1 - Quartic(elapsed, 3)), Near);
    }
    // During the crossfade the old and the new track both hold a clip. After 1.6 + 1.6 seconds the
    // fade is over and the old one has been given back.
    EXPECT_EQ(CheckReferences(), 2);
    Hear.Listen(1.6);
    EXPECT_EQ(CheckReferences(), 1);

    // An empty path fades the music out over the same three seconds with nothing to follow it.
    Do("audio:PlayBGM('', true, false, true)", 0.8);
    EXPECT_NEAR(Hear.Level(800), 0.4 * Quartic(0.8, 3), Near);
    Hear.Listen(2.4);
    EXPECT_EQ(CheckReferences(), 0);
}

TEST_F(Audio, TheSameTrackGoesOnUnlessItWasStopped) {
    const auto timeAfter = [&](const std::string& code) {
        Do(code, 0.2);
        return std::stod(Client.Eval("audio:GetBGMTime()"));
    };
    EXPECT_NEAR(timeAfter("audio:PlayBGM('400.wav')"), 0.2, 1e-3);
    // 0.2 + 0.2 seconds: the second request lets the track run on instead of starting it again.
    EXPECT_NEAR(timeAfter("audio:PlayBGM('400.wav')"), 0.4, 1e-3);
    EXPECT_NEAR(Hear.Level(400), 1, Near) << "a request ends the crossfade";
    EXPECT_NEAR(timeAfter("audio:SetBGMTime(1) audio:PauseBGM()"), 1, 1e-3);
    EXPECT_NEAR(timeAfter("audio:ResumeBGM()"), 1.2, 1e-3);
    // After a stop the same path starts from zero, and it reaches its volume of 0.5 without a
    // fade-in.
    EXPECT_NEAR(timeAfter("audio:StopBGM() audio:PlayBGM('400.wav', false, false, false, 0.5)"), 0.2, 1e-3);
    EXPECT_NEAR(Hear.Level(400), 0.5, Near);
    // This track does not loop, so the two-second clip has run out after 2.2 seconds.
    Hear.Listen(2);
    EXPECT_NEAR(Hear.Level(400), 0, Near);
}

TEST_F(Audio, TheSwitches) {
    Do("audio:PlayBGM('400.wav') play('1600.wav', {loop = true})", 3.2);
    Do("audio.MusicOn, audio.SoundOn, audio.SoundVolume = false, false, 0.1");
    EXPECT_NEAR(Hear.Level(400), 0, Near);
    EXPECT_NEAR(Hear.Level(1600), 1, Near) << "a sound that plays is left alone";
    // A lazy clip is requested on purpose: had a refused sound still started a fetch, the server's
    // list of targets at the end would not be empty.
    for (const char* mode : {"PlaySFX", "PlayBSFX", "PlayCSFX", "PlaySFXCloseBGM"}) {
        EXPECT_EQ(Do(fmt::format("return play('web/3000.wav', nil, '{}')", mode)), "false, -1");
    }

    Do("audio:PlayBGM('800.wav')");
    // The one reference belongs to the looping 1600 tone. With the music off, neither the old nor
    // the requested track holds a clip, yet the request is remembered and plays once the switch is
    // on.
    EXPECT_EQ(CheckReferences(), 1);
    Do("audio.MusicOn = true", 3.2);
    EXPECT_NEAR(Hear.Level(800), 1, Near);
    // The third argument makes the track play although the music is switched off.
    Do("audio.MusicOn = false audio:PlayBGM('1200.wav', true, true)", 3.2);
    EXPECT_NEAR(Hear.Level(1200), 1, Near);
    EXPECT_THAT(Cdn.Targets(), testing::IsEmpty());
}

TEST_F(Audio, ACSoundDucksTheMusicUntilItEnds) {
    Do("audio:PlayBGM('400.wav')", 3.2);
    Do("play('800.wav')", 1);
    EXPECT_NEAR(Hear.Level(400), 1, Near);
    // Channel 0 is still busy with the 800 tone, which lasts two seconds, so the C sound gets
    // channel 1.
    EXPECT_EQ(Do("return play('1200.wav', nil, 'PlayCSFX')", 0.5), "true, 1");
    EXPECT_NEAR(Hear.Level(400), 0.86, Near);
    Hear.Listen(1);
    EXPECT_NEAR(Hear.Level(400), 0.71, Near);

    // The second C sound takes over the channel of the first, which is cut off, and the music
    // stays low without rising in between.
    EXPECT_EQ(Do("return play('1600.wav', nil, 'PlayCSFX')", 1.9), "true, 1");
    EXPECT_NEAR(Hear.Level(400), 0.71, Near);
    EXPECT_NEAR(Hear.Level(1200), 0, Near);
    // 1.9 + 0.6 seconds is half a second after the end of the two-second tone, and the music is
    // about halfway back from 0.71 to 1.
    Hear.Listen(0.6);
    EXPECT_NEAR(Hear.Level(400), 0.85, Near);
    Hear.Listen(0.6);
    EXPECT_NEAR(Hear.Level(400), 1, Near);

    Do("audio.MusicVolume = 0.3 play('1200.wav', nil, 'PlayCSFX')", 1.5);
    EXPECT_NEAR(Hear.Level(400), 0.2, Near);
}

TEST_F(Audio, FadesAreTimedFromTheRequestAndFollowTheSetting) {
    // The fade-in waits for the delay, but the fade-out is counted from the request. It begins at
    // 2 - 0.5 = 1.5 seconds and ends at 2, while the delayed clip itself runs until 2.3.
    Do("play('800.wav', {delay = 0.3, volume = 0.8, fadeIn = 1, fadeOut = 0.5})", 0.3);
    EXPECT_NEAR(Hear.Level(800), 0, Near);
    Hear.Listen(0.34);
    EXPECT_NEAR(Hear.Level(800), 0.8 * (1 - Quartic(0.3, 1)), NearOnASlope);
    // The setting reaches a sound that is already playing: 0.8 * 0.5 = 0.4.
    Do("audio.SoundVolume = 0.5", 0.84);
    EXPECT_NEAR(Hear.Level(800), 0.4, Near);
    // 1.64 seconds have passed. Less the lag of two frames that is 1.6, which is 0.1 into the
    // fade-out.
    Hear.Listen(0.16);
    EXPECT_NEAR(Hear.Level(800), 0.4 * Quartic(0.1, 0.5), NearOnASlope);
    Hear.Listen(0.44);
    EXPECT_NEAR(Hear.Level(800), 0, Near);
    EXPECT_EQ(CheckReferences(), 1) << "it is silent before its end";
}

TEST_F(Audio, SoundsHaveAPlaceAndAReach) {
    // The first sound is given both an object to follow and a position on the opposite side;
    // hearing it on the left shows that the followed object wins. The last has no place and keeps
    // its level wherever the listener goes.
    Do(R"(rider = SceneObject.New().Transform
          rider:SetPosition(-10, 0, 0)
          play('400.wav', {follow = rider, at = Vector3.New(10, 0, 0)})
          play('800.wav', {at = Vector3.New(0, 0, 6), distance = 11})
          play('1200.wav', {at = Vector3.New(0, 0, 50)})
          play('1600.wav'))");
    EXPECT_GT(Hear.Level(400, Ears::Left), 3 * Hear.Level(400, Ears::Right));
    EXPECT_NEAR(Hear.Level(800), 0.5, 0.05);
    EXPECT_NEAR(Hear.Level(1200), 0, Near);

    // The listener is now one unit from the 1200 tone and 43 units from the 800 tone, which is far
    // beyond that sound's distance of 11.
    Do("rider:SetPosition(10, 0, 49) audio:SetListenerPosition(Vector3.New(0, 0, 49))");
    EXPECT_GT(Hear.Level(400, Ears::Right), 3 * Hear.Level(400, Ears::Left));
    EXPECT_NEAR(Hear.Level(800), 0, Near);
    EXPECT_NEAR(Hear.Level(1200), 1, 0.1);
    EXPECT_NEAR(Hear.Level(1600), 1, Near);
    // The sound outlives the object it followed and is still heard on the right.
    Do("Object.DestroyNow(rider.SceneObject)");
    EXPECT_GT(Hear.Level(400, Ears::Right), 1);
}

TEST_F(Audio, TheThirtyFirstSoundTakesTheFirstChannelOfTheLowestPriority) {
    // Three sounds and 27 silent ones fill channels 0 to 29. Priority 3 is the lowest and is
    // shared by channels 1 and 2, so the next sound takes channel 1, even though its own priority
    // is lower still.
    Do(R"(play('400.wav', {priority = 5}) play('800.wav', {priority = 3}) play('1200.wav', {priority = 3})
          for _ = 3, 29 do play('400.wav', {priority = 9, volume = 0}) end)");
    EXPECT_NEAR(Hear.Level(800), 1, Near);
    EXPECT_EQ(Do("return play('1600.wav', {priority = 1})"), "true, 1");
    EXPECT_NEAR(Hear.Level(800), 0, Near);
    for (const int hertz : {400, 1200, 1600}) EXPECT_NEAR(Hear.Level(hertz), 1, Near);
    EXPECT_EQ(CheckReferences(), 30);

    Do("for i = 0, 29 do audio:StopSFX(i) end");
    // With every channel at the largest 32-bit priority, the next sound goes to the last channel,
    // 29, and not to the first.
    for (int i = 0; i < 30; ++i) Do("play('400.wav', {priority = 2 ^ 31 - 1})", 0.02);
    EXPECT_EQ(Client.Eval("play('800.wav')"), "true, 29");
    EXPECT_TRUE(SceneObject::Find("/AudioController/SFX29"));
}

TEST_F(Audio, TheGlobalSpeedReachesSoundsAndNewMusic) {
    Do("audio:PlayBGM('400.wav')", 3.2);
    // Own and global speed multiply: 800 * 1.25 * 2 is heard at 2000. The sound with ownSpeed
    // ignores the global speed, and so does the music that is already playing.
    Do("play('800.wav', {speed = 1.25}) play('1200.wav', {ownSpeed = true}) audio:SetSFXGlobalSpeed(2)");
    for (const int hertz : {400, 2000, 1200}) EXPECT_NEAR(Hear.Level(hertz), 1, Near) << hertz;
    // At 2.5 times the speed the two-second clip lasts 0.8 seconds, so it has ended by now.
    Hear.Listen(0.8);
    EXPECT_NEAR(Hear.Level(2000), 0, Near);
    Do("audio:PlayBGM('1600.wav')", 3.2);
    EXPECT_NEAR(Hear.Level(3200), 1, Near);
}

TEST_F(Audio, BSoundsWidgetSoundsAndChannelNumbers) {
    EXPECT_EQ(Do("play('400.wav') return play('800.wav', nil, 'PlayBSFX')"), "true, 1");
    // B sounds share a channel. While one plays, a second request reports success with that
    // channel but is not heard.
    EXPECT_EQ(Do("return play('1200.wav', nil, 'PlayBSFX')"), "true, 1");
    EXPECT_NEAR(Hear.Level(1200), 0, Near);
    // Numbers below zero, the unused channel 2 and 30, one past the last channel, must all be
    // accepted without effect.
    Do("for _, i in ipairs{-1, -2 ^ 31, 2, 30} do audio:StopSFX(i) audio:SetSFXSourceVolume(i, 0) end");
    // The channel's own volume and the setting multiply: 0.5 * 0.5 = 0.25.
    Do("audio.SoundVolume = 0.5 audio:SetSFXSourceVolume(0, 0.5) audio:StopSFX(1)");
    EXPECT_NEAR(Hear.Level(400), 0.25, Near);
    EXPECT_EQ(Do("return play('1200.wav', nil, 'PlayBSFX')"), "true, 1");
    EXPECT_NEAR(Hear.Level(1200), 0.5, Near);

    const ClipLoan click("1600.wav");
    // Channels 0 and 1 are taken, so the widget's sound gets the third, and 0.8 * 0.5 gives its
    // level of 0.4.
    EXPECT_EQ(AudioManager::PlayWidgetSFX(click.Clip(), 0.8f)->Name(), "SFX02");
    EXPECT_EQ(AudioManager::PlayWidgetSFX(nullptr, 1), nullptr);
    Hear.Listen(0.06);
    EXPECT_NEAR(Hear.Level(1600), 0.4, Near);
}

TEST_F(Audio, ClosingFadesTheMusicFromItsOwnVolumeAndThenPlaysEveryHeldSound) {
    Do("audio.MusicVolume = 0.3 audio:PlayBGM('400.wav')", 3.2);
    Do("play('800.wav', nil, 'PlaySFXCloseBGM')", 0.12);
    // The fade takes 0.75 seconds and starts from the music's own 0.3, which leaves about 0.18
    // here.
    EXPECT_NEAR(Hear.Level(400), 0.3 * Quartic(0.09, 0.75), Near);
    // Held sounds already own their channels, so stopping channel 2 drops the 1600 tone before it
    // was ever heard.
    Do("play('1200.wav', nil, 'PlaySFXCloseBGM') play('1600.wav', nil, 'PlaySFXCloseBGM') audio:StopSFX(2)",
       0.6);
    EXPECT_NEAR(Hear.Level(800) + Hear.Level(1200), 0, Near);
    Hear.Listen(1.5);
    EXPECT_NEAR(Hear.Level(400) + Hear.Level(1600), 0, Near);
    EXPECT_NEAR(Hear.Level(800), 1, Near);
    EXPECT_NEAR(Hear.Level(1200), 1, Near);
    Hear.Listen(1);
    EXPECT_EQ(CheckReferences(), 1);
}

TEST_F(Audio, AClosedSoundChannelFadesOutOverOneAndAHalfSecondsAndIsThenReleased) {
    EXPECT_EQ(Do("audio.SoundVolume = 0.8 local _, low = play('400.wav', {loop = true}) "
                 "return low, select(2, play('800.wav', {loop = true}))"),
              "0, 1");
    AudioManager::Instance().AddCloseQueue(0);
    AudioManager::Instance().AddCloseQueue(-1);  // closes nothing
    // A third of the way the level is 0.8 * (2/3)^4, about 0.16, and two thirds of the way about
    // 0.01. The neighbouring channel must not change.
    for (const double elapsed : {0.5, 1.0}) {
        Hear.Listen(0.5);
        EXPECT_NEAR(Hear.Level(400), 0.8 * Quartic(elapsed, 1.5), NearOnASlope);
        EXPECT_NEAR(Hear.Level(800), 0.8, Near);
    }
    Hear.Listen(0.56);
    EXPECT_NEAR(Hear.Level(400), 0, Near);
    EXPECT_NEAR(Hear.Level(800), 0.8, Near);
    // Its clip is given back, and the channel serves the next sound.
    EXPECT_EQ(CheckReferences(), 1);
    EXPECT_EQ(Do("return play('1200.wav')"), "true, 0");
    EXPECT_NEAR(Hear.Level(1200), 0.8, Near);
}

TEST_F(Audio, AHeldSoundPlaysAlsoWhenTheMusicSourceIsDestroyed) {
    // With the music source gone there is no fade left to wait for, and the sound must not stay
    // held.
    Do("play('800.wav', nil, 'PlaySFXCloseBGM') Object.Destroy(audio:GetComponent(AudioSource))", 0.1);
    EXPECT_NEAR(Hear.Level(800), 1, Near);
}

TEST_F(Audio, AClipGoesWithItsLoader) {
    // The reference does not keep the clip alive; it turns empty when the loader is released.
    const Ref<AudioClip> clip = ResManager::LoadAsset<AudioClip>("400.wav");
    ASSERT_TRUE(clip);
    AbstractLoader::GetCacheLoader<AssetLoader>("400.wav", ClassOf<AudioClip>())->Release(true);
    EXPECT_FALSE(clip);
}

TEST_F(Audio, WhilePausedOnlyTheCrossfadeGoesOn) {
    Do("audio:PlayBGM('400.wav') play('800.wav', {fadeIn = 1}) audio:SetPause(true)", 1.6);
    EXPECT_NEAR(Hear.Level(400), 1 - Quartic(1.6, 3), Near);
    EXPECT_NEAR(Hear.Level(800), 0, Near);
    // After 2.6 seconds an unpaused sound would have ended and returned its clip. The pause holds
    // it, so both references remain.
    Hear.Listen(1);
    EXPECT_EQ(CheckReferences(), 2);
    Application::SetPaused(true);
    Application::SetPaused(false);
    Client.Step();
    EXPECT_EQ(CheckReferences(), 1);
}

TEST_F(Audio, ALazySoundFailsAndIsFetched) {
    Do("audio:PlayBGM('400.wav')", 3.2);
    // The request fails because the clip is not local, but it still starts the fetch and closes
    // the music. The sound is not played on arrival; a new request is needed.
    EXPECT_EQ(Client.Eval("play('web/3000.wav', nil, 'PlaySFXCloseBGM')"), "false, -1");
    AwaitFetch("web/3000.wav");
    EXPECT_NEAR(Hear.Level(400) + Hear.Level(3000), 0, Near);
    EXPECT_EQ(Do("return play('web/3000.wav')"), "true, 0");
    EXPECT_NEAR(Hear.Level(3000), 1, Near);
}

TEST_F(Audio, OfLazyTracksTheLastPlaysEvenWhenAskedForTwice) {
    Do("audio:PlayBGM('400.wav')", 3.2);
    // The repeated request comes while its own fetch is running and must not cancel it. Both files
    // are then awaited, so that the track given up has had its chance to take over.
    Client.Run("audio:PlayBGM('web/3000.wav') audio:PlayBGM('web/4000.wav') audio:PlayBGM('web/4000.wav')");
    AwaitFetch("web/4000.wav");
    AwaitFetch("web/3000.wav");
    EXPECT_NEAR(Hear.Level(4000), 1, Near);
    EXPECT_EQ(CheckReferences(), 1);
    for (const auto& loader : AbstractLoader::All()) EXPECT_NE(loader->Url(), "web/3000.wav");
}

TEST_F(Audio, AFetchedTrackHeedsTheSwitchUnlessForced) {
    Do("audio:PlayBGM('400.wav')", 3.2);
    // The switch goes off between request and arrival, so the track stays silent when it comes,
    // but it is kept and plays once the music is on again.
    Client.Run("audio:PlayBGM('web/3000.wav') audio.MusicOn = false");
    AwaitFetch("web/3000.wav");
    EXPECT_NEAR(Hear.Level(400) + Hear.Level(3000), 0, Near);
    Do("audio.MusicOn = true", 3.2);
    EXPECT_NEAR(Hear.Level(3000), 1, Near);

    // With game time stopped, the track arrives while the old one is still fading out.
    Client.Run("Time.TimeScale = 0 audio.MusicOn = false audio:PlayBGM('web/4000.wav', true, true, true)");
    AwaitFetch("web/4000.wav");
    Do("Time.TimeScale = 1", 3.2);
    EXPECT_NEAR(Hear.Level(4000), 1, Near);
    EXPECT_EQ(CheckReferences(), 1);
}

TEST_F(Audio, ADamagedClipFailsItsRequestAndDisturbsNothing) {
    BundleWriter update;
    update.Add({.Path = "800.wav", .Assets = {{"800", "AudioClip"}}}, "RIFF and then nothing of use");
    // A file at this path is preferred to the packaged clip, so the damaged one is what gets
    // loaded.
    const std::string path = FileUtils::GetDataResPath2("800.wav.bytes");
    Files::CreateDirectoryOf(path);
    Files::Replace(path, update.Finish("800.wav.bytes"));

    Do("audio:PlayBGM('400.wav') play('1200.wav', {loop = true}, 'PlayCSFX')", 3.2);
    // Neither failure may touch what is playing: the music goes on, and the C channel stays with
    // the 1200 tone.
    EXPECT_EQ(Do("audio:PlayBGM('800.wav') return play('800.wav', nil, 'PlayCSFX')"), "false, -1");
    EXPECT_THAT(Client.TakeErrors(),
                Contains(AllOf(HasSubstr("800.wav"), HasSubstr("the sound is damaged"))));
    EXPECT_EQ(Do("return play('')"), "false, -1");
    // The looping C sound keeps the music ducked at about 0.71, hence the low bound.
    EXPECT_GT(Hear.Level(400), 0.6);
    EXPECT_NEAR(Hear.Level(1200), 1, Near);
    EXPECT_EQ(CheckReferences(), 2);

    const TempDirectory other;
    const auto pack = [&] { Pack(other, {{"assets/bad.ogg", "OggS"}}); };
    EXPECT_THAT(pack, testing::ThrowsMessage<Failure>(HasSubstr("bad.ogg")));
}

TEST_F(Audio, ReferencesStayBalancedThroughARandomRun) {
    const std::vector<std::string> paths = {"400.wav",      "800.wav",      "1200.wav",
                                            "web/3000.wav", "web/4000.wav", ""};
    // {0} is the path, {1} to {3} are booleans and {4} is a number; doubled braces become the
    // braces of Lua tables.
    const std::vector<std::string> actions = {
        "audio:PlayBGM('{0}', {1}, {2}, {3})",
        "audio:PlayBGM('{0}', {1}, {2}, {3})",
        "for _ = 1, {4} do play('{0}', {{priority = {4}, loop = {1}}}) end",
        "play('{0}', {{loop = {1}}}, 'PlayBSFX')",
        "play('{0}', {{delay = {4} / 30}}, 'PlayCSFX')",
        "play('{0}', nil, 'PlaySFXCloseBGM')",
        "audio:StopSFX({4})",
        "audio:StopBGM()",
        "audio.MusicOn, audio.SoundOn = {1}, {2} or {3}",
        "ResManager.DisposeUnusedLoaders()"};
    // The fixed seed repeats the same run each time, and the trace below names the code that broke
    // the balance.
    std::mt19937 random(8);
    const auto coin = [&] { return random() % 2 == 0; };
    for (int round = 1; round <= 600 && !HasFailure(); ++round) {
        const std::string& path = paths[random() % paths.size()];
        const bool first = coin(), second = coin(), third = coin();
        // 0 to 31 goes past the last channel, 29, and also serves as a repeat count, a priority
        // and a delay of up to about a second.
        const auto number = random() % 32;
        const std::string code =
            fmt::format(fmt::runtime(actions[random() % actions.size()]), path, first, second, third, number);
        SCOPED_TRACE(code);
        Client.Run(code);
        // About one round in eight runs 50 frames. The others run one or none, so that requests
        // pile up within a frame.
        Client.Step(random() % 8 == 0 ? 50 : random() % 2);
        CheckReferences();
        if (round % 3 == 0 && round < 12) Client.Restart();  // Amid the fetches.
        if (round % 100 != 0) continue;
        // A reset must give every reference back; the restart then provides a manager for the next
        // rounds.
        AudioManager::Reset();
        EXPECT_EQ(CheckReferences(), 0);
        Client.Restart();
    }
    // The random run may have left the sound switched off.
    EXPECT_EQ(Do("audio.SoundOn = true return play('400.wav')"), "true, 0");
    EXPECT_NEAR(Hear.Level(400), 1, Near);
}

TEST(AudioChannels, WithoutAUsableTemplateNoSoundIsServed) {
    TestClient client({{{"assets/Prefabs/Audio/SFX.object", "{}"}, {"assets/400.wav", Wav(400, 1)}}});
    EXPECT_THAT(client.TakeErrors(), Contains(HasSubstr("'Prefabs/Audio/SFX' gives no audio source")));
    EXPECT_EQ(client.Eval("AudioManager.Instance:PlaySFX('400.wav')"), "false, -1");
}

TEST(AudioSettings, TheySurviveTheProcessAlsoWhenSetBeforeTheFirstRead) {
    const TempDirectory data;
    const auto start = [&](const std::string& code, const std::string& expected) {
        // Every start has a process of its own, so the values it finds can only have come from the
        // data directory.
        InChildProcess([&] {
            TestClient client({.DataDirectory = data.Path()});
            EXPECT_EQ(client.Run("local a, s = AudioManager.Instance, UISoundSettings " + code +
                                 " return a.MusicOn, a.SoundOn, a.MusicVolume, a.SoundVolume"),
                      expected);
        });
    };
    start("", "true, true, 1, 1");
    start("a.SoundOn, s.soundVolume, a.MusicOn, a.MusicVolume = false, 0, false, 0.25",
          "false, false, 0.25, 0");
    start("", "false, false, 0.25, 0");
    // Volumes are limited to the range from 0 to 1 before they are stored.
    start("a.MusicVolume, a.SoundVolume = -3, 3", "false, false, 0, 1");

    TestClient client({.DataDirectory = data.Path()});
    // The default of 9 tells a stored 0 from a missing key.
    EXPECT_EQ(Preferences::GetInt("Drovia.IsSoundOn", 9), 0);
    // Values other than 0 and 1 are read too: 2 counts as on and -1 as off.
    Preferences::SetInt("Drovia.IsSoundOn", 2);
    Preferences::SetInt("Drovia.IsMusicOn", -1);
    Preferences::DeleteKey("Drovia.Sound.Volume");
    // The volume is 1 already, and setting it to the same value writes no key.
    client.Run("UISoundSettings.soundVolume = 1");
    EXPECT_FALSE(Preferences::HasKey("Drovia.Sound.Volume"));
    EXPECT_EQ(client.Eval("UISoundSettings.soundOn, UISoundSettings.musicOn"), "true, false");
}

}  // namespace
}  // namespace qel::test
