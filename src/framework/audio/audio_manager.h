#pragma once

#include "framework/audio/audio_fades.h"
#include "framework/audio/clip_loan.h"

namespace qel {

/// How a sound is played, besides its clip.
struct SoundRequest {
    float Delay = 0;
    float Volume = 1;
    int32_t Priority = 0;  ///< When all channels are in use, the lowest is replaced.
    bool Loop = false;
    float FadeInTime = 0, FadeOutTime = 0;
    Transform* PlayObj = nullptr;     ///< What it follows.
    std::optional<Vector3> Position;  ///< Where it stays, without PlayObj. With neither it plays flat.
    std::optional<float> Distance;    ///< How far it carries.
    float SelfSpeed = 1;
    bool IgnoreGlobalSpeed = false;
};

/// Plays the game's music, on two channels that crossfade, and its sounds, on a pool. A channel holds one
/// loader reference for as long as it has a clip that was named by its path. See docs/audio.md.
class AudioManager final : public Component {
public:
    static constexpr int32_t SFXNum = 30;
    static constexpr int32_t NoChannel = -1;

    /// Makes the manager when there is none.
    static AudioManager& Instance();

    /// Destroys the manager, which gives back all that it holds.
    static void Reset();

    /// Makes the sound channels from their template. Without them, every request for a sound fails.
    void LoadSFXObj();

    /// These two store the setting and apply it. Switching on starts the last track anew.
    void SetMusicOn(bool on);
    void SetMusicVolume(float volume);

    /// Sounds that play keep their volume, unless they are fading.
    void SetSoundVolume(float volume);

    /// A track that is not on the device starts when it has been fetched; with `fadeOutStop` the old one
    /// fades out meanwhile. `force` overrides the music switch.
    void PlayBGM(const std::string& path, bool loop = true, bool force = false, bool fadeOutStop = false,
                 float fileVolume = 1);
    float GetBGMTime() const;
    void SetBGMTime(float seconds);
    void StopBGM();
    void PauseBGM();
    void ResumeBGM();

    // The play modes give the channel, or NoChannel. A clip that is not on the device fails, and is fetched.

    int32_t PlaySFX(const std::string& path, const SoundRequest& request = {});

    /// Starts nothing while the last B sound plays, and gives that one's channel.
    int32_t PlayBSFX(const std::string& path, const SoundRequest& request = {});

    /// Replaces the last C sound, and ducks the music.
    int32_t PlayCSFX(const std::string& path, const SoundRequest& request = {});

    /// Waits until the music has faded out and stopped.
    int32_t PlaySFXCloseBGM(const std::string& path, const SoundRequest& request = {});

    /// The index of the music for AddCloseQueue.
    static constexpr int32_t CloseMusicIndex = 100;

    /// Fades a sound channel out over 1.5 s, then stops and releases it; or, with CloseMusicIndex, the music
    /// over 0.75 s, and then plays the sounds that wait for it. Four closes run at most: each call takes the
    /// next of them in turn, overwriting it; another index only moves the turn on.
    void AddCloseQueue(int32_t index);

    /// For the widgets' click sounds. The caller keeps the clip loaded. Null when nothing plays.
    static AudioSource* PlayWidgetSFX(AudioClip* clip, float volume);

    /// These three ignore an index that names no channel with a clip.
    void PlaySFX(int32_t index);
    void StopSFX(int32_t index);
    void SetSFXSourceVolume(int32_t index, float newVolume);

    /// Reaches the sounds that play, and all sounds and music that start later.
    void SetSFXGlobalSpeed(float globalSpeed);

    /// Holds the fades, the ducking and the release of channels, but not the crossfade.
    void SetPause(bool appPause) { _isAppPause = appPause; }

    void SetListenerPosition(Vector3 position);

private:
    /// The parameters of one start of a clip.
    struct ClipInfo {
        AudioClip* Clip = nullptr;
        float Volume = 1;
        float Pitch = 1;
        float PanLevel = 1;  ///< The spatial blend.
        bool Loop = false;
        float DelaySecond = 0;
        std::optional<float> Distance;
        bool IgnoreGlobalSpeed = false;
    };

    /// A script can destroy a source, so every use allows for its absence.
    struct Channel {
        Ref<AudioSource> Source;
        ClipLoan Loan;

        bool HasClip() const { return Source && Source->Clip(); }
        void RemoveClip();
    };

    struct MusicChannel : Channel {
        std::string Path;
        float FileVolume = 0;

        float FullVolume() const;
        void SetLevel(float level) const;
        void PlayFromStart() const;
    };

    struct SoundChannel : Channel {
        bool InUse = false;
        bool Held = false;  ///< Paused until the music has closed.
        int32_t Priority = 0;
        float SelfSpeed = 1;
        bool IgnoreGlobalSpeed = false;
        Ref<Transform> Followed;
        AudioFadeQueue Fade;
    };

    struct Track {
        std::string Path;
        bool Loop, Force;
        float FileVolume;
    };

    void Wake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override { SetPause(paused); }
    void OnDestroy() override;

    void PlayAudio(AudioSource& source, const ClipInfo& info) const;

    MusicChannel& CurrentMusic() { return _bgm[_bgmIndex]; }
    MusicChannel& FadingMusic() { return _bgm[1 - _bgmIndex]; }
    bool AdmitTrack(const Track& track);
    void FetchTrack(const Track& track);
    void PlayBGMAfterDownload(const Track& track);
    void SwitchMusic(const Track& track, ClipLoan loan);
    void ApplyCrossfade();
    void UpdateCrossfade();

    SoundChannel* ChannelWithClip(int32_t index);
    int32_t GetEmptyIndex();
    int32_t PlayByPath(const std::string& path, const SoundRequest& request, int32_t index);
    void PlaySFXBase(int32_t index, AudioClip& clip, const SoundRequest& request);
    void DelSFXClip(int32_t index);
    void UpdateSounds();
    void NotifyCloseSFX(int32_t index);

    static inline Ref<AudioManager> _instance;

    Ref<Transform> _audioListener;
    bool _isAppPause = false;

    std::array<MusicChannel, 2> _bgm;
    int32_t _bgmIndex = 0;
    std::string _currBGMPath;  ///< The last that was asked for, whether or not it plays.
    uint32_t _bgmUID = 0;      ///< Counts the requests, so that a fetch can tell that it was overtaken.
    bool _crossfade = false;
    float _fadeTime = 0;
    AudioDucking _ducking;
    std::array<AudioCloseQueue, 4> _closeQueues;
    uint32_t _closeQueueIndex = 0;

    std::array<SoundChannel, SFXNum> _sfx;
    int32_t _bIndex = NoChannel, _cIndex = NoChannel;
    float _sfxGlobalSpeed = 1;
};

}  // namespace qel
