/*
 * Takes a video from its source to a texture and the sound output. Open reads a file or clip at
 * once, or starts Fetch for a web URL; both lead to OpenBytes, which sets up the file, the voices
 * and the texture. From then on Update moves _time, Show turns it into a picture, and StartSound
 * sets the voices to the same time. Failures in opening or decoding end in Fail. Listeners called
 * along the way may stop the player.
 */
#include "engine/video/video_player.h"

#include "engine/assets/package.h"
#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/material.h"
#include "engine/http/http.h"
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

// _drawOver is kept because OnDestroy must take off the same delegate: the lambda holds a bare
// `this`, which must not outlive the player.
void VideoPlayer::Wake() {
    _drawOver = [this](Camera* camera) { DrawOver(camera); };
    Camera::EndRendering += _drawOver;
}

void VideoPlayer::OnDestroy() {
    if (_drawOver) Camera::EndRendering -= _drawOver;
    if (_fetch) _fetch->Abort();
    StopSound();
    if (_texture) Destroy(_texture.Get());
}

namespace {

bool IsWebUrl(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

/// The bytes at a path, a file:// URL or a jar:file:// URL into the application package.
std::string ReadLocal(const std::string& url) {
    constexpr std::string_view File = "file://";
    if (std::string package, name; Package::SplitUrl(url, package, name))
        return Package::Share(package)->Read(name);
    if (url.starts_with("jar:")) throw Failure("a jar: URL must name a file below the package's assets");
    if (url.starts_with(File)) return Files::Read(url.substr(File.size()));
    if (url.find("://") != std::string::npos) throw Failure("the player does not read URLs of that scheme");
    return Files::Read(url);
}

}  // namespace

// False has two meanings, which Play tells apart by _fetch: set while the video is on its way,
// null after a failure.
bool VideoPlayer::Open() {
    if (_file) return true;
    if (_fetch) return false;
    try {
        if (Source == VideoSource::Url) {
            if (IsWebUrl(Url)) {
                Fetch();
                return false;
            }
            OpenBytes(ReadLocal(Url), {});
        } else {
            if (!_clip) throw Failure("it has no clip");
            OpenBytes(_clip->Bytes(), _clip->Sounds());
        }
    } catch (const std::exception& error) {
        Fail(error.what());
        return false;
    }
    Prepared(this);
    return true;
}

// A clip brings its recordings along; otherwise one is made here for each track. _file is set
// before steps that can throw, so callers must hand an exception to Fail, which drops the file
// again.
void VideoPlayer::OpenBytes(const std::string& bytes, std::vector<std::shared_ptr<const Recording>> sounds) {
    _file = std::make_unique<VideoFile>(bytes);
    if (sounds.empty())
        for (size_t track = 0; track < _file->Sounds().size(); ++track) {
            try {
                sounds.push_back(std::make_shared<const Recording>(_file->Sounds()[track]));
            } catch (const std::exception& error) {
                throw Failure("audio track {} is damaged: {}", track, error.what());
            }
        }
    _sounds = std::move(sounds);
    _voices.clear();
    for (size_t track = 0; track < _sounds.size(); ++track) _voices.push_back(std::make_unique<Voice>());
    // A texture of the right size is reused. Otherwise it is replaced, and a pointer got earlier
    // from Texture() no longer names the one in use.
    if (!_texture || _texture->Width() != _file->Width() || _texture->Height() != _file->Height()) {
        if (_texture) Destroy(_texture.Get());
        _texture = &Create<Texture2D>(_file->Width(), _file->Height());
        _texture->Wrap = TextureWrap::Clamp;
    }
    _time = 0;
    _shown = -1;
    Show(0);
}

void VideoPlayer::Fetch() {
    HttpOptions options;
    options.Address = qel::Url::Parse(Url);
    _fetch =
        Http::Send(std::move(options), [player = Ref<VideoPlayer>(this), url = Url](HttpOutcome outcome) {
            VideoPlayer* self = player.Get();
            if (!self) return;
            // Cleared first, or Open would take the fetch as still running and Play would not
            // start.
            self->_fetch.reset();
            // Pointed elsewhere meanwhile: this answer is of no use, and a wanted start opens the new video.
            if (self->Source != VideoSource::Url || self->Url != url) {
                // The flag is cleared before the call, since Play may set it again for a new
                // fetch.
                if (std::exchange(self->_playWhenPrepared, false)) self->Play();
                return;
            }
            try {
                if (!outcome.Answer) throw Failure("it cannot be fetched: {}", outcome.Reason);
                const HttpAnswer& answer = *outcome.Answer;
                if (answer.StatusCode < 200 || answer.StatusCode >= 300)
                    throw Failure("the server answered {} {}", answer.StatusCode, answer.Message);
                self->OpenBytes(answer.Body, {});
            } catch (const std::exception& error) {
                return self->Fail(error.what());
            }
            self->Prepared(self);
            if (std::exchange(self->_playWhenPrepared, false)) self->Play();
        });
}

bool VideoPlayer::Prepare() {
    return Open();
}

// The state is reset before ErrorReceived, so its listeners find a stopped player and may open
// another video. The texture is left as it is.
void VideoPlayer::Fail(const std::string& reason) {
    _file.reset();
    _sounds.clear();
    StopSound();
    _voices.clear();
    _playing = _playWhenPrepared = false;
    _time = 0;
    _shown = -1;
    const std::string name = Source == VideoSource::Url ? Url : _clip ? _clip->Name() : std::string();
    const std::string message = fmt::format("The video \"{}\" cannot be played: {}", name, reason);
    Log::Warning(message);
    ErrorReceived(this, message);
}

// Needs an open file. _shown changes only after the frame is decoded, and FrameReady comes last,
// as its listeners may stop the player and so drop _file.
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

// A product of 28.9999999 gives frame 29, while 28.9 stays 28. At the very end of 300 frames the
// result is 300, which Show cuts to 299.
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

// Starts the voices afresh at _time, after a start, a seek or a lap; while not playing it only
// stops them.
void VideoPlayer::StartSound() {
    StopSound();
    if (!_playing) return;
    for (size_t track = 0; track < _sounds.size(); ++track) {
        const SoundFormat& format = _sounds[track]->Format();
        // A track may be shorter than the pictures: 96000 frames at 48000 Hz end at 2 s, and from
        // there on it is not started.
        if (_time >= format.Frames / double(format.SampleRate)) continue;
        _voices[track]->Start(_sounds[track], _time, SoundOutput::Now(), 0);
    }
    ApplySound();
}

void VideoPlayer::ApplySound() {
    for (size_t track = 0; track < _voices.size(); ++track) {
        Voice& voice = *_voices[track];
        if (voice.GetState() == Voice::State::Idle) continue;
        // The voice's pitch has no zero, so a held picture pauses its sound.
        voice.SetPaused(_speed == 0);
        const TrackSettings& settings = SettingsOf(static_cast<int>(track));
        voice.Apply({.Gain = settings.Mute ? 0 : settings.Volume, .Pitch = std::max(_speed, 0.01f)});
    }
}

void VideoPlayer::StopSound() {
    for (const auto& voice : _voices) voice->Stop();
}

void VideoPlayer::Play() {
    if (_playing) return;
    if (!Open()) {
        // Still being fetched: it starts when it is there.
        if (_fetch) _playWhenPrepared = true;
        return;
    }
    if (_playing) return;  // Prepared's listeners started it.
    _playing = true;
    StartSound();
    Started(this);
}

// A running fetch goes on but no longer leads to a start. _time stays, so Play continues from
// there.
void VideoPlayer::Pause() {
    _playWhenPrepared = false;
    if (!_file) return;
    _playing = false;
    StopSound();
}

// The volumes and mutes in _tracks are left alone, so they hold for the next video.
void VideoPlayer::Stop() {
    if (_fetch) _fetch->Abort();
    _fetch.reset();
    StopSound();
    _voices.clear();
    _playing = _playWhenPrepared = false;
    _file.reset();
    _sounds.clear();
    _time = 0;
    _shown = -1;
}

void VideoPlayer::StepForward() {
    if (!Open()) return;
    // Pausing first keeps SetTime from starting the sound. A player that was not open yet shows
    // frame 0 in Open, then frame 1 here.
    Pause();
    SetFrame(_shown + 1);
}

void VideoPlayer::SetTime(double seconds) {
    if (!_file) return;
    // Clamping would let NaN through, so a value that is not finite becomes 0 first.
    _time = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, Length());
    try {
        Show(FrameAt(_time));
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    StartSound();
}

// Goes by way of the frame's start time: frame 50 at 25 per second is 2 s, which FrameAt turns
// back into 50.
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
        // A listener may have stopped or paused the player.
        if (!_file || !_playing) return;
        if (IsLooping) {
            // The overshoot carries into the next lap: 10.02 s of a 10 s video becomes 0.02 s.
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

// With a Url source no track number is valid until the video is open, as the count is 0 until
// then.
void VideoPlayer::RequireTrack(int track) const {
    if (track < 0 || track >= AudioTrackCount()) {
        throw Failure("the video has no audio track {}: it has {}", track, AudioTrackCount());
    }
}

// Callers check the range first. Growing may move the entries, so the reference holds only until
// the list grows again.
VideoPlayer::TrackSettings& VideoPlayer::SettingsOf(int track) {
    if (static_cast<size_t>(track) >= _tracks.size()) _tracks.resize(static_cast<size_t>(track) + 1);
    return _tracks[static_cast<size_t>(track)];
}

int VideoPlayer::AudioTrackCount() const {
    if (_file) return static_cast<int>(_sounds.size());
    return Source == VideoSource::VideoClip && _clip ? _clip->AudioTrackCount() : 0;
}

// A const getter cannot add an entry, so a track that was never set reads as full volume.
float VideoPlayer::GetDirectAudioVolume(int track) const {
    RequireTrack(track);
    return static_cast<size_t>(track) < _tracks.size() ? _tracks[static_cast<size_t>(track)].Volume : 1;
}

void VideoPlayer::SetDirectAudioVolume(int track, float volume) {
    RequireTrack(track);
    SettingsOf(track).Volume = ClampOr(volume, 0, 1, 0);
    ApplySound();
}

bool VideoPlayer::GetDirectAudioMute(int track) const {
    RequireTrack(track);
    return static_cast<size_t>(track) < _tracks.size() && _tracks[static_cast<size_t>(track)].Mute;
}

// The volume is kept apart from the mute, so unmuting brings it back.
void VideoPlayer::SetDirectAudioMute(int track, bool mute) {
    RequireTrack(track);
    SettingsOf(track).Mute = mute;
    ApplySound();
}

}  // namespace qel
