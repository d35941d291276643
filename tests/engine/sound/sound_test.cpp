/*
 * Plays generated and sample sounds and checks what is heard, by the level of a tone, by single
 * samples or by the source's own time. In the main fixture the Lua global "source" plays clips
 * defined from C++, and Ears gathers the output while the client runs. Tones differ in frequency,
 * so a level tells which clip, channel or part of a clip is sounding. Further tests feed damaged
 * files to the decoder, or reopen the output on drivers of the sound library, where time is real.
 */
#include "engine/base/files.h"
#include "engine/host/system_info.h"
#include "engine/reflect/lua_types.h"
#include "engine/sound/audio_source.h"
#include "engine/sound/sound_output.h"
#include "engine/world/application.h"
#include "engine/world/scene_object.h"
#include "support/ears.h"
#include "support/mutation.h"

#include <gmock/gmock.h>
#include <sanitizer/lsan_interface.h>

#include <thread>

namespace qel::test {
namespace {

using testing::HasSubstr;

// The tolerance for levels, on a scale where one clip at full volume measures 1.
constexpr double Near = 0.02;

// "file" holds the bytes of a sound, not a path. Recording throws a Failure for bytes it refuses.
AudioClip& MakeClip(std::string file) {
    return Create<AudioClip>(std::make_shared<const Recording>(std::move(file)));
}

std::string SampleFile(const std::string& name) {
    return Files::Read(SourcePath("examples/siege/assets/" + name));
}

class Sound : public testing::Test {
protected:
    Sound() { Client.Run("source = SceneObject.New():AddComponent(AudioSource)"); }

    /// Makes a clip, as a Lua global.
    void Define(const char* name, std::string file) {
        Lua::Push(Lua::State(), &MakeClip(std::move(file)));
        lua_setglobal(Lua::State(), name);
    }

    /// Runs the code, and listens until its effect has settled.
    void Do(const std::string& code) {
        Client.Run(code);
        // These 0.04 s count as playing time, so the times expected after a call of Do include
        // them.
        Hear.Listen(0.04);
    }

    // Eval answers in text; std::stod throws if the expression does not give a number.
    double Number(const std::string& expression) { return std::stod(Client.Eval(expression)); }

