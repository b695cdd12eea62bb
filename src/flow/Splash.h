#pragma once
#include <string>

#include "platform/core/Component.h"

namespace hideout {

// The splash scene's hand-over: applies the stored graphics quality and asks the loading screen
// for the main menu.
class Splash : public Component {
public:
    std::string nextScene = "MainMenu";

protected:
    void Start() override;
};

} // namespace hideout
