#pragma once

#include "engine/sound/audio_clip.h"
#include "engine/sound/voice.h"
#include "engine/world/component.h"

#include <list>

namespace qel {

/// How a positional sound fades between a source's MinDistance and MaxDistance.
enum class DistanceRolloff {
    Inverse,  ///< To half at twice the distance, and no further beyond MaxDistance.
    Linear,   ///< Evenly, to silence.
};

/// Plays a clip, flat or from its place in the world. Starts and changed settings are heard together, after
/// the frame's LateUpdate. Disabling it stops it, and while it is disabled it starts nothing.
class AudioSource final : public Component {
public:
    float Pitch = 1;  ///< The speed; it acts from 0 to Voice::HighestPitch.
    bool Loop = false;
    bool Mute = false;
    bool PlayOnEnable = false;
    int32_t Priority = 0;  ///< When too many sounds play, the lowest gives way.

    float SpatialBlend = 0;  ///< From 0, flat, to 1, positional.
    float Spread = 0;        ///< The degrees around the listener that a positional sound fills.
    float DopplerLevel = 0;  ///< 1 is true to life when a unit is a metre.
    DistanceRolloff Rolloff = DistanceRolloff::Inverse;
    float MinDistance = 1;
    float MaxDistance = 500;

    AudioClip* Clip() const { return _clip; }

    /// Another clip stops the one that plays.
    void SetClip(AudioClip* clip);

    /// Kept from 0 to 1.
    float Volume() const { return _volume; }
    void SetVolume(float volume) { _volume = ClampOr(volume, 0, 1, 0); }

    /// The second of the clip that plays. Set while stopped, it is where the next start begins.
    float Time() const;
    void SetTime(float seconds);

    /// Also while it waits for a delayed start, but not while it is paused.
    bool IsPlaying() const;

    /// These three start the clip anew. A schedule is a time of the sound clock, and is kept to the sample.
    void Play() { PlayDelayed(0); }
    void PlayDelayed(float seconds);
    void PlayScheduled(double time);

    /// Plays another clip once, beside whatever else it plays.
    void PlayOneShot(AudioClip& clip, float volumeScale = 1);

    /// These three reach the one-shots too.
    void Stop();
    void Pause() { SetPaused(true); }
    void Resume() { SetPaused(false); }

    /// Plays on a new scene object, which goes when the sound has ended.
    static void PlayClipAtPoint(AudioClip& clip, Vector3 position, float volume = 1);

    /// For the sound output: hands the settings and places of all that sound to their voices.
    static void UpdateAll();

private:
    struct OneShot {
        Voice Playback;
        float VolumeScale = 1;
    };

    void OnEnable() override;
    void OnDisable() override { Stop(); }

    void SetPaused(bool paused);
    void Enlist();
    bool UpdateVoices();
    void Place(Voice::Settings& settings);
    float Attenuation(float distance) const;
    float DopplerShift(float distance);

    Ref<AudioClip> _clip;
    float _volume = 1;
    float _startTime = 0;
    Voice _voice;
    std::list<OneShot> _oneShots;
    std::optional<float> _lastDistance;
    bool _enlisted = false, _destroyWhenSilent = false;
};

}  // namespace qel
