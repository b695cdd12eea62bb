#pragma once
#include <memory>
#include <string>

#include "flow/SceneLoader.h"
#include "flow/SoundManager.h"
#include "flow/VelaLoading.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/services/Haptics.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/menus/MainMenuScene.h"
#include "scenes/menus/SplashScene.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout::test {

// Captured lines that contain `part`.
inline int Mentions(const Log::Capture& log, std::string_view part) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(part) != std::string::npos;
    return n;
}

// An engine with the long-lived objects built by a "Boot" scene, a real "MainMenu" and an empty
// "Level"; the preference store lives in a temporary folder.
struct FlowFixture : ::testing::Test {
    TempDir dir;
    int loads = 0;
    std::unique_ptr<TestEngine> t;

    void SetUp() override {
        PlayerPrefs::Load(dir / "prefs.json");
        Start();
    }
    // The preferences go back to a first launch (a new engine resets the rest), so that the tests
    // hold in any order in one process (--gtest_shuffle).
    void TearDown() override {
        t.reset();
        PlayerPrefs::ResetForTests();
    }
    // A cold start (again): a new engine on the same preference file.
    void Start() {
        t.reset();
        PlayerPrefs::Load(dir / "prefs.json");
        t = std::make_unique<TestEngine>();
        Engine& e = t->engine();
        e.RegisterScene("Boot", [] { EnsureLongLivedObjects(); });
        e.RegisterScene("MainMenu", BuildMainMenuScene);
        e.RegisterScene("Level", [] { GameObject::Create("LevelRoot"); });
        loads = 0;
        e.sceneLoaded.Subscribe(nullptr, this, [this](const Scene&) { ++loads; });
        e.LoadScene("Boot");
        t->Frames(1);
        loads = 0;
        Haptics::ClearHistory();
    }
    VelaLoading& loading() { return *VelaLoading::Instance(); }
    bool panelShown() {
        CanvasGroup* p = loading().LoadingPanel.get();
        return p && p->gameObject()->activeInHierarchy();
    }
    std::string active() { return t->engine().activeScene().name; }
    void Frames(int n) { t->Frames(n); }
    void Seconds(double s) { t->Seconds(s); }
    // Steps until the active scene is `name` (at most `limit` frames); false when it never is.
    bool FramesUntilScene(const std::string& name, int limit = 600) {
        for (int i = 0; i < limit && active() != name; ++i) Frames(1);
        return active() == name;
    }
};

} // namespace hideout::test
