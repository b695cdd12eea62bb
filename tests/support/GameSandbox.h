#pragma once
#include <memory>
#include <optional>

#include "platform/core/DataFolder.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Screen.h"
#include "scenes/GameLayers.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout::test {

// The game's world for a test: preferences and the data folder in a fresh temporary folder and an
// engine with the game's layers; all given back, and the screen set to 1280x720, when it goes.
// Preferences set before the first build count, as on a device that saved them.
struct GameSandbox {
    TempDir dir;
    std::unique_ptr<TestEngine> t;

    GameSandbox() {
        PlayerPrefs::Load(dir / "prefs.json");
        DataFolder::SetOverride(dir.path());
        t = std::make_unique<TestEngine>();
        RegisterGameLayers();
    }
    ~GameSandbox() {
        t.reset();
        PlayerPrefs::ResetForTests();
        DataFolder::SetOverride(std::nullopt);
        Screen::SetSize(1280, 720);
    }
    GameSandbox(const GameSandbox&) = delete;
    GameSandbox& operator=(const GameSandbox&) = delete;
};

} // namespace hideout::test
