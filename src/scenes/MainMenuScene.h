#pragma once

namespace hideout {

// Builds the scene "MainMenu": the title, the play button, the small buttons and the settings panel.
void BuildMainMenuScene();

} // namespace hideout
