#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "scenes/SplashScene.h"

namespace hideout {

void RegisterGameScenes(Engine& engine) {
    engine.RegisterScene("Splash", BuildSplashScene);
}

} // namespace hideout
