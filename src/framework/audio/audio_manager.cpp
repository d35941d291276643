// The manager's life and its frame. The music and the sounds have files of their own.

#include "framework/audio/audio_manager.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/sound/audio_listener.h"
#include "engine/world/scene_object.h"
#include "framework/resources/attach/object_calls.h"

namespace qel {
namespace {

constexpr const char* ChannelTemplate = "Prefabs/Audio/SFX";
constexpr float DefaultDistance = 50;

}  // namespace

AudioManager& AudioManager::Instance() {
    if (!_instance) {
        SceneObject& controller = SceneObject::Create("AudioController");
        controller.KeepAcrossScenes();
        _instance = &controller.AddComponent<AudioManager>();
    }
    return *_instance;
}

void AudioManager::Reset() {
    if (_instance) DestroyNow(&_instance->GetSceneObject());
}

void AudioManager::LoadSFXObj() {
    SceneObject* pattern = ResCache::CacheSceneObject(&GetSceneObject(), ChannelTemplate);
    if (!pattern || !pattern->GetComponent<AudioSource>()) {
        return Log::Error(fmt::format("No sounds will play: '{}' gives no audio source.", ChannelTemplate));
    }
    for (int32_t index = 0; index < SFXNum; ++index) {
        SceneObject& channel = pattern->Instantiate(&GetTransform());
        channel.SetName(fmt::format("SFX{:02}", index));
        _sfx[index].Source = channel.GetComponent<AudioSource>();
    }
    pattern->SetActive(false);
}

void AudioManager::SetListenerPosition(Vector3 position) {
    if (_audioListener) _audioListener->SetPosition(position);
}

void AudioManager::Wake() {
    for (MusicChannel& channel : _bgm) {
        channel.Source = &GetSceneObject().AddComponent<AudioSource>();
        channel.Source->Priority = INT32_MAX;
    }
    _audioListener = &SceneObject::Create("AudioListener").AddComponent<AudioListener>().GetTransform();
    _audioListener->SetParent(&GetTransform());
}

void AudioManager::Update() {
    if (_crossfade) UpdateCrossfade();
    if (_isAppPause) return;

    UpdateSounds();
    if (const MusicChannel& music = CurrentMusic(); !_crossfade && music.Source) {
        _ducking.Update(*music.Source, music.FullVolume(), _cIndex != NoChannel);
    }
    for (AudioCloseQueue& entry : _closeQueues) {
        if (entry.Update()) NotifyCloseSFX(entry.Index());
    }
    for (SoundChannel& channel : _sfx) channel.Fade.Update();
}

void AudioManager::OnDestroy() {
    for (Channel& channel : _bgm) channel.RemoveClip();
    for (Channel& channel : _sfx) channel.RemoveClip();
}

void AudioManager::PlayAudio(AudioSource& source, const ClipInfo& info) const {
    source.Stop();
    source.Loop = info.Loop;
    source.SetVolume(info.Volume);
    source.Pitch = info.Pitch * (info.IgnoreGlobalSpeed ? 1 : _sfxGlobalSpeed);
    source.SetClip(info.Clip);
    source.SpatialBlend = info.PanLevel;
    source.DopplerLevel = 0;
    source.SetEnabled(true);
    source.MaxDistance = info.Distance.value_or(DefaultDistance);
    source.PlayDelayed(info.DelaySecond);
}

void AudioManager::Channel::RemoveClip() {
    if (Source) Source->SetClip(nullptr);
    Loan = {};
}

}  // namespace qel
