#pragma once
#include <string>

namespace hideout {

// Builds the scene "MainMenu": the title, the play button, the small buttons and the settings panel.
void BuildMainMenuScene();

// The next main menu shows this line under its title, once (why a level could not be loaded).
void SetMainMenuNotice(std::string text);

} // namespace hideout
