/*
 * Runs the settings panel of the main menu and checks that sliders and quality buttons reach the
 * audio sources, the engine's quality level and the stored preferences. OpenSettings has to run
 * after each Start, because menu and settings point into the loaded scene. The last test reads
 * GameConstant directly, without an engine.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/GameConstant.h"
#include "flow/MainMenu.h"
#include "flow/SettingsMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Slider.h"

namespace hideout {
namespace {

struct SettingsTest : test::FlowFixture {
    MainMenu* menu = nullptr;
    SettingsMenu* settings = nullptr;

    // Opens the main menu and its settings panel.
    void OpenSettings() {
        t->engine().LoadScene("MainMenu");
        Frames(2);
        menu = GameObject::Find("MainMenuCanvas")->GetComponent<MainMenu>();
        menu->OnClick_SettingsBtn();
        Frames(1);
        settings = menu->panelBG->GetComponent<SettingsMenu>();
    }
    // Gives the active flag of each quality marker in order, so one comparison shows both which is
    // lit and that no other is.
    std::vector<bool> Markers() {
        std::vector<bool> on;
        for (auto& m : settings->qualityLevels) on.push_back(m->activeSelf());
        return on;
    }
};

TEST_F(SettingsTest, FirstLaunchIsFullVolumeWithQualityZero) {
    OpenSettings();
    EXPECT_FALSE(menu->settingsBtn->activeSelf());
    EXPECT_FLOAT_EQ(settings->volumeSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(settings->soundSlider->value(), 1.0f);
    EXPECT_EQ(Markers(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(SoundManager::Instance()->bgAS->isPlaying());
    EXPECT_FLOAT_EQ(SoundManager::Instance()->bgAS->volume(), 1.0f);
}

TEST_F(SettingsTest, ChangesAreStoredAppliedAtOnceAndShownAfterARestart) {
    OpenSettings();
    settings->volumeSlider->SetValue(0.3f);
    settings->soundSlider->SetValue(0.6f);
    settings->OnClick_QualityBtn(2);
    // The store keeps percent while sliders and audio sources use 0 to 1, so 0.3 is stored as 30
    // and played at 0.3.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 30.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound"), 60.0f);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->bgAS->volume(), 0.3f);
    // The sound slider drives clicks and effects, the volume slider only the background music.
    EXPECT_FLOAT_EQ(SoundManager::Instance()->clickAS->volume(), 0.6f);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->effectAS->volume(), 0.6f);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    menu->OnClick_CloseSettingsPanel(); // closing the panel writes the store
    EXPECT_TRUE(menu->settingsBtn->activeSelf());

    Start();
    // Checked before the panel is opened: the stored volume is applied at launch, not by the
    // settings menu.
    EXPECT_FLOAT_EQ(SoundManager::Instance()->bgAS->volume(), 0.3f);
    OpenSettings();
    EXPECT_FLOAT_EQ(settings->volumeSlider->value(), 0.3f);
    EXPECT_FLOAT_EQ(settings->soundSlider->value(), 0.6f);
    EXPECT_EQ(Markers(), (std::vector<bool>{false, false, true}));
}

TEST_F(SettingsTest, QualityIndicesOutsideTheLevelsAreSafe) {
    struct Case {
        int stored;
        int engineLevel;
    };
    // The engine level is limited to the nearest valid one, 7 to 2 and -3 to 0, while no marker
    // lights up for a stored value outside the list.
    for (const Case c : {Case{7, 2}, Case{-3, 0}}) {
        SCOPED_TRACE(c.stored);
        Start();
        GameConstant::SetGameQuality(c.stored);
        OpenSettings();
        EXPECT_EQ(Markers(), (std::vector<bool>{false, false, false}));
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.engineLevel);
    }
    Log::Capture log;
    settings->OnClick_QualityBtn(3);
    settings->OnClick_QualityBtn(-1);
    EXPECT_EQ(test::Mentions(log, "no quality level"), 2);
    // Both clicks were refused with a message, so the store still holds -3 from the last case
    // above.
    EXPECT_EQ(GameConstant::GetGameQuality(), -3);
}

TEST(GameConstantTest, DefaultsAndStatusValues) {
    test::TempDir dir;
    PlayerPrefs::Load(dir / "prefs.json");
    // Nothing has been stored yet, so these are the defaults.
    EXPECT_TRUE(GameConstant::GetSoundStatus());
    EXPECT_TRUE(GameConstant::GetMusicStatus());
    EXPECT_FLOAT_EQ(GameConstant::GetCurrentVolume(), 100.0f);
    EXPECT_FLOAT_EQ(GameConstant::GetCurrentSound(), 100.0f);
    EXPECT_EQ(GameConstant::GetGameQuality(), 0);
    struct Case {
        int stored;
        bool on;
    };
    // Only a stored 1 means on; 2 and -1 count as off, unlike a plain conversion to bool.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        PlayerPrefs::SetInt("SoundStatus", c.stored);
        PlayerPrefs::SetInt("MusicStatus", c.stored);
        EXPECT_EQ(GameConstant::GetSoundStatus(), c.on) << c.stored;
        EXPECT_EQ(GameConstant::GetMusicStatus(), c.on) << c.stored;
    }
    PlayerPrefs::ResetForTests();
}

} // namespace
} // namespace hideout
