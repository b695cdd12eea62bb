#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hideout {

class GameObject;

// The main menu's buttons.
class MainMenu : public Component {
public:
    Ref<GameObject> settingsBtn; // opens the settings
    Ref<GameObject> panelBG;     // the settings panel with its backdrop
    std::string privacyPolicyLink;
    std::string moreGamesLink;

    void OnClick_PlayBtn();
    void OnClick_RateUs();
    void OnClick_PrivacyPolicy();
    void OnClick_MoreGames();
    void OnClick_SettingsBtn();
    void OnClick_CloseSettingsPanel();

protected:
    void Start() override;

private:
    void SetupSounds();
};

} // namespace hideout
