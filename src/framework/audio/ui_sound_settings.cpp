#include "framework/audio/ui_sound_settings.h"

#include "engine/base/preferences.h"

#include <optional>

namespace qel::UISoundSettings {
namespace {

void Load(const char* key, bool& on) {
    on = Preferences::GetInt(key, 1) > 0;
}

void Load(const char* key, float& volume) {
    volume = Preferences::GetFloat(key, 1);
}

void Store(const char* key, bool on) {
    Preferences::SetInt(key, on);
}

void Store(const char* key, float volume) {
    Preferences::SetFloat(key, volume);
}

template <class T>
class Setting {
public:
    explicit constexpr Setting(const char* key) : _key(key) {}

    T Get() {
        if (!_cached) Load(_key, _cached.emplace());
        return *_cached;
    }

    void Set(T value) {
        if (value == Get()) return;
        _cached = value;
        Store(_key, value);
    }

private:
    const char* _key;
    std::optional<T> _cached;
};

Setting<bool> musicOn("Drovia.IsMusicOn"), soundOn("Drovia.IsSoundOn");
Setting<float> musicVolume("Drovia.Music.Volume"), soundVolume("Drovia.Sound.Volume");

}  // namespace

bool MusicOn() {
    return musicOn.Get();
}

bool SoundOn() {
    return soundOn.Get();
}

float MusicVolume() {
    return musicVolume.Get();
}

float SoundVolume() {
    return soundVolume.Get();
}

void SetMusicOn(bool on) {
    musicOn.Set(on);
}

void SetSoundOn(bool on) {
    soundOn.Set(on);
}

void SetMusicVolume(float volume) {
    musicVolume.Set(volume);
}

void SetSoundVolume(float volume) {
    soundVolume.Set(volume);
}

}  // namespace qel::UISoundSettings
