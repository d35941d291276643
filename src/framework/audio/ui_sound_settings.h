#pragma once

/// The player's switches and volumes, kept in the engine's preference store. Each is read from there once,
/// and written when it changes. Setting one here neither clamps it nor touches what plays: see AudioManager.
namespace qel::UISoundSettings {

bool MusicOn();
bool SoundOn();
float MusicVolume();
float SoundVolume();

void SetMusicOn(bool on);
void SetSoundOn(bool on);
void SetMusicVolume(float volume);
void SetSoundVolume(float volume);

}  // namespace qel::UISoundSettings
