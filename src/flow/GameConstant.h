#pragma once

namespace hideout {

// The game's settings in the preference store. Nothing here saves the store.
class GameConstant {
public:
    static constexpr const char* SoundStatusKey = "SoundStatus";
    static constexpr const char* MusicStatusKey = "MusicStatus";
    static constexpr const char* VolumeKey = "Volume";
    static constexpr const char* SoundKey = "Sound";
    static constexpr const char* QualityKey = "Quality";

    static void SetSoundStatus(bool ON);
    static bool GetSoundStatus(); // on only when the stored value is exactly 1
    static void SetMusicStatus(bool ON);
    static bool GetMusicStatus();
    static void SetCurrentVolume(float volume); // music, percent
    static float GetCurrentVolume();
    static void SetCurrentSound(float volume); // effects and clicks, percent
    static float GetCurrentSound();
    static void SetGameQuality(int qualityIndex);
    static int GetGameQuality();
};

} // namespace hideout
