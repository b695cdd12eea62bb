#pragma once
#include <string>

namespace hideout {

class RectTransform;
class Text;
class Transform;

// Builds the splash scene (build index 0): the long-lived objects of the run and the hand-over
// to the main menu.
void BuildSplashScene();

// Builds whichever long-lived objects do not exist yet: the sound manager, the level catalogue
// and the loading screen. They survive scene loads. Scenes started on their own (--scene) call it
// so that their buttons have something to talk to.
void EnsureLongLivedObjects();

// The menus' shared look: a full-screen night-blue backdrop with soft shapes, and the game's title.
RectTransform* BuildMenuBackdrop(Transform* parent, const std::string& name);
Text* BuildGameTitle(Transform* parent, float fontSize);

} // namespace hideout
