#pragma once
#include "platform/core/Engine.h"

namespace hideout {

class GameObject;
class Transform;

// Builds the pause menu (a full-screen scrim with a card of buttons, the PauseMenu component on
// its root "PauseMenu") under `canvasRoot`, or at the top when null. Game time stops as soon as it
// is enabled; resume destroys it.
GameObject* BuildPauseMenu(Transform* canvasRoot);

// The same as a template for Instantiate(prefab, canvasRoot).
Prefab PauseMenuPrefab();

} // namespace hideout
