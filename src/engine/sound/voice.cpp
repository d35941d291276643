/*
 * Plays recordings through OpenAL sources, each fed from a short queue of buffers that is refilled
 * as they are used up. Start claims a place in the shared list, Apply supplies the settings
 * without which nothing sounds, and Feed then attaches a source near the start time and keeps its
 * queue full. Detach turns the mixer's position back into a frame number, from which a later
 * Attach goes on. One mutex covers the list, the scratch chunk and the voices' state.
 */
#include "engine/sound/voice.h"

#include "engine/sound/sound_output.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace qel {
namespace {

/// How long before its start a voice joins the mix.
constexpr double LeadSeconds = 4 * Voice::FeedInterval;

// Not recursive: the public methods take it, so the private ones they call, such as End and
// Detach, must not.
std::mutex mutex;
std::vector<Voice*> voices;  ///< Those in use, oldest first.
std::vector<int16_t> chunk;

ALint Query(ALuint source, ALenum what) {
    ALint value = 0;
    alGetSourcei(source, what, &value);
    return value;
}

/// The size of a source at distance 1 that fills the angle.
float RadiusOf(float degrees) {
    // 60 degrees give sin(30°) = 0.5. Both branches meet at 1 for 180 degrees; 270 give 2, and the
    // floor of 1 keeps 360 from dividing by zero.
    return degrees <= 180 ? std::sin(glm::radians(degrees / 2)) : 180 / std::max(360 - degrees, 1.0f);
}

}  // namespace

void Voice::Start(std::shared_ptr<const Recording> recording, double from, double at, int32_t priority) {
    const std::lock_guard lock(mutex);
    // Before MakeRoom, so that a voice that is started again gives up its own place first.
    End();
    if (!MakeRoom(priority)) return;
    _reader.emplace(std::move(recording));
    _from = FrameAt(from);
    _startsAt = at;
    _priority = priority;
    voices.reserve(Limit);
    voices.push_back(this);
    SoundOutput::VoiceBegan();
}

void Voice::Apply(const Settings& settings) {
    const std::lock_guard lock(mutex);
    if (!_reader || _settings == settings) return;
    // What is queued already was cut to the other choice.
    if (_settings && _settings->Loop != settings.Loop) Detach();
    _settings = settings;
    if (_source) SendSettings();
}

void Voice::Stop() {
    const std::lock_guard lock(mutex);
    End();
}

void Voice::SetPaused(bool paused) {
    const std::lock_guard lock(mutex);
    if (!_reader || paused == _pausedAt.has_value()) return;
    if (paused) {
        Detach();
        _pausedAt = SoundOutput::Now();
    } else {
        // Moves the start by the length of the pause: due at 10, paused at 8 and resumed at 11, it
        // starts at 13.
        _startsAt += SoundOutput::Now() - *std::exchange(_pausedAt, std::nullopt);
    }
}

void Voice::Seek(double seconds) {
    const std::lock_guard lock(mutex);
    if (!_reader) return;
    Detach();
    // After Detach, which overwrites _from with the old position.
    _from = FrameAt(seconds);
}

Voice::State Voice::GetState() const {
    const std::lock_guard lock(mutex);
    return !_reader ? State::Idle : _pausedAt ? State::Paused : State::Playing;
}

double Voice::Position() const {
    const std::lock_guard lock(mutex);
    return _reader ? static_cast<double>(CurrentFrame()) / _reader->Format().SampleRate : 0;
}

bool Voice::AnyInUse() {
    const std::lock_guard lock(mutex);
    return !voices.empty();
}

void Voice::FeedAll() {
    const std::lock_guard lock(mutex);
    // Backwards, because a voice that has ended leaves the list.
    for (size_t i = voices.size(); i-- > 0;) voices[i]->Feed(SoundOutput::Now());
}

void Voice::DetachAll() {
    const std::lock_guard lock(mutex);
    for (Voice* voice : voices) voice->Detach();
}

bool Voice::MakeRoom(int32_t priority) {
    if (voices.size() < Limit) return true;
    // min_element returns the first of equals, which is the oldest. A newcomer of equal priority
    // still gets the place.
    Voice& lowest = **std::ranges::min_element(voices, {}, &Voice::_priority);
    if (lowest._priority > priority) return false;
    lowest.End();
    return true;
}

void Voice::End() {
    if (!_reader) return;
    Detach();
    _reader.reset();
    _settings.reset();
    _pausedAt.reset();
    std::erase(voices, this);
}

