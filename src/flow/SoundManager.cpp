/*
 * Drives the background source and, as a pair, the effect and click sources, which share one
 * volume and one on/off state. On/off changes arrive through GameEvents while the component is
 * enabled, and Start applies the stored states and volumes. Music is switched by playing or
 * stopping its source, the other two by enabling or disabling theirs. A source that is not set is
 * skipped.
 */
#include "flow/SoundManager.h"

#include "flow/GameConstant.h"
#include "match/GameEvents.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Trace.h"

namespace hideout {

namespace {
void SetSourceEnabled(const Ref<AudioSource>& source, bool on) {
    if (AudioSource* s = source.get()) s->SetEnabled(on);
}
} // namespace

void SoundManager::OnEnable() {
    GameEvents::onSoundStateChange.Subscribe(this, &SoundManager::OnSoundChange);
    GameEvents::onMusicStateChange.Subscribe(this, &SoundManager::OnMusicChange);
}

void SoundManager::OnDisable() {
    GameEvents::onSoundStateChange.Unsubscribe(this, &SoundManager::OnSoundChange);
    GameEvents::onMusicStateChange.Unsubscribe(this, &SoundManager::OnMusicChange);
}

void SoundManager::Start() {
    OnMusicChange(GameConstant::GetMusicStatus());
    OnSoundChange(GameConstant::GetSoundStatus());
    // Stored volumes are percent, so 60 becomes 0.6. As in the settings menu, the stored volume
    // goes to the music source and the stored sound to effects and clicks.
    SetSoundVolume(GameConstant::GetCurrentVolume() / 100.0f);
    SetMusicVolume(GameConstant::GetCurrentSound() / 100.0f);
}

void SoundManager::OnMusicChange(bool ON) {
    AudioSource* bg = bgAS.get();
    if (!bg) return;
    if (ON)
        bg->Play();
    else
        bg->Stop();
    // Reports what the source says after the call, not what was asked for.
    Trace::Emit("music", {{"playing", bg->isPlaying()}});
}

void SoundManager::OnSoundChange(bool ON) {
    SetSourceEnabled(effectAS, ON);
    SetSourceEnabled(clickAS, ON);
}

void SoundManager::PlayBGMusic(bool play) {
    // Stopping is unconditional, but starting needs the stored music status, so a player who
    // turned music off does not get it back here.
    if (!play) {
        OnMusicChange(false);
        return;
    }
    if (GameConstant::GetMusicStatus()) OnMusicChange(true);
}

void SoundManager::SetSoundVolume(float volume) {
    if (AudioSource* bg = bgAS.get()) bg->SetVolume(volume);
}

void SoundManager::SetMusicVolume(float volume) {
    if (AudioSource* s = effectAS.get()) s->SetVolume(volume);
    if (AudioSource* s = clickAS.get()) s->SetVolume(volume);
}

void SoundManager::PlayEffectAS(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* s = effectAS.get();
    if (!s) return;
    // The effect source holds one clip, so a new jingle replaces the one set before.
    s->clip = clip;
    s->Play();
}

void SoundManager::PlayClickSound() {
    if (AudioSource* s = clickAS.get()) s->Play();
}

void SoundManager::PlayPlayerWinSound() {
    Trace::Emit("sound", {{"clip", "win"}});
    PlayEffectAS(winSoundEffect);
}

void SoundManager::PlayPlayerLoseSound() {
    Trace::Emit("sound", {{"clip", "lose"}});
    PlayEffectAS(loseSoundEffect);
}

void SoundManager::Click() {
    if (SoundManager* sm = Instance()) sm->PlayClickSound();
}

} // namespace hideout
