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

class VideoFile;

enum class VideoSource { VideoClip, Url };

/// Where the pictures go. The player's Texture always holds the current one.
enum class VideoRenderMode {
    APIOnly,           ///< Only into Texture.
    CameraNearPlane,   ///< Also over all that TargetCamera has drawn, filling its target.
    RenderTexture,     ///< Also copied, stretched, into TargetTexture.
    MaterialOverride,  ///< Also onto a texture property of TargetMaterialRenderer's own material.
};

/// Plays a video's pictures into a texture, and its sound through the sound output. Time runs with the scaled
/// frame clock, times PlaybackSpeed, and the sound is played at that speed. Errors of a damaged video go to
/// ErrorReceived, and leave the player stopped.
class VideoPlayer final : public Component {
public:
    VideoSource Source = VideoSource::VideoClip;
    std::string Url;  ///< A file's path, or a file:// URL, read when the player prepares.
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

    /// Opens the video and shows its first frame. False, after ErrorReceived, when it cannot be opened.
    bool Prepare();
    bool IsPrepared() const { return _file != nullptr; }

    void Play();
    void Pause();
    /// Goes back to the start, and gives the video up.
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
    void Fail(const std::string& reason);
    void Show(int64_t frame);
    int64_t FrameAt(double seconds) const;
    void StartSound();
    void ApplySound();
    void RequireTrack(int track) const;

    Ref<VideoClip> _clip;
    std::unique_ptr<VideoFile> _file;
    std::shared_ptr<const Recording> _sound;
    Ref<Texture2D> _texture;
    Voice _voice;
    Delegate<Camera*> _drawOver;
    std::vector<uint8_t> _pixels;
    double _time = 0;
    int64_t _shown = -1;
    float _speed = 1, _volume = 1;
    bool _playing = false, _mute = false;
};

}  // namespace qel
