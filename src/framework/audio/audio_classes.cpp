/*
 * Declares the sound settings and the audio manager to the class registry, under the names given
 * as strings. Plain members are bound directly. The four play modes share one signature, so a
 * single template adapts them all, and another gives the free setting getters the shape of
 * instance getters.
 */
#include "framework/audio/audio_classes.h"

#include "engine/reflect/classes.h"
#include "engine/world/transform.h"
#include "framework/audio/audio_manager.h"
#include "framework/audio/ui_sound_settings.h"

namespace qel {
namespace {

using PlayMode = int32_t (AudioManager::*)(const std::string&, const SoundRequest&);

// Turns a play mode's returned channel into a success flag plus an output. When nothing plays, the
// answer is false and index holds AudioManager::NoChannel.
template <PlayMode Play>
bool PlayFromScript(AudioManager& self, const std::string& path, int32_t& index, float delay, float volume,
                    int32_t priority, bool loop, float fadeInTime, float fadeOutTime, Transform* playObj,
                    std::optional<Vector3> position, std::optional<float> distance, float selfSpeed,
                    bool ignoreGlobalSpeed) {
    // The request is filled by position, so this order must match the order of its fields. Delay
    // and volume are both floats; swapping them would still compile.
    index = (self.*Play)(path, {delay, volume, priority, loop, fadeInTime, fadeOutTime, playObj, position,
                                distance, selfSpeed, ignoreGlobalSpeed});
    return index != AudioManager::NoChannel;
}

template <PlayMode Play>
void DeclarePlayMode(Classes& classes, const char* name) {
    // Names and defaults follow the parameters of PlayFromScript after self, one for one, so a
    // change to either list needs the same change in the other. The defaults give an immediate,
    // unlooped sound at volume 1 and speed 1, without fades.
    classes.Extend<AudioManager>().Method<&PlayFromScript<Play>>(
        name, Arg("path", ""), "index", Arg("delay", 0), Arg("volume", 1), Arg("priority", 0),
        Arg("loop", false), Arg("fadeInTime", 0), Arg("fadeOutTime", 0), Arg("playObj", nullptr), "position",
        "distance", Arg("selfSpeed", 1), Arg("ignoreGlobalSpeed", false));
}

/// Lets a setting be read from the manager's instance.
template <auto Get>
auto Setting(AudioManager&) {
    // The manager is ignored: the value comes from the free getter, so the instance and the static
    // class read the same setting.
    return Get();
}

}  // namespace

void DeclareAudioClasses(Classes& classes) {
    using namespace UISoundSettings;
    classes.Static("UISoundSettings")
        .Property<&MusicOn, &SetMusicOn>("musicOn")
        .Property<&SoundOn, &SetSoundOn>("soundOn")
        .Property<&MusicVolume, &SetMusicVolume>("musicVolume")
        .Property<&SoundVolume, &SetSoundVolume>("soundVolume");

    // Setting MusicOn or either volume here goes through the manager's own setter, while SoundOn
    // uses the free setter, as the static class above does for all four.
    classes.Add<AudioManager, Component>("AudioManager")
        .WithoutFactory()
        .Property<[] { return &AudioManager::Instance(); }>("Instance")
        .Property<&Setting<MusicOn>, &AudioManager::SetMusicOn>("MusicOn")
        .Property<&Setting<SoundOn>, &SetSoundOn>("SoundOn")
        .Property<&Setting<MusicVolume>, &AudioManager::SetMusicVolume>("MusicVolume")
        .Property<&Setting<SoundVolume>, &AudioManager::SetSoundVolume>("SoundVolume")
        .Method<&AudioManager::PlayBGM>("PlayBGM", Arg("path", ""), Arg("loop", true), Arg("force", false),
                                        Arg("fadeOutStop", false), Arg("fileVolume", 1))
        .Method<&AudioManager::GetBGMTime>("GetBGMTime")
        .Method<&AudioManager::SetBGMTime>("SetBGMTime", "seconds")
        .Method<&AudioManager::StopBGM>("StopBGM")
        .Method<&AudioManager::PauseBGM>("PauseBGM")
        .Method<&AudioManager::ResumeBGM>("ResumeBGM")
        .Method<&AudioManager::SetSFXGlobalSpeed>("SetSFXGlobalSpeed", "globalSpeed")
        .Method<&AudioManager::StopSFX>("StopSFX", "index")
        .Method<&AudioManager::SetPause>("SetPause", "appPause")
        .Method<&AudioManager::SetListenerPosition>("SetListenerPosition", "position")
        .Method<&AudioManager::SetSFXSourceVolume>("SetSFXSourceVolume", "index", "newVolume");
    // These extend the class added above, so they stay after it.
    DeclarePlayMode<&AudioManager::PlaySFX>(classes, "PlaySFX");
    DeclarePlayMode<&AudioManager::PlayBSFX>(classes, "PlayBSFX");
    DeclarePlayMode<&AudioManager::PlayCSFX>(classes, "PlayCSFX");
    DeclarePlayMode<&AudioManager::PlaySFXCloseBGM>(classes, "PlaySFXCloseBGM");
}

}  // namespace qel
