#include "engine/sound/sound_output.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/host/system_info.h"
#include "engine/sound/audio_source.h"
#include "engine/world/application.h"
#include "engine/world/frame_loop.h"
#include "engine/world/time.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <condition_variable>
#include <thread>

namespace qel::SoundOutput {
namespace {

constexpr int64_t BlockFrames = static_cast<int64_t>(SampleRate * Voice::FeedInterval);

/// An open device of the library, with its context current. The voices leave it before it closes.
class Mixer {
public:
    /// Takes over `device`, and throws when it is null or does not start. Its context is current unless
    /// `current` is false; then `Use` makes it so.
    Mixer(ALCdevice* device, std::vector<ALCint> attributes, bool current = true)
        : _device(device, alcCloseDevice) {
        if (!device) throw Failure("the sound device cannot be opened");
        attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, ALC_HRTF_SOFT, ALC_FALSE, 0});
        _context = alcCreateContext(device, attributes.data());
        if (!_context) throw Failure("the sound device does not start: {}", alcGetString(device, Error()));
        if (current) Use();
    }

    void Use() {
        alcMakeContextCurrent(_context);
        // The sources work out their distance themselves, since they blend it with flat playback.
        alDistanceModel(AL_NONE);
    }

    ~Mixer() {
        Voice::DetachAll();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
    }

    ALCdevice* Device() const { return _device.get(); }

private:
    ALCenum Error() const { return alcGetError(Device()); }

    std::unique_ptr<ALCdevice, decltype(&alcCloseDevice)> _device;
    ALCcontext* _context = nullptr;
};

std::optional<Mixer> speakers;
std::unique_ptr<Mixer> memory;

/// The mix into memory takes a few milliseconds to make. A thread of its own makes it when the first voice
/// begins, and the frame's mixing takes it from there.
std::unique_ptr<Mixer> prepared;
std::jthread preparing;

std::unique_ptr<Mixer> MakeMemoryMixer(bool current) {
    return std::make_unique<Mixer>(alcLoopbackOpenDeviceSOFT(nullptr),
                                   std::vector<ALCint>{ALC_FREQUENCY, SampleRate, ALC_FORMAT_CHANNELS_SOFT,
                                                       ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT},
                                   current);
}

/// What the thread made, once it has ended; null when it made nothing, or could not.
std::unique_ptr<Mixer> TakePrepared() {
    if (preparing.joinable()) preparing.join();
    return std::move(prepared);
}

std::unique_ptr<Mixer> UseMemoryMixer() {
    std::unique_ptr<Mixer> mixer = TakePrepared();
    if (!mixer) return MakeMemoryMixer(true);  // Which reports why it cannot.
    mixer->Use();
    return mixer;
}

/// Feeds the device's voices, so that music goes on while the main thread loads.
std::jthread feeder;

/// The sound clock, in frames, while there is no device.
int64_t mixedFrames = 0;

void FeedUntilStopped(std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any never;
    const std::chrono::duration<double> interval(Voice::FeedInterval);
    for (std::unique_lock lock(mutex); !stop.stop_requested();) {
        Log::Guard(Voice::FeedAll);
        never.wait_for(lock, stop, interval, [] { return false; });
    }
}

void OpenDevice() {
    try {
        speakers.emplace(alcOpenDevice(nullptr), std::vector<ALCint>());
    } catch (const Failure& failure) {
        return Log::Warning(fmt::format("The game runs silently: {}.", failure.what()));
    }
    feeder = std::jthread(FeedUntilStopped);
    SystemInfo::SetSupportsAudio(true);
}

void CloseDevice() {
    feeder = {};
    mixedFrames = std::llround(Now() * SampleRate);
    speakers.reset();
    SystemInfo::SetSupportsAudio(false);
}

bool IsDeviceLost() {
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(speakers->Device(), ALC_CONNECTED, 1, &connected);
    return !connected;
}

void MixIntoMemory(double seconds) {
    if (!memory && Voice::AnyInUse()) memory = UseMemoryMixer();
    static double fraction = 0;
    int64_t frames = std::llround(seconds * SampleRate + fraction);
    fraction += seconds * SampleRate - static_cast<double>(frames);
    if (!memory && !Mixed) {
        mixedFrames += frames;
        return;
    }

    std::array<float, BlockFrames * 2> block{};
    for (Voice::FeedAll(); frames > 0; Voice::FeedAll()) {
        const int64_t count = std::min(frames, BlockFrames);
        if (memory) alcRenderSamplesSOFT(memory->Device(), block.data(), static_cast<ALCsizei>(count));
        mixedFrames += count;
        frames -= count;
        Mixed(std::span(block).first(count * 2));
    }
}

void Step() {
    if (Application::IsPaused()) return;
    AudioSource::UpdateAll();
    if (speakers && IsDeviceLost()) {
        Log::Warning("The game runs silently: the sound device was lost.");
        CloseDevice();
    }
    speakers ? Voice::FeedAll() : MixIntoMemory(Time::UnscaledDeltaTime());
}

const Delegate<bool> followPause = [](bool paused) {
    if (speakers) (paused ? alcDevicePauseSOFT : alcDeviceResumeSOFT)(speakers->Device());
};

}  // namespace

Delegate<std::span<const float>> Mixed;

void Open(bool useDevice) {
    if (useDevice) {
        OpenDevice();
    } else {
        // Or the library would call on the system's sound servers, even to mix into memory.
        setenv("ALSOFT_DRIVERS", "null", true);
    }
    FrameLoop::Sound = Step;
    Application::PauseChanged += followPause;
}

void Close() {
    Application::PauseChanged -= followPause;
    FrameLoop::Sound = nullptr;
    CloseDevice();
    TakePrepared();
    memory.reset();
}

void VoiceBegan() {
    if (speakers || memory || preparing.joinable() || prepared || !FrameLoop::Sound) return;
    preparing = std::jthread([] {
        try {
            prepared = MakeMemoryMixer(false);
        } catch (const Failure&) {
            // Made again when the mix needs it, which says why it cannot be.
        }
    });
}

bool HasDevice() {
    return speakers.has_value();
}

double Now() {
    if (!speakers) return static_cast<double>(mixedFrames) / SampleRate;
    ALCint64SOFT nanoseconds = 0;
    alcGetInteger64vSOFT(speakers->Device(), ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
    return static_cast<double>(nanoseconds) / 1e9;
}

}  // namespace qel::SoundOutput
