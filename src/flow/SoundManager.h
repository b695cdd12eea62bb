#pragma once
#include <memory>

#include "platform/core/Ref.h"
#include "platform/core/SingletonPattern.h"

namespace hideout {

class AudioClip;
class AudioSource;

// Music, effects and clicks. Created in the first scene; the first one registers and survives scene
// loads, later ones destroy their objects.
class SoundManager : public SingletonPattern<SoundManager> {
public:
    Ref<AudioSource> bgAS;     // background music
    Ref<AudioSource> effectAS; // win and lose jingles
    Ref<AudioSource> clickAS;  // button clicks
    std::shared_ptr<AudioClip> winSoundEffect;
    std::shared_ptr<AudioClip> loseSoundEffect;

    void OnMusicChange(bool ON);
    void OnSoundChange(bool ON);
    void PlayBGMusic(bool play);
    void SetSoundVolume(float volume); // music source
    void SetMusicVolume(float volume); // effect and click sources
    void PlayEffectAS(const std::shared_ptr<AudioClip>& clip);
    void PlayClickSound();
    void PlayPlayerWinSound();
    void PlayPlayerLoseSound();

    // The click of the menus: skipped when no sound manager exists.
    static void Click();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};

} // namespace hideout
