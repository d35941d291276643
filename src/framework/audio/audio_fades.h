#pragma once

#include "engine/sound/audio_source.h"

/// The volume curves of the audio manager. Each Update is one frame of scaled game time.
namespace qel {

/// What is left of a fading volume: (1 - t)^4, with t running from 0 to 1.
float FadeOutCurve(float elapsed, float length);

/// The fade-in and fade-out of one sound channel. It follows the sound volume setting while it runs.
class AudioFadeQueue {
public:
    /// A fade of length 0 or less is left out. The fade-out is timed from this call, whatever the delay and
    /// the speed.
    void SetAudio(AudioSource& source, float delay, float volume, float length, float fadeInMaxTime,
                  float fadeOutMaxTime);
    void Update();

private:
    struct Fade {
        float StartTime = 0, MaxTime = 0;
        bool Runs = false;
        float Elapsed = 0;

        /// Gives the curve's value for this frame.
        float Step();
    };

    Ref<AudioSource> _audioSource;
    float _time = 0, _volume = 1;
    Fade _fadeIn, _fadeOut;
};

/// Fades a source from the volume that it has to silence, and then stops it.
class AudioCloseQueue {
public:
    /// `index` names what is closed, for the manager: a sound channel, or the music.
    void Start(AudioSource* source, float maxFadeTime, int32_t index);

    /// Leaves the source as it is now.
    void Cancel() { _runs = false; }

    /// True in the frame that it stops the source, or finds it gone.
    bool Update();

    bool Runs() const { return _runs; }
    int32_t Index() const { return _index; }

private:
    Ref<AudioSource> _audioSource;
    bool _runs = false;
    int32_t _index = -1;
    float _startVolume = 0, _fadeTime = 0, _maxFadeTime = 0;
};

enum class DuckingState { Start, Extend, Cancel, None };

/// Lowers the music for a second when a C sound starts, holds it there, and raises it again afterwards.
class AudioDucking {
public:
    /// Any sound calls this; it only lasts when a C sound plays.
    void Begin();
    void Update(AudioSource& music, float fullVolume, bool ducked);

private:
    void ChangeDuckingState(DuckingState state);

    /// The change of volume that is due in this frame. After a second it goes on to `next`.
    float Advance(DuckingState next);

    DuckingState _duckingState = DuckingState::None;
    float _elapsed = 0, _applied = 0;
};

}  // namespace qel