    TestClient Client;
    Ears Hear{Client};
};

TEST_F(Sound, ShortAndStreamedClipsPlaySeekPauseAndLoop) {
    // Two tones of 1 s make a clip that is held whole, two of 6 s one that is streamed. Both have
    // to behave alike.
    for (const double half : {1.0, 6.0}) {
        SCOPED_TRACE(half);
        Define("clip", Wav({{{1000}, half}, {{2000}, half}}));
        EXPECT_EQ(Client.Eval("clip.Length, clip.IsStreamed"), half == 1 ? "2, false" : "12, true");
        Do("source.Clip, source.Loop = clip, true source:Play()");
        EXPECT_NEAR(Hear.Level(1000), 1, Near);
        // The source now stands at half + 0.04 s, just inside the second tone.
        Hear.Listen(half);
        EXPECT_NEAR(Hear.Level(2000), 1, Near);

        Do("source:Pause()");
        // A pause as long as half the clip must leave the time where it was, at half + 0.04 s.
        Hear.Listen(half);
        EXPECT_NEAR(Hear.Level(2000), 0, Near);
        EXPECT_EQ(Client.Eval("source.IsPlaying"), "false");
        EXPECT_NEAR(Number("source.Time"), half + 0.04, 1e-3);
        Do("source:Resume()");
        // Half + 0.04 s before the pause, 0.04 s in Do and another half add up to one lap and 0.08
        // s, so the first tone is heard again.
        Hear.Listen(half);
        EXPECT_NEAR(Hear.Level(1000), 1, Near);
        EXPECT_NEAR(Number("source.Time"), 0.08, 1e-3);

        // So near the end, the next lap is queued already when the loop is switched off.
        Do("source.Time = clip.Length - 0.2");
        Do("source.Loop = false");
        EXPECT_NEAR(Hear.Level(2000), 1, Near);
        // Two calls of Do have used 0.08 of the last 0.2 s, so 0.12 s are left and this goes past
        // the end. A lap that was still queued would be heard here.
        Hear.Listen(0.16);
        EXPECT_NEAR(Hear.Level(1000) + Hear.Level(2000), 0, Near);
        EXPECT_EQ(Client.Eval("source.IsPlaying, source.Time"), "false, 0");
    }
}

TEST_F(Sound, AStreamedOggSoundsLikeItsDecodedFile) {
    const std::string file = SampleFile("music/hall.ogg");
    SoundFile decoded(file);
    const auto [channels, rate, frames] = decoded.Format();
    ASSERT_EQ(rate, SoundOutput::SampleRate);
    ASSERT_EQ(channels, 2);
    std::vector<int16_t> samples(frames * 2);
    ASSERT_TRUE(decoded.Read(0, samples));

    Define("clip", file);
    ASSERT_EQ(Client.Eval("clip.IsStreamed"), "true");
    Client.Run("source.Clip, source.Loop = clip, true source.Time = 9 source:Play()");
    // Starting at 9 s and listening for the whole length takes the stream across the seam of its
    // loop.
    Hear.Listen(static_cast<double>(frames) / rate);
    // The limiter looks a millisecond ahead.
    const int64_t latency = rate / 1000;
    double worst = 0;
    // The first tenth of a second is left out of the comparison.
    for (int64_t i = rate / 10; i < std::ssize(Hear.Samples()); ++i) {
        // The frame number wraps at the clip's end before it is doubled; doubling then picks the
        // first of the two interleaved channels. Dividing by 32768 brings 16-bit samples to the
        // range of -1 to 1.
        const double expected = samples[(9 * rate + i - latency) % frames * 2] / 32768.0;
        worst = std::max(worst, std::abs(Hear.Samples()[i] - expected));
    }
    EXPECT_LT(worst, 0.001);
}

TEST_F(Sound, ScheduledClipsJoinToTheSample) {
    // At frequency 0 the clip stays above the threshold used below for its whole length, with no
    // zero crossings, so its edges can be found to the sample.
    Define("step", Wav(0, 0.123));
    Client.Run(R"(
        local second = SceneObject.New():AddComponent(AudioSource)
        source.Clip, second.Clip = step, step
        source:PlayDelayed(0.505)
        second:PlayScheduled(SoundOutput.Now + 0.505 + step.Length))");
    // A source that still waits for its delay already counts as playing.
    EXPECT_EQ(Client.Eval("source.IsPlaying"), "true");
    Hear.Listen(1);
    const auto sounds = [](float sample) { return sample > 0.005f; };
    const auto begin = std::ranges::find_if(Hear.Samples(), sounds);
    const auto end = std::find_if_not(begin, Hear.Samples().end(), sounds);
    // The delay of 0.505 s and the limiter's millisecond make 0.506 s.
    EXPECT_NEAR(begin - Hear.Samples().begin(), 0.506 * SoundOutput::SampleRate, 2);
    // Two clips of 0.123 s make 0.246 s. A silent sample between them would end the search at the
    // first clip and give half of that.
    EXPECT_NEAR(end - begin, 0.246 * SoundOutput::SampleRate, 2);
}

TEST_F(Sound, SettingsShapeWhatIsHeard) {
    Define("clip", Wav(1000, 1));
    struct Case {
        const char* Settings;
        double Frequency, Left, Right;
    };
    const double Side = 1.68;  // One speaker alone, against its share of the middle.
    // Levels fall as the minimum distance over the distance, 1/4 at 4 units. Beyond MaxDistance
    // they fall no further: at 8 units with limits of 2 and 4, 2/4 = 0.5 remains. The linear
    // rolloff gives (5 - 4) / (5 - 1) = 0.25. Half a blend keeps the flat half even 1000 units
    // away. A listener at z = 4 turned 90 degrees about y looks along x, so a source at z = 5 is
    // on its left. The last case only asks that absurd values end in silence.
    for (const Case& c : std::vector<Case>{
             {"s.Volume = 0.25", 1000, 0.25, 0.25},
             {"s.Volume = 7", 1000, 1, 1},
             {"s.Mute = true", 1000, 0, 0},
             {"s.Pitch = 1.5", 1500, 1, 1},
             {"s.SpatialBlend = 0 at(9, 0, 0)", 1000, 1, 1},
             {"at(1, 0, 0)", 1000, 0, Side},
             {"at(-4, 0, 0)", 1000, Side / 4, 0},
             {"at(0, 0, 8) s.MinDistance, s.MaxDistance = 2, 4", 1000, 0.5, 0.5},
             {"at(0, 0, 4) s.MaxDistance, s.Rolloff = 5, DistanceRolloff.Linear", 1000, 0.25, 0.25},
             {"at(0, 0, 1000) s.SpatialBlend = 0.5", 1000, 0.5, 0.5},
             {"at(0, 0, 5) ears:SetPosition(0, 0, 4) ears.EulerAngles = Vector3.New(0, 90, 0)", 1000, Side,
              0},
             {"at(3e38, 0, 0) s.Pitch, s.MinDistance, s.Spread = 3e38, -1, 3e38", 1000, 0, 0},
         }) {
        SCOPED_TRACE(c.Settings);
        // The settings come last so that they can override the blend of 1 set here. "s" is a
        // global because the Destroy below runs as a separate script.
        Do(fmt::format(R"(
            local ears = SceneObject.New():AddComponent(AudioListener).Transform
            s = SceneObject.New():AddComponent(AudioSource)
            local function at(...) s.Transform:SetPosition(...) end
            s.Clip, s.SpatialBlend = clip, 1
            s:Play()
            {})",
                       c.Settings));
        EXPECT_NEAR(Hear.Level(c.Frequency, Ears::Left), c.Left, 0.05);
        EXPECT_NEAR(Hear.Level(c.Frequency, Ears::Right), c.Right, 0.05);
        Do("Object.Destroy(s.SceneObject)");
    }
}

TEST_F(Sound, StereoSpreadAndDoppler) {
    // One stretch of 9 s with two channels, 1000 Hz on the left and 2000 Hz on the right.
    Define("stereo", Wav({{{1000, 2000}, 9}}));
    Do("source.Clip = stereo source:Play()");
    EXPECT_GT(Hear.Level(1000, Ears::Left), 1);
    EXPECT_NEAR(Hear.Level(1000, Ears::Right) + Hear.Level(2000, Ears::Left), 0, Near);

    // At 100 units the source is still within its MinDistance of 500, so only the direction
    // changes what is heard: the left channel's tone moves to the right ear.
    Do("source.SpatialBlend, source.MinDistance = 1, 500 source.Transform:SetPosition(100, 0, 0)");
    EXPECT_GT(Hear.Level(1000, Ears::Right), 10 * Hear.Level(1000, Ears::Left));
    Do("source.Spread = 360");
    EXPECT_NEAR(Hear.Level(1000, Ears::Right), Hear.Level(1000, Ears::Left), 0.05);

    // The source moves away at a quarter of the speed of sound, which lowers each tone by 343 /
    // (343 + 343 / 4) = 0.8, so 2000 Hz arrive as 1600.
    Do("source.DopplerLevel = 1 "
       "UpdateBeat:Add(function(dt) source.Transform:AddPosition(343 / 4 * dt, 0, 0, true) end)");
    EXPECT_GT(Hear.Level(1600), 10 * Hear.Level(2000));
}

TEST_F(Sound, OneShotsOverlapAndEndWithTheirSource) {
    Define("low", Wav(1000, 5));
    Define("high", Wav(2000, 0.2));
    // A one-shot's own volume multiplies the source's: 0.5 * 0.5 = 0.25 for the high tone.
    Do("source.Volume = 0.5 source:PlayOneShot(low) source:PlayOneShot(high, 0.5)");
    EXPECT_NEAR(Hear.Level(1000), 0.5, Near);
    EXPECT_NEAR(Hear.Level(2000), 0.25, Near);
    // The low clip lasts 5 s, so this silence comes from disabling the source, which ends its
    // one-shots and lets no new one sound.
    Do("source.Enabled = false source:PlayOneShot(low)");
    EXPECT_NEAR(Hear.Level(1000), 0, Near);

    // The clip and PlayOnEnable have to be set before Enabled, since it is the enabling that
    // starts the sound.
    Do("source.Clip, source.PlayOnEnable = low, true source.Enabled = true");
    EXPECT_NEAR(Hear.Level(1000), 0.5, Near);
    // Destroying the clip silences the source that plays it. The new sound is 2 units away, which
    // halves its level.
    Do("Object.DestroyNow(low) AudioSource.PlayClipAtPoint(high, Vector3.New(0, 0, 2))");
    EXPECT_NEAR(Hear.Level(1000), 0, Near);
    EXPECT_NEAR(Hear.Level(2000), 0.5, Near);
    EXPECT_TRUE(SceneObject::Find("Sound at a point"));
    // With the 0.04 s in Do this makes 0.28 s, past the clip's 0.2 s, and the object made for the
    // sound has to be gone.
    Hear.Listen(0.24);
    EXPECT_FALSE(SceneObject::Find("Sound at a point"));
}

TEST_F(Sound, AtTheLimitTheLowestPriorityGivesWay) {
    Define("clip", Wav(1000, 1));
    // The loop counts from 3 because two sources play already, so it fills the voices exactly to
    // the limit. The late source of priority 2 then takes the voice of the minor one, while the
    // last, of priority 0, finds nobody below it and stays silent.
    Do(fmt::format(R"(
        function play(priority)
            local s = SceneObject.New():AddComponent(AudioSource)
            s.Clip, s.Priority = clip, priority
            s:Play()
            return s
        end
        first, minor = play(2), play(1)
        for _ = 3, {} do play(2) end
        late, unimportant = play(2), play(0))",
                   Voice::Limit));
    EXPECT_EQ(Client.Eval("first.IsPlaying, minor.IsPlaying, late.IsPlaying, unimportant.IsPlaying"),
              "true, false, true, false");
}

