/*
 * Computes volumes over time for three cases: fading a sound in and out, fading a sound away
 * before stopping it, and lowering the music for a while. Each object is advanced by calls to
 * Update and counts time with Time::DeltaTime. The two queues share one curve, while ducking moves
 * in straight lines.
 */
#include "framework/audio/audio_fades.h"

#include "engine/world/time.h"
#include "framework/audio/ui_sound_settings.h"

namespace qel {
namespace {

constexpr float DuckingPerSecond = 0.2921f, DuckingSeconds = 1, DuckingFloor = 0.2f;

}  // namespace

// Falls steeply at first and gently at the end: halfway through, 0.5 to the fourth power leaves
// 0.0625. Past the length it stays at 0.
float FadeOutCurve(float elapsed, float length) {
    const float left = std::max(1 - elapsed / length, 0.0f);
    return left * left * left * left;
}

void AudioFadeQueue::SetAudio(AudioSource& source, float delay, float volume, float length,
                              float fadeInMaxTime, float fadeOutMaxTime) {
    _audioSource = &source;
    _time = 0;
    _volume = volume;
    _fadeIn = {delay, fadeInMaxTime, fadeInMaxTime > 0};
    // A sound of 10 seconds with a fade-out of 2 starts fading at 8. A fade time of 0 leaves the
    // fade off, so the curve never divides by it.
    _fadeOut = {length - fadeOutMaxTime, fadeOutMaxTime, fadeOutMaxTime > 0};
}

void AudioFadeQueue::Update() {
    if (!(_fadeIn.Runs || _fadeOut.Runs) || !_audioSource) return;
    const float full = UISoundSettings::SoundVolume() * _volume;
    if (_fadeIn.Runs && _time >= _fadeIn.StartTime) _audioSource->SetVolume((1 - _fadeIn.Step()) * full);
    // Written second, so the fade-out wins where both fades overlap.
    if (_fadeOut.Runs && _time >= _fadeOut.StartTime) _audioSource->SetVolume(_fadeOut.Step() * full);
    _time += Time::DeltaTime();
}

// Runs is judged before the time advances, so one last step falls past MaxTime. There the curve is
// 0, which ends a fade-in at exactly full volume and a fade-out at silence.
float AudioFadeQueue::Fade::Step() {
    Runs = Elapsed <= MaxTime;
    return FadeOutCurve(std::exchange(Elapsed, Elapsed + Time::DeltaTime()), MaxTime);
}

void AudioCloseQueue::Start(AudioSource* source, float maxFadeTime, int32_t index) {
    _audioSource = source;
    _runs = true;
    _index = index;
    _startVolume = source ? source->Volume() : 0;
    _fadeTime = 0;
    _maxFadeTime = maxFadeTime;
}

// Answers true once per start: after the faded source is stopped, or at once if the source is
// gone.
bool AudioCloseQueue::Update() {
    if (!_runs || !_audioSource) return std::exchange(_runs, false);
    _audioSource->SetVolume(_startVolume * FadeOutCurve(_fadeTime, _maxFadeTime));
    if (_fadeTime <= _maxFadeTime) {
        _fadeTime += Time::DeltaTime();
        return false;
    }
    _audioSource->Stop();
    _runs = false;
    return true;
}

void AudioDucking::Begin() {
    if (_duckingState != DuckingState::Extend) ChangeDuckingState(DuckingState::Start);
}

void AudioDucking::Update(AudioSource& music, float fullVolume, bool ducked) {
    using enum DuckingState;
    // Also from None, so the music returns to its full volume once a second, whoever lowered it.
    if (!ducked) ChangeDuckingState(Cancel);
    if (_duckingState == Start) {
        // The floor is never above the full volume: with a full volume of 0.1 the music stops
        // falling at 0.1, not 0.2.
        music.SetVolume(std::max(music.Volume() - Advance(Extend), std::min(DuckingFloor, fullVolume)));
    } else if (_duckingState == Cancel) {
        const float raised = music.Volume() + Advance(None);
        // Advance must run first, since it may have just ended the phase; the music then lands
        // exactly on its full volume.
        music.SetVolume(_duckingState == None ? fullVolume : std::min(raised, fullVolume));
    }
}

void AudioDucking::ChangeDuckingState(DuckingState state) {
    if (std::exchange(_duckingState, state) != state) _elapsed = _applied = 0;
}

// Returns the change not yet applied, based on the time before this frame, so a phase's first call
// gives 0. At 0.5 seconds the total is about 0.146.
float AudioDucking::Advance(DuckingState next) {
    const float total = DuckingPerSecond * _elapsed;
    const float due = total - std::exchange(_applied, total);
    _elapsed += Time::DeltaTime();
    if (_elapsed > DuckingSeconds) ChangeDuckingState(next);
    return due;
}

}  // namespace qel
