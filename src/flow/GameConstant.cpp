/*
 * Keeps the sound, music and quality settings in PlayerPrefs, with no copy of its own, so each
 * getter reads the store anew.
 */
#include "flow/GameConstant.h"

#include "platform/core/PlayerPrefs.h"

namespace hideout {

void GameConstant::SetSoundStatus(bool ON) { PlayerPrefs::SetInt(SoundStatusKey, ON ? 1 : 0); }
// Sound counts as on until the player first turns it off, because an absent key reads as 1.
bool GameConstant::GetSoundStatus() { return PlayerPrefs::GetInt(SoundStatusKey, 1) == 1; }
void GameConstant::SetMusicStatus(bool ON) { PlayerPrefs::SetInt(MusicStatusKey, ON ? 1 : 0); }
bool GameConstant::GetMusicStatus() { return PlayerPrefs::GetInt(MusicStatusKey, 1) == 1; }
void GameConstant::SetCurrentVolume(float volume) { PlayerPrefs::SetFloat(VolumeKey, volume); }
// Full volume by default. Neither volume setter clamps, so callers must keep to 0 to 100.
float GameConstant::GetCurrentVolume() { return PlayerPrefs::GetFloat(VolumeKey, 100.0f); }
void GameConstant::SetCurrentSound(float volume) { PlayerPrefs::SetFloat(SoundKey, volume); }
float GameConstant::GetCurrentSound() { return PlayerPrefs::GetFloat(SoundKey, 100.0f); }
void GameConstant::SetGameQuality(int qualityIndex) { PlayerPrefs::SetInt(QualityKey, qualityIndex); }
int GameConstant::GetGameQuality() { return PlayerPrefs::GetInt(QualityKey, 0); }

} // namespace hideout