void Voice::Feed(double now) {
    if (!_settings || _pausedAt || _startsAt > now + LeadSeconds) return;
    // Dropping a queue that ran out sets _from to its end; the next line begins again there or,
    // past the last frame, ends the voice.
    if (_source && HasRunDry()) Detach();
    if (!_source) return _settings->Loop || _from < _reader->Format().Frames ? Attach(now) : End();

    for (ALint played = Query(_source, AL_BUFFERS_PROCESSED); played > 0; --played) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(_source, 1, &buffer);
        // AL_SAMPLE_OFFSET counts from the head of the queue, so the head's frame must move with
        // each buffer taken off.
        _queueBegin += ChunkFrames();
        Queue(buffer);
    }
}

void Voice::Attach(double now) {
    alGenSources(1, &_source);
    if (!_source) return End();
    alGenBuffers(QueuedChunks, _buffers.data());
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    SendSettings();

    // Counted in recording frames, which pass faster at a higher pitch: 0.05 s at 48,000 Hz and
    // pitch 2 is 4,800 frames, so a voice from frame 0 queues from -4,800.
    const double silence = std::max(_startsAt - now, 0.0) * _settings->Pitch * _reader->Format().SampleRate;
    _queueBegin = _queueEnd = _from - std::llround(silence);
    for (const ALuint buffer : _buffers) Queue(buffer);
    alSourcePlay(_source);
}

void Voice::Detach() {
    if (!_source) return;
    _from = CurrentFrame();
    // The source goes first, since OpenAL refuses to delete buffers that are still queued on one.
    alDeleteSources(1, &_source);
    alDeleteBuffers(QueuedChunks, _buffers.data());
    _source = 0;
}

void Voice::Queue(ALuint buffer) {
    const auto [channels, rate, length] = _reader->Format();
    const int64_t frames = _settings->Loop ? ChunkFrames() : std::min(ChunkFrames(), length - _queueEnd);
    if (frames <= 0) return;

    chunk.assign(frames * channels, 0);
    const int64_t begin = std::exchange(_queueEnd, _queueEnd + frames);
    // Frames before _from stay silent. Reads wrap at the recording's end: 3,000 frames from frame
    // 4,000 of a 5,000-frame loop are read as 1,000 and then 2,000.
    for (int64_t at = std::max(begin, _from); at < _queueEnd;) {
        const int64_t count = std::min(_queueEnd - at, length - at % length);
        _reader->Read(at % length, std::span(chunk).subspan((at - begin) * channels, count * channels));
        at += count;
    }
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, chunk.data(),
                 static_cast<ALsizei>(chunk.size() * sizeof(int16_t)), rate);
    alSourceQueueBuffers(_source, 1, &buffer);
}

void Voice::SendSettings() const {
    const bool flat = !_settings->Direction;
    const Vector3 direction = _settings->Direction.value_or(Vector3(0, 0, 1));
    alSourcef(_source, AL_GAIN, _settings->Gain);
    alSourcef(_source, AL_PITCH, _settings->Pitch);
    alSourcei(_source, AL_DIRECT_CHANNELS_SOFT, flat && _reader->Format().Channels == 2);
    alSourcei(_source, AL_SOURCE_SPATIALIZE_SOFT, flat ? AL_AUTO_SOFT : AL_TRUE);
    alSourcef(_source, AL_SOURCE_RADIUS, RadiusOf(_settings->Spread));
    // The mixer's z points backwards.
    alSource3f(_source, AL_POSITION, direction.x, direction.y, -direction.z);
}

bool Voice::HasRunDry() const {
    return Query(_source, AL_SOURCE_STATE) != AL_PLAYING;
}

int64_t Voice::CurrentFrame() const {
    if (!_source) return _from;
    // The offset first: it falls back to 0 at the moment that the queue runs dry.
    const int64_t offset = Query(_source, AL_SAMPLE_OFFSET);
    // While the leading silence plays, the sum lies before _from, so the position holds at the
    // start.
    const int64_t frame = std::max(HasRunDry() ? _queueEnd : _queueBegin + offset, _from);
    return _settings->Loop ? frame % _reader->Format().Frames : frame;
}

int64_t Voice::FrameAt(double seconds) const {
    const SoundFormat& format = _reader->Format();
    // Negative and NaN seconds give frame 0; the cap comes before the rounding, so a huge value
    // cannot overflow.
    return seconds > 0 ? std::llround(std::min<double>(seconds * format.SampleRate, format.Frames)) : 0;
}

}  // namespace qel
