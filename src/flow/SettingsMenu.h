#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hideout {

class GameObject;
class Slider;

// The settings: music and effects volume sliders (0..1, stored as percent) and the graphics
// quality buttons with one marker object per engine quality level. Changed values are saved
// when the component is disabled, the application pauses or quits.
class SettingsMenu : public Component {
public:
    float volume = 100.0f;
    float sound = 100.0f;
    Ref<Slider> volumeSlider;
    Ref<Slider> soundSlider;
    std::vector<Ref<GameObject>> qualityLevels;

    void UpdateSliders();
    void SetGameQuality();
    void OnVolumeChanged(float value);
    void OnSoundChanged(float value);
    // An index outside qualityLevels is logged and ignored.
    void OnClick_QualityBtn(int qualityIndex);

protected:
    void OnCreate() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void ShowQualityMarker(int index);
    void SaveIfChanged();
    bool changed_ = false;
};

} // namespace hideout
