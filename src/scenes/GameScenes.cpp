#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "scenes/AssetPath.h"
#include "scenes/GameLayers.h"
#include "scenes/LevelScenes.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScene.h"

namespace hideout {

void RegisterGameScenes(Engine& engine) {
    RegisterGameLayers();
    engine.RegisterScene("Splash", BuildSplashScene);
    engine.RegisterScene("MainMenu", BuildMainMenuScene);
    RegisterLevelScenes(engine);
}

} // namespace hideout

namespace hideout {

std::optional<std::filesystem::path> ShippedServicesFile() { return AssetPath("config/services.json"); }

} // namespace hideout
