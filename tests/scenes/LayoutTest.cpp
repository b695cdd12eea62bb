#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "flow/GameCanvas.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Screen.h"
#include "scenes/GameLayers.h"
#include "scenes/LevelScenes.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MatchScene.h"
#include "support/ScreenLayout.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// Every screen of the game, in each of its states, at every window size: no widget leaves the
// screen and none overlaps another.
struct Layouts : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<test::TestEngine> t;

    void SetUp() override {
        PlayerPrefs::Load(dir / "prefs.json");
        DataFolder::SetOverride(dir.path()); // no picker state of another run
        t = std::make_unique<test::TestEngine>();
        RegisterGameLayers();
    }
    void TearDown() override {
        t.reset();
        PlayerPrefs::ResetForTests();
        DataFolder::SetOverride(std::nullopt);
        Screen::SetSize(1280, 720);
    }
    // Lays the screen out at every size and lists what is wrong, under `state`.
    void Check(const std::string& state) {
        for (const auto& size : test::LayoutSizes()) {
            Screen::SetSize(size.width, size.height);
            t->Frames(1);
            for (const std::string& fault : test::LayoutFaults())
                ADD_FAILURE() << state << " at " << size.width << "x" << size.height << ": " << fault;
        }
    }
    static void Show(const char* name, bool on = true) {
        GameObject* go = nullptr;
        for (const auto& o : Engine::Current().objects())
            if (o->name() == name) go = o.get();
        ASSERT_NE(go, nullptr) << name;
        go->SetActive(on);
    }
};

TEST_F(Layouts, MainMenuAndSettings) {
    {
        Engine::BuildScope scope;
        BuildMainMenuScene();
    }
    t->Frames(1);
    Check("main menu");
    Show("SettingsPanel");
    Check("settings");
}

TEST_F(Layouts, MatchInterfaceInEveryMode) {
    MatchObjects m;
    {
        Engine::BuildScope scope;
        m = BuildMatch(BuildLevelScene("House"));
    }
    t->Frames(2);
    auto* gc = GameCanvas::Instance();
    ASSERT_NE(gc, nullptr);
    Check("character mode");
    gc->OnClick_PosesBtn();
    Check("pose panel");
    gc->OnClick_PosesBtn();
    gc->OnClick_PlacementBtn();
    Check("placement");
    gc->OnClick_LeaveBtn();
    gc->OnClick_PaintBtn();
    t->Seconds(1.5); // the picker and the paint camera settle
    Check("paint with the picker");
    gc->OnClick_PauseBtn();
    Check("pause menu");
}

TEST_F(Layouts, MatchEndPanels) {
    {
        Engine::BuildScope scope;
        BuildMatch(BuildLevelScene("House"));
    }
    t->Frames(2);
    Show("DeathPanel");
    Check("death panel");
    Show("DeathPanel", false);
    Show("WinPanel");
    Check("win panel");
}

} // namespace
} // namespace hideout
