#pragma once

#include "engine/base/delegate.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/pixel_texture.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/renderer.h"
#include "engine/sound/voice.h"
#include "engine/video/video_clip.h"
#include "engine/world/component.h"

namespace qel {

class HttpTransfer;
class VideoFile;

enum class VideoSource { VideoClip, Url };

/// Where the pictures go. The player's Texture always holds the current one.
enum class VideoRenderMode {
    APIOnly,           ///< Only into Texture.
    CameraNearPlane,   ///< Also over all that TargetCamera has drawn, filling its target.
    RenderTexture,     ///< Also copied, stretched, into TargetTexture.
    MaterialOverride,  ///< Also onto a texture property of TargetMaterialRenderer's own material.
};

/// Plays a video's pictures into a texture, and its audio tracks through the sound output. Time runs with the
/// scaled frame clock, times PlaybackSpeed, and the sound is played at that speed. Errors of a damaged or
/// missing video go to ErrorReceived, and leave the player stopped.
class VideoPlayer final : public Component {
public:
    VideoSource Source = VideoSource::VideoClip;
    /// Read when the player prepares: a file's path, a file:// URL, or a jar:file:// URL of a file in the
    /// application package; or fetched then, in the background, from an http:// or https:// URL.
    std::string Url;
    bool IsLooping = false;
    VideoRenderMode RenderMode = VideoRenderMode::APIOnly;
    Ref<Camera> TargetCamera;
    Ref<qel::RenderTexture> TargetTexture;
    Ref<Renderer> TargetMaterialRenderer;
    std::string TargetMaterialProperty = "_MainTex";

    Delegate<VideoPlayer*> Prepared, Started, LoopPointReached;
    Delegate<VideoPlayer*, int64_t> FrameReady;
    Delegate<VideoPlayer*, std::string> ErrorReceived;

    VideoPlayer();
    ~VideoPlayer() override;

    VideoClip* Clip() const { return _clip; }
    void SetClip(VideoClip* clip);

    /// Opens the video and shows its first frame. False, after ErrorReceived, when it cannot be opened. A video
    /// on the web is fetched first: the call starts that and gives false, and Prepared follows.
    bool Prepare();
    bool IsPrepared() const { return _file != nullptr; }

    /// Prepares first; a video that is still being fetched starts once it is there.
    void Play();
    void Pause();
    /// Goes back to the start, and gives the video up (and a fetch of it).
    void Stop();
    /// Pauses and shows the next frame.
    void StepForward();

    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _file && !_playing; }

    double Time() const { return _time; }
    void SetTime(double seconds);
    int64_t Frame() const { return _shown; }
    void SetFrame(int64_t frame);
    int64_t FrameCount() const;
    double FrameRate() const;
    double Length() const;

    /// Kept from 0 to Voice::HighestPitch; 0 holds the picture and silences the sound.
    float PlaybackSpeed() const { return _speed; }
    void SetPlaybackSpeed(float speed) { _speed = ClampOr(speed, 0, Voice::HighestPitch, 1); }

    /// The texture that shows the video; null until it is prepared.
    Texture2D* Texture() const { return _texture; }

    /// The prepared video's tracks; before that, those of the clip when it plays one, else 0. A track's volume
    /// and mute stay set across videos.
    int AudioTrackCount() const;
    float GetDirectAudioVolume(int track) const;
    void SetDirectAudioVolume(int track, float volume);
    bool GetDirectAudioMute(int track) const;
    void SetDirectAudioMute(int track, bool mute);

private:
    void Wake() override;
    void Update() override;
    void OnDisable() override { Pause(); }
    void OnDestroy() override;
    void DrawOver(Camera* camera);

    bool Open();
    void Fetch();
    void OpenBytes(const std::string& bytes, std::vector<std::shared_ptr<const Recording>> sounds);
    void Fail(const std::string& reason);
    void Show(int64_t frame);
    int64_t FrameAt(double seconds) const;
    void StartSound();
    void ApplySound();
    void StopSound();
    void RequireTrack(int track) const;

    /// What a track is set to, whether or not a video is open.
    struct TrackSettings {
        float Volume = 1;
        bool Mute = false;
    };
    TrackSettings& SettingsOf(int track);

    Ref<VideoClip> _clip;
    std::unique_ptr<VideoFile> _file;
    std::shared_ptr<HttpTransfer> _fetch;
    std::vector<std::shared_ptr<const Recording>> _sounds;
    std::vector<std::unique_ptr<Voice>> _voices;  ///< One for each of the open video's tracks.
    std::vector<TrackSettings> _tracks;
    Ref<Texture2D> _texture;
    Delegate<Camera*> _drawOver;
    std::vector<uint8_t> _pixels;
    double _time = 0;
    int64_t _shown = -1;
    float _speed = 1;
    bool _playing = false, _playWhenPrepared = false;
};

}  // namespace qel
