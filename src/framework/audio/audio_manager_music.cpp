#include "engine/world/time.h"
#include "framework/audio/audio_manager.h"
#include "framework/audio/ui_sound_settings.h"
#include "framework/resources/res_manager.h"

namespace qel {
namespace {

constexpr float CrossfadeSeconds = 3;

}  // namespace

void AudioManager::SetMusicOn(bool on) {
    UISoundSettings::SetMusicOn(on);
    if (!on) return StopBGM();
    CurrentMusic().HasClip() ? CurrentMusic().PlayFromStart() : PlayBGM(_currBGMPath);
}

void AudioManager::SetMusicVolume(float volume) {
    UISoundSettings::SetMusicVolume(ClampOr(volume, 0, 1, 0));
    for (const MusicChannel& channel : _bgm) channel.SetLevel(1);
    if (_crossfade) ApplyCrossfade();
}

void AudioManager::PlayBGM(const std::string& path, bool loop, bool force, bool fadeOutStop,
                           float fileVolume) {
    const Track track{path, loop, force, fileVolume};
    const bool repeated = std::exchange(_currBGMPath, track.Path) == track.Path;
    ++_bgmUID;
    if (!AdmitTrack(track)) return;
    if (_crossfade) {
        _fadeTime = CrossfadeSeconds + 1;
        UpdateCrossfade();
    }

    // While the track is being fetched, the channel still has the one before.
    if (MusicChannel& music = CurrentMusic(); repeated && music.HasClip() && music.Path == track.Path) {
        if (music.Source->IsPlaying()) return;
        music.Source->Loop = loop;
        music.FileVolume = fileVolume;
        music.SetLevel(1);
        return music.PlayFromStart();
    }

    const bool local = ResManager::IsLocalAsset(track.Path);
    ClipLoan loan = local ? ClipLoan(track.Path) : ClipLoan();
    if (loan.Clip() || fadeOutStop) {
        SwitchMusic(track, std::move(loan));
        UpdateCrossfade();
    }
    if (!local && !track.Path.empty()) FetchTrack(track);
}

float AudioManager::GetBGMTime() const {
    const AudioSource* source = _bgm[_bgmIndex].Source;
    return source ? source->Time() : 0;
}

void AudioManager::SetBGMTime(float seconds) {
    if (CurrentMusic().HasClip()) CurrentMusic().Source->SetTime(seconds);
}

void AudioManager::StopBGM() {
    if (CurrentMusic().HasClip()) CurrentMusic().Source->Stop();
}

void AudioManager::PauseBGM() {
    if (CurrentMusic().HasClip()) CurrentMusic().Source->Pause();
}

void AudioManager::ResumeBGM() {
    if (CurrentMusic().HasClip()) CurrentMusic().Source->Resume();
}

/// When the switch refuses the track, the old one goes, so that switching on plays the new one.
bool AudioManager::AdmitTrack(const Track& track) {
    if (UISoundSettings::MusicOn() || track.Force) return true;
    CurrentMusic().RemoveClip();
    return false;
}

void AudioManager::FetchTrack(const Track& track) {
    ResManager::TryLoadAsset(track.Path, [self = Ref(this), uid = _bgmUID, track](bool success, auto&&...) {
        if (success && self && self->_bgmUID == uid) self->PlayBGMAfterDownload(track);
    });
}

void AudioManager::PlayBGMAfterDownload(const Track& track) {
    if (!AdmitTrack(track)) return;
    ClipLoan loan(track.Path);
    if (!loan.Clip()) return;
    SwitchMusic(track, std::move(loan));
    ApplyCrossfade();
}

void AudioManager::SwitchMusic(const Track& track, ClipLoan loan) {
    _bgmIndex = 1 - _bgmIndex;
    _crossfade = true;
    MusicChannel& music = CurrentMusic();
    music.RemoveClip();
    music.Loan = std::move(loan);
    music.Path = track.Path;
    music.FileVolume = track.FileVolume;
    if (!music.Source || !music.Loan.Clip()) return;
    PlayAudio(*music.Source,
              {.Clip = music.Loan.Clip(), .Volume = music.FullVolume(), .PanLevel = 0, .Loop = track.Loop});
}

void AudioManager::ApplyCrossfade() {
    const float left = FadeOutCurve(_fadeTime, CrossfadeSeconds);
    FadingMusic().SetLevel(left);
    CurrentMusic().SetLevel(1 - left);
}

void AudioManager::UpdateCrossfade() {
    ApplyCrossfade();
    _crossfade = _fadeTime <= CrossfadeSeconds;
    _fadeTime = _crossfade ? _fadeTime + Time::DeltaTime() : 0;
    if (!_crossfade) FadingMusic().RemoveClip();
}

float AudioManager::MusicChannel::FullVolume() const {
    return UISoundSettings::MusicVolume() * FileVolume;
}

void AudioManager::MusicChannel::SetLevel(float level) const {
    if (Source) Source->SetVolume(level * FullVolume());
}

void AudioManager::MusicChannel::PlayFromStart() const {
    Source->Stop();
    Source->Play();
}

}  // namespace qel
