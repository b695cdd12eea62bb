/*
 * Registers the game's scenes with the engine and sends the player back to the menu when one of
 * them fails to build. The layers are named first, then the splash, the menu and the levels are
 * registered, and that order decides their build indices.
 */
#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "scenes/AssetPath.h"
#include "platform/core/Log.h"
#include "scenes/GameLayers.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/menus/MainMenuScene.h"
#include "scenes/menus/SplashScene.h"

namespace hideout {

void RegisterGameScenes(Engine& engine) {
    RegisterGameLayers();
    engine.RegisterScene("Splash", BuildSplashScene);
    engine.RegisterScene("MainMenu", BuildMainMenuScene);
    RegisterLevelScenes(engine);
    // A scene that cannot be built leaves the player on the menu with the reason.
    static const int kFailedSceneKey = 0;
    // Only the address of kFailedSceneKey matters, as the key of this subscription, so the
    // variable is static and its value is not read.
    engine.sceneFailed.Subscribe(nullptr, &kFailedSceneKey, [&engine](const Scene& scene, const std::string& error) {
        // If the menu itself fails, loading it again would only repeat the failure.
        if (scene.name == "MainMenu") return;
        SetMainMenuNotice("Could not load " + scene.name + ": " + Log::Escape(error, 160));
        engine.LoadScene("MainMenu");
    });
}

} // namespace hideout

namespace hideout {

std::optional<std::filesystem::path> ShippedServicesFile() { return AssetPath("config/services.json"); }

} // namespace hideout
