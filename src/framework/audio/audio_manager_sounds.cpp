#include "engine/world/transform.h"
#include "framework/audio/audio_manager.h"
#include "framework/audio/ui_sound_settings.h"
#include "framework/resources/res_manager.h"

namespace qel {
namespace {

constexpr float CloseMusicSeconds = 0.75f, CloseSoundSeconds = 1.5f;

ClipLoan LoadOrFetch(const std::string& path) {
    if (ResManager::IsLocalAsset(path)) return ClipLoan(path);
    if (!path.empty()) ResManager::TryLoadAsset(path);
    return {};
}

}  // namespace

void AudioManager::SetSoundVolume(float volume) {
    UISoundSettings::SetSoundVolume(ClampOr(volume, 0, 1, 0));
}

int32_t AudioManager::PlaySFX(const std::string& path, const SoundRequest& request) {
    return PlayByPath(path, request, NoChannel);
}

int32_t AudioManager::PlayBSFX(const std::string& path, const SoundRequest& request) {
    if (!UISoundSettings::SoundOn()) return NoChannel;
    if (_bIndex == NoChannel) _bIndex = PlaySFX(path, request);
    return _bIndex;
}

int32_t AudioManager::PlayCSFX(const std::string& path, const SoundRequest& request) {
    const int32_t index = PlayByPath(path, request, ChannelWithClip(_cIndex) ? _cIndex : NoChannel);
    if (index != NoChannel) _cIndex = index;
    return index;
}

int32_t AudioManager::PlaySFXCloseBGM(const std::string& path, const SoundRequest& request) {
    if (!UISoundSettings::SoundOn()) return NoChannel;
    AddCloseQueue(CloseMusicIndex);
    const int32_t index = PlaySFX(path, request);
    if (SoundChannel* channel = ChannelWithClip(index)) {
        channel->Source->Pause();
        channel->Held = true;
    }
    return index;
}

AudioSource* AudioManager::PlayWidgetSFX(AudioClip* clip, float volume) {
    if (!UISoundSettings::SoundOn() || !clip) return nullptr;
    AudioManager& self = Instance();
    const int32_t index = self.GetEmptyIndex();
    if (index == NoChannel) return nullptr;
    self.PlaySFXBase(index, *clip, {.Volume = volume});
    return self._sfx[index].Source;
}

void AudioManager::PlaySFX(int32_t index) {
    if (SoundChannel* channel = ChannelWithClip(index)) {
        channel->Source->Play();
        channel->Held = false;
    }
}

void AudioManager::StopSFX(int32_t index) {
    if (SoundChannel* channel = ChannelWithClip(index)) {
        channel->Source->Stop();
        channel->Held = false;
    }
}

void AudioManager::SetSFXSourceVolume(int32_t index, float newVolume) {
    if (SoundChannel* channel = ChannelWithClip(index)) {
        channel->Source->SetVolume(UISoundSettings::SoundVolume() * newVolume);
    }
}

void AudioManager::SetSFXGlobalSpeed(float globalSpeed) {
    _sfxGlobalSpeed = globalSpeed;
    for (const SoundChannel& channel : _sfx) {
        if (!channel.HasClip() || !channel.Source->IsPlaying()) continue;
        channel.Source->Pitch = channel.SelfSpeed * (channel.IgnoreGlobalSpeed ? 1 : globalSpeed);
    }
}

AudioManager::SoundChannel* AudioManager::ChannelWithClip(int32_t index) {
    return index >= 0 && index < SFXNum && _sfx[index].HasClip() ? &_sfx[index] : nullptr;
}

/// The first free channel, else the first of the lowest priority. Only among sounds that all have the highest
/// priority there is does the position count, and then the one that has played least gives way.
int32_t AudioManager::GetEmptyIndex() {
    const auto rank = [](const SoundChannel& channel) {
        return std::pair(channel.Priority, channel.Priority == INT32_MAX ? channel.Source->Time() : 0);
    };
    int32_t lowest = NoChannel;
    for (int32_t index = 0; index < SFXNum; ++index) {
        if (!_sfx[index].Source) continue;
        if (!_sfx[index].InUse) return index;
        if (lowest == NoChannel || rank(_sfx[index]) < rank(_sfx[lowest])) lowest = index;
    }
    return lowest;
}

/// Plays on the channel `index`, or searches one for NoChannel.
int32_t AudioManager::PlayByPath(const std::string& path, const SoundRequest& request, int32_t index) {
    if (!UISoundSettings::SoundOn()) return NoChannel;
    ClipLoan loan = LoadOrFetch(path);
    if (!loan.Clip()) return NoChannel;
    if (index == NoChannel) index = GetEmptyIndex();
    if (index == NoChannel) return NoChannel;
    PlaySFXBase(index, *loan.Clip(), request);
    _sfx[index].Loan = std::move(loan);
    return index;
}

void AudioManager::AddCloseQueue(int32_t index) {
    AudioCloseQueue& entry = _closeQueues[++_closeQueueIndex % _closeQueues.size()];
    if (index >= 0 && index < SFXNum) {
        entry.Start(_sfx[index].Source, CloseSoundSeconds, index);
    } else if (index == CloseMusicIndex) {
        entry.Start(CurrentMusic().Source, CloseMusicSeconds, index);
    }
}

void AudioManager::PlaySFXBase(int32_t index, AudioClip& clip, const SoundRequest& request) {
    // A channel that was closing and ended early is not to close the new sound.
    for (AudioCloseQueue& entry : _closeQueues) {
        if (entry.Runs() && entry.Index() == index) entry.Cancel();
    }
    DelSFXClip(index);
    SoundChannel& channel = _sfx[index];
    AudioSource& source = *channel.Source;
    const auto position = request.PlayObj ? request.PlayObj->Position() : request.Position;
    if (position) source.GetTransform().SetPosition(*position);

    channel.InUse = true;
    channel.Followed = request.PlayObj;
    channel.Priority = request.Priority;
    channel.SelfSpeed = request.SelfSpeed;
    channel.IgnoreGlobalSpeed = request.IgnoreGlobalSpeed;
    channel.Fade.SetAudio(source, request.Delay, request.Volume, clip.Length(), request.FadeInTime,
                          request.FadeOutTime);
    PlayAudio(source, {.Clip = &clip,
                       .Volume = request.FadeInTime > 0 ? 0 : UISoundSettings::SoundVolume() * request.Volume,
                       .Pitch = request.SelfSpeed,
                       .PanLevel = position ? 1.0f : 0.0f,
                       .Loop = request.Loop,
                       .DelaySecond = request.Delay,
                       .Distance = request.Distance,
                       .IgnoreGlobalSpeed = request.IgnoreGlobalSpeed});
    _ducking.Begin();
}

void AudioManager::DelSFXClip(int32_t index) {
    if (index == _bIndex) _bIndex = NoChannel;
    if (index == _cIndex) _cIndex = NoChannel;
    SoundChannel& channel = _sfx[index];
    channel.InUse = channel.Held = false;
    channel.RemoveClip();
}

void AudioManager::UpdateSounds() {
    for (int32_t index = 0; index < SFXNum; ++index) {
        const SoundChannel& channel = _sfx[index];
        if (!channel.InUse) continue;
        if (!channel.HasClip() || !(channel.Held || channel.Source->IsPlaying())) {
            DelSFXClip(index);
        } else if (channel.Followed) {
            channel.Source->GetTransform().SetPosition(channel.Followed->Position());
        }
    }
}

void AudioManager::NotifyCloseSFX(int32_t index) {
    if (index >= 0 && index < SFXNum) return DelSFXClip(index);
    for (int32_t held = 0; held < SFXNum; ++held) {
        if (_sfx[held].Held) PlaySFX(held);
    }
}

}  // namespace qel
