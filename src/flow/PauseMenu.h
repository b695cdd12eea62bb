#pragma once
#include <string>

#include "platform/core/Component.h"

namespace hideout {

// The pause menu, a copy made by the match interface. Game time stops while it is enabled; every
// way out sets the time scale back to 1.
class PauseMenu : public Component {
public:
    std::string moreGamesLink;

    void OnClick_ResumeBtn();
    void OnClick_Quit();
    void OnClick_Restart();
    void OnClick_RateUs();
    void OnClick_MoreGames();

protected:
    void OnEnable() override;
};

} // namespace hideout
