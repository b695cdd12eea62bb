#include "scenes/SplashScene.h"

#include "platform/core/GameObject.h"

namespace hideout {

void BuildSplashScene() {
    // The long-lived services join this scene as they are built.
    GameObject::Create("Splash");
}

} // namespace hideout
