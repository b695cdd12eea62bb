/*
 * Freezes game time when the menu is enabled and handles its buttons. Resume destroys this copy,
 * while quit and restart hand over to the loading screen.
 */
#include "flow/PauseMenu.h"

#include "ads/AdsManager.h"
#include "flow/SceneLoader.h"
#include "flow/SoundManager.h"
#include "flow/VelaLoading.h"
#include "match/GameEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace hideout {

void PauseMenu::OnEnable() {
    // The scale is global and destroying the menu does not restore it, so a new way out must set
    // it back itself.
    Time::setTimeScale(0.0f);
    Trace::Emit("panel_shown", {{"panel", "PauseMenu"}});
}

void PauseMenu::OnClick_ResumeBtn() {
    Time::setTimeScale(1.0f);
    // Tells the match interface to show the colour picker again if painting was interrupted.
    GameEvents::onClosePauseMenu.Raise();
    Object::Destroy(gameObject());
    AdsManager::Analytics("Gameplay_ResumeBtn");
}

void PauseMenu::OnClick_Quit() {
    if (VelaLoading* loading = VelaLoading::Instance()) loading->DefaultLoadScene("MainMenu");
    SoundManager::Click();
    Time::setTimeScale(1.0f);
    AdsManager::Analytics("Gameplay_Pause_HomeBtn");
}

void PauseMenu::OnClick_Restart() {
    if (VelaLoading* loading = VelaLoading::Instance()) loading->DefaultLoadScene(SceneLoader::GetActiveSceneName());
    SoundManager::Click();
    Time::setTimeScale(1.0f);
    AdsManager::Analytics("Gameplay_Pause_RestartBtn");
}

void PauseMenu::OnClick_RateUs() {
    SoundManager::Click();
    AdsManager::Rate_Us();
}

void PauseMenu::OnClick_MoreGames() {
    SoundManager::Click();
    AdsManager::OpenLink(moreGamesLink);
}

} // namespace hideout
