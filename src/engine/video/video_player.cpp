#include "engine/video/video_player.h"

#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/material.h"
#include "engine/sound/sound_output.h"
#include "engine/video/video_file.h"
#include "engine/world/time.h"

#include <cmath>
#include <cstring>

namespace qel {

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetClip(VideoClip* clip) {
    if (clip == _clip.Get()) return;
    Stop();
    _clip = clip;
}

void VideoPlayer::Wake() {
    _drawOver = [this](Camera* camera) { DrawOver(camera); };
    Camera::EndRendering += _drawOver;
}

void VideoPlayer::OnDestroy() {
    if (_drawOver) Camera::EndRendering -= _drawOver;
    _voice.Stop();
    if (_texture) Destroy(_texture.Get());
}

bool VideoPlayer::Open() {
    if (_file) return true;
    try {
        if (Source == VideoSource::Url) {
            _file =
                std::make_unique<VideoFile>(Files::Read(Url.starts_with("file://") ? Url.substr(7) : Url));
            if (!_file->Sound().empty()) _sound = std::make_shared<const Recording>(_file->Sound());
        } else {
            if (!_clip) throw Failure("it has no clip");
            _file = std::make_unique<VideoFile>(_clip->Bytes());
            _sound = _clip->Sound();
        }
        if (!_texture || _texture->Width() != _file->Width() || _texture->Height() != _file->Height()) {
            if (_texture) Destroy(_texture.Get());
            _texture = &Create<Texture2D>(_file->Width(), _file->Height());
            _texture->Wrap = TextureWrap::Clamp;
        }
        _time = 0;
        _shown = -1;
        Show(0);
    } catch (const std::exception& error) {
        Fail(error.what());
        return false;
    }
    Prepared(this);
    return true;
}

bool VideoPlayer::Prepare() {
    return Open();
}

void VideoPlayer::Fail(const std::string& reason) {
    _file.reset();
    _sound.reset();
    _voice.Stop();
    _playing = false;
    _time = 0;
    _shown = -1;
    const std::string name = Source == VideoSource::Url ? Url : _clip ? _clip->Name() : std::string();
    const std::string message = fmt::format("The video \"{}\" cannot be played: {}", name, reason);
    Log::Warning(message);
    ErrorReceived(this, message);
}

void VideoPlayer::Show(int64_t frame) {
    frame = std::clamp<int64_t>(frame, 0, _file->FrameCount() - 1);
    if (frame == _shown) return;
    _file->Decode(frame, _pixels);
    std::span<char> raw = _texture->EditRawData();
    std::memcpy(raw.data(), _pixels.data(), std::min(raw.size(), _pixels.size()));
    _texture->Apply();
    _shown = frame;
    if (RenderMode == VideoRenderMode::RenderTexture && TargetTexture) {
        Graphics::Blit(_texture.Get(), TargetTexture.Get());
    }
    if (RenderMode == VideoRenderMode::MaterialOverride && TargetMaterialRenderer) {
        if (Material* material = TargetMaterialRenderer->OwnMaterial()) {
            material->Values.SetTexture(TargetMaterialProperty, _texture.Get());
        }
    }
    FrameReady(this, frame);
}

int64_t VideoPlayer::FrameAt(double seconds) const {
    // The frame clock adds up steps that are not exact in binary, so a frame's own start must not round down.
    return static_cast<int64_t>(std::floor(seconds * FrameRate() + 1e-6));
}

void VideoPlayer::DrawOver(Camera* camera) {
    if (RenderMode == VideoRenderMode::CameraNearPlane && camera == TargetCamera.Get() && _file && _texture &&
        IsActiveAndEnabled()) {
        Graphics::Blit(_texture.Get(), &camera->Target());
    }
}

void VideoPlayer::StartSound() {
    _voice.Stop();
    if (!_sound || !_playing || _time >= _sound->Format().Frames / double(_sound->Format().SampleRate))
        return;
    _voice.Start(_sound, _time, SoundOutput::Now(), 0);
    ApplySound();
}

void VideoPlayer::ApplySound() {
    if (_voice.GetState() == Voice::State::Idle) return;
    // The voice's pitch has no zero, so a held picture pauses its sound.
    _voice.SetPaused(_speed == 0);
    _voice.Apply({.Gain = _mute ? 0 : _volume, .Pitch = std::max(_speed, 0.01f)});
}

void VideoPlayer::Play() {
    if (_playing || !Open()) return;
    _playing = true;
    StartSound();
    Started(this);
}

void VideoPlayer::Pause() {
    if (!_file) return;
    _playing = false;
    _voice.Stop();
}

void VideoPlayer::Stop() {
    _voice.Stop();
    _playing = false;
    _file.reset();
    _sound.reset();
    _time = 0;
    _shown = -1;
}

void VideoPlayer::StepForward() {
    if (!Open()) return;
    Pause();
    SetFrame(_shown + 1);
}

void VideoPlayer::SetTime(double seconds) {
    if (!_file) return;
    _time = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, Length());
    try {
        Show(FrameAt(_time));
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    StartSound();
}

void VideoPlayer::SetFrame(int64_t frame) {
    if (!_file) return;
    frame = std::clamp<int64_t>(frame, 0, FrameCount() - 1);
    SetTime(static_cast<double>(frame) / FrameRate());
}

int64_t VideoPlayer::FrameCount() const {
    return _file ? _file->FrameCount() : _clip ? _clip->FrameCount() : 0;
}

double VideoPlayer::FrameRate() const {
    return _file ? _file->FrameRate() : _clip ? _clip->FrameRate() : 0;
}

double VideoPlayer::Length() const {
    const double rate = FrameRate();
    return rate > 0 ? static_cast<double>(FrameCount()) / rate : 0;
}

void VideoPlayer::Update() {
    if (!_playing) return;
    _time += static_cast<double>(Time::DeltaTime()) * _speed;
    const double length = Length();
    bool lapped = false;
    if (_time >= length) {
        LoopPointReached(this);
        if (!_file || !_playing) return;
        if (IsLooping) {
            _time = std::fmod(_time, length);
            lapped = true;
        } else {
            _time = length;
            _playing = false;
        }
    }
    try {
        Show(FrameAt(_time));
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    if (lapped) StartSound();
    ApplySound();
}

void VideoPlayer::RequireTrack(int track) const {
    if (track < 0 || track >= AudioTrackCount()) {
        throw Failure("the video has no audio track {}: it has {}", track, AudioTrackCount());
    }
}

int VideoPlayer::AudioTrackCount() const {
    return (_sound || (_clip && _clip->Sound())) ? 1 : 0;
}

float VideoPlayer::GetDirectAudioVolume(int track) const {
    RequireTrack(track);
    return _volume;
}

void VideoPlayer::SetDirectAudioVolume(int track, float volume) {
    RequireTrack(track);
    _volume = ClampOr(volume, 0, 1, 0);
}

bool VideoPlayer::GetDirectAudioMute(int track) const {
    RequireTrack(track);
    return _mute;
}

void VideoPlayer::SetDirectAudioMute(int track, bool mute) {
    RequireTrack(track);
    _mute = mute;
}

}  // namespace qel
