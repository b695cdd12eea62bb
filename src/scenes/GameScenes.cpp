#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "scenes/GameLayers.h"
#include "scenes/LevelScenes.h"
#include "scenes/SplashScene.h"

namespace hideout {

void RegisterGameScenes(Engine& engine) {
    RegisterGameLayers();
    engine.RegisterScene("Splash", BuildSplashScene);
    RegisterLevelScenes(engine);
}

} // namespace hideout
