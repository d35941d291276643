/*
 * Turns a source's settings and its place relative to the listener into the gain, pitch and
 * direction of its voices. Starting a sound begins a voice and enters the source in `sounding`,
 * which holds it once. When the sound output steps, UpdateAll walks that list, hands the voices
 * fresh settings and drops the sources that have none left in use. A setting changed in between
 * takes effect there.
 */
#include "engine/sound/audio_source.h"

#include "engine/sound/audio_listener.h"
#include "engine/sound/sound_output.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"

namespace qel {
namespace {

constexpr float SpeedOfSound = 343, Nearest = 1e-4f, Farthest = 1e9f;
constexpr Vector3 Ahead = {0, 0, 1};

/// The sources that have a voice in use, or had one in the last frame.
std::vector<Ref<AudioSource>> sounding;

Vector3 AsHeard(Vector3 position) {
    const AudioListener* listener = AudioListener::Current();
    if (!listener) return position;
    const Transform& ears = listener->GetTransform();
    return ears.InverseTransformDirection(position - ears.Position());
}

// An offset that is too short, too long or not a number has no usable direction and counts as
// straight ahead.
Vector3 DirectionOf(Vector3 offset) {
    const float length = glm::length(offset);
    return length > Nearest && length < Farthest ? offset / length : Ahead;
}

}  // namespace

void AudioSource::SetClip(AudioClip* clip) {
    // Null goes on even when there is no clip, so it still stops the voice. One-shots play on
    // either way.
    if (clip && clip == _clip) return;
    _clip = clip;
    _voice.Stop();
    _startTime = 0;
}

float AudioSource::Time() const {
    return _voice.GetState() == Voice::State::Idle ? _startTime : static_cast<float>(_voice.Position());
}

void AudioSource::SetTime(float seconds) {
    if (_voice.GetState() != Voice::State::Idle) return _voice.Seek(seconds);
    _startTime = ClampOr(seconds, 0, _clip ? _clip->Length() : 0, 0);
}

bool AudioSource::IsPlaying() const {
    const auto plays = [](const Voice& voice) { return voice.GetState() == Voice::State::Playing; };
    return plays(_voice) || std::ranges::any_of(_oneShots, plays, &OneShot::Playback);
}

void AudioSource::PlayDelayed(float seconds) {
    PlayScheduled(SoundOutput::Now() + seconds);
}

void AudioSource::PlayScheduled(double time) {
    if (!_clip || !IsActiveAndEnabled()) return;
    // The start time is used up here: after SetTime(2), the first Play begins at second 2 and the
    // next one at 0.
    _voice.Start(_clip->GetRecording(), std::exchange(_startTime, 0), time > 0 ? time : 0, Priority);
    Enlist();
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale) {
    if (!IsActiveAndEnabled()) return;
    OneShot& shot = _oneShots.emplace_back();
    shot.VolumeScale = ClampOr(volumeScale, 0, 1, 0);
    shot.Playback.Start(clip.GetRecording(), 0, 0, Priority);
    Enlist();
}

// The source stays in `sounding` until UpdateAll finds it idle, so a restart before then adds no
// second entry.
void AudioSource::Stop() {
    _voice.Stop();
    _oneShots.clear();
    _startTime = 0;
    _lastDistance.reset();
}

void AudioSource::PlayClipAtPoint(AudioClip& clip, Vector3 position, float volume) {
    auto& source = SceneObject::Create("Sound at a point").AddComponent<AudioSource>();
    source.GetTransform().SetPosition(position);
    source.SpatialBlend = 1;
    source._destroyWhenSilent = true;
    source.SetVolume(volume);
    source.PlayOneShot(clip);
}

void AudioSource::UpdateAll() {
    std::erase_if(sounding, [](AudioSource* source) {
        if (!source) return true;
        if (source->UpdateVoices()) return false;
        source->_enlisted = false;
        source->_lastDistance.reset();
        if (source->_destroyWhenSilent) Destroy(&source->GetSceneObject());
        return true;
    });
}

void AudioSource::OnEnable() {
    if (PlayOnEnable) Play();
}

void AudioSource::SetPaused(bool paused) {
    _voice.SetPaused(paused);
    for (OneShot& shot : _oneShots) shot.Playback.SetPaused(paused);
}

void AudioSource::Enlist() {
    if (!std::exchange(_enlisted, true)) sounding.emplace_back(this);
}

/// False when it has no voice in use any more.
bool AudioSource::UpdateVoices() {
    if (!_clip) _voice.Stop();
    _oneShots.remove_if([](const OneShot& shot) { return shot.Playback.GetState() == Voice::State::Idle; });
    if (_voice.GetState() == Voice::State::Idle && _oneShots.empty()) return false;

    Voice::Settings settings{.Gain = Mute ? 0 : _volume, .Pitch = Pitch};
    Place(settings);
    // Clamped only after Place, since the Doppler shift there can raise the pitch.
    settings.Pitch = ClampOr(settings.Pitch, 0, Voice::HighestPitch, 1);
    for (OneShot& shot : _oneShots) {
        Voice::Settings scaled = settings;
        scaled.Gain *= shot.VolumeScale;
        shot.Playback.Apply(scaled);
    }
    // Set after the one-shots took their copies, so that looping reaches the source's own clip
    // alone.
    settings.Loop = Loop;
    _voice.Apply(settings);
    return true;
}

void AudioSource::Place(Voice::Settings& settings) {
    const float blend = ClampOr(SpatialBlend, 0, 1, 0);
    // Forgetting the distance keeps a later return to positional sound from taking the gap for one
    // fast move.
    if (blend == 0) return _lastDistance.reset();
    const Vector3 offset = AsHeard(GetTransform().Position());
    const float distance = ClampOr(glm::length(offset), 0, Farthest, Farthest);
    settings.Gain *= std::lerp(1.0f, Attenuation(distance), blend);
    settings.Pitch *= std::lerp(1.0f, DopplerShift(distance), blend);
    // Mixed again into a unit vector. A source straight behind at a blend of 0.5 mixes to zero,
    // which DirectionOf turns into Ahead.
    settings.Direction = DirectionOf(glm::mix(Ahead, DirectionOf(offset), blend));
    settings.Spread = ClampOr(Spread, 0, 360, 0);
}

float AudioSource::Attenuation(float distance) const {
    const float full = ClampOr(MinDistance, Nearest, Farthest, 1);
    const float limit = ClampOr(MaxDistance, 0, Farthest, Farthest);
    // With 1 and 500 as the distances, 2 gives 0.5, and anything from 500 on gives 0.002.
    if (Rolloff == DistanceRolloff::Inverse) return full / std::max(std::min(distance, limit), full);
    // Tested first, so the division below is reached only when `limit` is greater than `full` and
    // cannot be by zero.
    if (distance >= limit) return 0;
    return distance <= full ? 1 : (limit - distance) / (limit - full);
}

float AudioSource::DopplerShift(float distance) {
    // The first call after a reset has no earlier distance and counts as no movement. At level 1,
    // receding at 34.3 units a second gives 1 / 1.1, a pitch of about 0.91.
    const float moved = distance - std::exchange(_lastDistance, distance).value_or(distance);
    const float receding = DopplerLevel * moved / Time::UnscaledDeltaTime();
    // An octave at most, since an object that is put elsewhere seems to move at any speed.
    return 1 / ClampOr(1 + receding / SpeedOfSound, 0.5f, 2, 1);
}

}  // namespace qel