TEST_F(Sound, ItIgnoresTheTimeScaleAndPausesWithTheApplication) {
    Define("clip", Wav(1000, 1));
    Do("Time.TimeScale = 0 source.Clip = clip source:Play()");
    const size_t heard = Hear.Samples().size();
    Application::SetPaused(true);
    // While the application is paused, listening for 2 s adds no samples at all.
    Hear.Listen(2);
    EXPECT_EQ(Hear.Samples().size(), heard);
    Application::SetPaused(false);
    // 0.04 s before the pause and 0.06 s after it make 0.1 s, although the game's own time stands
    // still.
    Hear.Listen(0.06);
    EXPECT_NEAR(Number("source.Time"), 0.1, 1e-3);
}

TEST(SoundFiles, ATemplateBringsItsClip) {
    TestClient client({{{"assets/bell.wav", Wav(1000, 1)}, {"assets/tower.object", R"({"Components": [
        {"Class": "AudioSource", "Clip": "bell.wav", "Volume": 0.5, "PlayOnEnable": true}]})"}}});
    Ears hear(client);
    // No script calls Play: PlayOnEnable from the template starts the clip as the object is made.
    client.Run("ResCache.AddSceneObject(SceneObject.New(), 'tower.object')");
    hear.Listen(0.06);
    EXPECT_NEAR(hear.Level(1000), 0.5, Near);
}

TEST(SoundFiles, DamageIsRefusedOrPlaysAsSilence) {
    const std::string music = SampleFile("music/hall.ogg");
    for (const auto& [file, reason] : std::map<std::string, std::string>{
             {"ID3 and so on", "neither Ogg nor WAV"},
             {"RIFF and so on", "damaged"},
             {Wav(1000, 0), "empty"},
             {Wav({{{1, 2, 3}, 0.1}}), "got 3 channels"},
         }) {
        EXPECT_THAT([&] { Recording{file}; }, testing::ThrowsMessage<Failure>(HasSubstr(reason)));
    }

#ifdef __SANITIZE_ADDRESS__
    // The decoding library loses a few kilobytes over each Ogg file whose headers it refuses.
    const __lsan::ScopedDisabler leaksOfTheLibrary;
#endif
    // The fixed seed damages the files in the same way on every run, so a failure can be repeated.
    std::mt19937 random(8);
    for (const std::string& file : {Wav(1000, 0.002), SampleFile("sounds/coin.ogg"), music}) {
        for (int round = 0; round < 150; ++round) {
            // Each damaged file may be refused with a Failure or be read; what Read delivers is
            // not compared.
            try {
                Recording::Reader reader(std::make_shared<const Recording>(Mutate(file, random)));
                const auto [channels, rate, frames] = reader.Format();
                // The modulo needs at least one frame. It relies on Recording to refuse empty
                // files, as checked above.
                const int64_t first = random() % frames;
                // The cap keeps a damaged header that claims an enormous length from asking for an
                // enormous buffer.
                std::vector<int16_t> samples(std::min<int64_t>(frames - first, 20'000) * channels);
                reader.Read(first, samples);
            } catch (const Failure&) {
            }
        }
    }
}

/// The library's own stand-ins for a device play in real time, on its own thread.
class SoundDeviceThreads : public testing::Test {
protected:
    void Open(const std::string& configuration) {
        // The configuration has to be in place before the output is opened again, since the driver
        // is chosen then. ALSOFT_DRIVERS would take precedence over the drivers named in the file,
        // so it is removed.
        setenv("ALSOFT_CONF", _directory.Write("alsoft.conf", configuration).c_str(), true);
        SoundOutput::Close();
        unsetenv("ALSOFT_DRIVERS");
        SoundOutput::Open(true);
        // 12 s is long enough to be streamed, so playing on takes fresh data and not just one full
        // buffer.
        Source.SetClip(&MakeClip(Wav(1000, 12)));
        Source.Play();
    }

    TestClient Client;
    AudioSource& Source = SceneObject::Create("source").AddComponent<AudioSource>();

private:
    TempDirectory _directory;
};

TEST_F(SoundDeviceThreads, MusicOutlastsAStalledFrameAndPausesAtOnce) {
    using namespace std::chrono_literals;
    Open("drivers = null");
    EXPECT_EQ(SystemInfo::Get("supportsAudio").AsBool(), true);
    Client.Step();
    // No frame is stepped in here, so the music has to reach 1 s without the game loop's help. The
    // wait gives up after 6000 * 10 ms, a minute.
    for (int waited = 0; waited < 6000 && Source.Time() < 1; ++waited) std::this_thread::sleep_for(10ms);
    EXPECT_GE(Source.Time(), 1);

    Application::SetPaused(true);
    // The time is read right after the pause and must be the same 100 ms later, so nothing may
    // play on in between.
    const float paused = Source.Time();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Source.Time(), paused);
    Application::SetPaused(false);
    Client.StepUntil([&] { return Source.Time() > paused; });
}

TEST_F(SoundDeviceThreads, WithoutADeviceTheTimingStays) {
    Open("drivers = wave");
    EXPECT_EQ(SystemInfo::Get("supportsAudio").AsBool(), false);
    EXPECT_THAT(Client.TakeLog(), testing::Contains(HasSubstr("The game runs silently")));
    // 50 frames of 0.02 s: without a device the source's time follows the client's frames.
    Client.Step(50);
    EXPECT_NEAR(Source.Time(), 1, 1e-3);
}

TEST_F(SoundDeviceThreads, WhenTheDeviceIsLostTheSoundGoesOnInMemory) {
    // Linux lets /dev/full be opened but fails each write to it, so the device starts well and is
    // lost once sound is written.
    Open("drivers = wave\n[wave]\nfile = /dev/full");
    Ears hear(Client);
    Client.StepUntil([] { return !SoundOutput::HasDevice(); });
    EXPECT_THAT(Client.TakeLog(), testing::Contains(HasSubstr("the sound device was lost")));
    hear.Listen(0.1);
    EXPECT_NEAR(hear.Level(1000), 1, Near);
}

}  // namespace
}  // namespace qel::test
