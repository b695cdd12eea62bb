/*
 * Handles the main menu: starts the music, opens and closes the settings, and sends the player to
 * a random level through the loading screen. Each click handler also plays the click sound.
 */
#include "flow/MainMenu.h"

#include "ads/AdsManager.h"
#include "flow/SceneLoader.h"
#include "flow/SoundManager.h"
#include "flow/VelaLoading.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"

namespace hideout {

namespace {
void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}
} // namespace

void MainMenu::Start() {
    SetupSounds();
    Trace::Emit("panel_shown", {{"panel", "MainMenu"}});
    AdsManager::Analytics("MainMenu");
}

void MainMenu::SetupSounds() {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayBGMusic(true);
}

void MainMenu::OnClick_PlayBtn() {
    SoundManager::Click();
    const SceneLoader* loader = SceneLoader::Instance();
    // Stays empty when there is no loader or its catalogue has no levels. No load is then started,
    // but the ad and the analytics call still go ahead.
    const std::string level = loader ? loader->GetRandomLevel() : std::string();
    VelaLoading* loading = VelaLoading::Instance();
    if (loading && !level.empty()) loading->BeforeGameplayLoadScene(level, -1.0f);
    AdsManager::Interstitial_Ad();
    AdsManager::Analytics("MainMenu_PlayBtn");
}

void MainMenu::OnClick_RateUs() {
    SoundManager::Click();
    AdsManager::Rate_Us();
}

void MainMenu::OnClick_PrivacyPolicy() {
    SoundManager::Click();
    AdsManager::OpenLink(privacyPolicyLink);
}

void MainMenu::OnClick_MoreGames() {
    SoundManager::Click();
    AdsManager::OpenLink(moreGamesLink);
}

// The settings button gives way to the panel while it is open; OnClick_CloseSettingsPanel swaps
// them back, without a trace or analytics entry.
void MainMenu::OnClick_SettingsBtn() {
    SetActive(panelBG, true);
    SetActive(settingsBtn, false);
    SoundManager::Click();
    Trace::Emit("panel_shown", {{"panel", "Settings"}});
    AdsManager::Analytics("MainMenu_SettingsBtn");
}

void MainMenu::OnClick_CloseSettingsPanel() {
    SetActive(settingsBtn, true);
    SetActive(panelBG, false);
    SoundManager::Click();
}

} // namespace hideout
