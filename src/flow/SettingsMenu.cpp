/*
 * Keeps two sliders and a row of quality markers in step with the stored settings. Stored
 * percentages are loaded into volume and sound and pushed to the sliders, whose change events
 * later carry edits back to GameConstant and on to the live SoundManager. Each edit also sets
 * changed_, and SaveIfChanged, shared by the disable, pause and quit hooks, writes to PlayerPrefs
 * only when that flag is set.
 */
#include "flow/SettingsMenu.h"

#include <algorithm>
#include <string>

#include "flow/GameConstant.h"
#include "flow/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Trace.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Slider.h"

namespace hideout {

// The two fields are loaded first because UpdateSliders reads them rather than the stored values.
void SettingsMenu::OnCreate() {
    volume = GameConstant::GetCurrentVolume();
    sound = GameConstant::GetCurrentSound();
    UpdateSliders();
    SetGameQuality();
    Trace::Emit("settings", {{"volume", volume}, {"sound", sound}, {"quality", GameConstant::GetGameQuality()}});
}

void SettingsMenu::Start() {
    // After the sliders were set, so setting them wrote nothing back.
    if (Slider* s = volumeSlider.get()) s->onValueChanged.Subscribe(this, &SettingsMenu::OnVolumeChanged);
    if (Slider* s = soundSlider.get()) s->onValueChanged.Subscribe(this, &SettingsMenu::OnSoundChanged);
}

void SettingsMenu::UpdateSliders() {
    // Percent to slider range: 75 becomes 0.75, while a stored 130 would give 1.3 and is clamped
    // to 1. The field itself keeps the unclamped value.
    if (Slider* s = volumeSlider.get()) s->SetValue(std::clamp(volume / 100.0f, 0.0f, 1.0f));
    if (Slider* s = soundSlider.get()) s->SetValue(std::clamp(sound / 100.0f, 0.0f, 1.0f));
}

void SettingsMenu::ShowQualityMarker(int index) {
    // Exactly one marker can match, and an index outside the list switches them all off.
    for (size_t i = 0; i < qualityLevels.size(); ++i)
        if (GameObject* marker = qualityLevels[i].get()) marker->SetActive(static_cast<int>(i) == index);
}

void SettingsMenu::SetGameQuality() {
    const int index = GameConstant::GetGameQuality();
    ShowQualityMarker(index);
    QualitySettings::SetQualityLevel(index);
}

void SettingsMenu::OnVolumeChanged(float value) {
    // Storage takes percent but the sound manager takes the slider's own scale: 0.4 is stored as
    // 40 and passed on as 0.4.
    volume = value * 100.0f;
    GameConstant::SetCurrentVolume(volume);
    changed_ = true;
    if (SoundManager* sm = SoundManager::Instance()) sm->SetSoundVolume(value);
}

void SettingsMenu::OnSoundChanged(float value) {
    sound = value * 100.0f;
    GameConstant::SetCurrentSound(sound);
    changed_ = true;
    if (SoundManager* sm = SoundManager::Instance()) sm->SetMusicVolume(value);
}

void SettingsMenu::OnClick_QualityBtn(int qualityIndex) {
    if (qualityIndex < 0 || qualityIndex >= static_cast<int>(qualityLevels.size())) {
        Log::Warning("SettingsMenu: no quality level " + std::to_string(qualityIndex));
        return;
    }
    ShowQualityMarker(qualityIndex);
    GameConstant::SetGameQuality(qualityIndex);
    changed_ = true;
    QualitySettings::SetQualityLevel(qualityIndex);
    Trace::Emit("quality", {{"level", QualitySettings::current().name}});
}

void SettingsMenu::SaveIfChanged() {
    if (!changed_) return;
    // Cleared here so that a pause followed by a quit saves once, not twice.
    changed_ = false;
    PlayerPrefs::Save();
}

void SettingsMenu::OnDisable() { SaveIfChanged(); }
void SettingsMenu::OnApplicationPause(bool paused) {
    if (paused) SaveIfChanged();
}
void SettingsMenu::OnApplicationQuit() { SaveIfChanged(); }

} // namespace hideout
