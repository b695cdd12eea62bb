#include <gtest/gtest.h>

#include <memory>

#include "flow/GameCanvas.h"
#include "flow/PauseMenu.h"
#include "flow/VelaLoading.h"
#include "match/GameMode.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "scenes/GameLayers.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/match/MatchScene.h"
#include "scenes/menus/SplashScene.h"
#include "support/GameSandbox.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

// A match on a screen that turns between landscape and portrait.
struct PortraitPauseTest : ::testing::Test, test::GameSandbox {
    test::TraceCapture trace;
    MatchObjects m;

    void SetUp() override {
        Screen::SetSize(1280, 720);
        {
            Engine::BuildScope scope;
            m = BuildMatch(BuildLevelScene("House"));
        }
        t->Frames(2);
    }
    void Turn(bool upright) {
        Screen::SetSize(upright ? 1080 : 2400, upright ? 2400 : 1080);
        t->Frames(1);
    }
    static bool TurnScreenShown() {
        GameObject* panel = GameObject::Find("TurnPhonePanel");
        return panel && panel->activeInHierarchy();
    }
};

TEST_F(PortraitPauseTest, UprightTheMatchIsCoveredAndWaitsUntilLandscape) {
    Turn(true);
    EXPECT_TRUE(TurnScreenShown());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const float before = Time::time();
    t->Seconds(2.0);
    EXPECT_FLOAT_EQ(Time::time(), before) << "the countdown and the seekers wait";

    Turn(false);
    EXPECT_FALSE(TurnScreenShown());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    t->Seconds(1.0);
    EXPECT_NEAR(Time::time() - before, 1.0f, 0.05f);
    ASSERT_EQ(trace.Count("turn_phone"), 2);
    EXPECT_EQ(trace.Count("turn_phone", "what", "shown"), 1);
    EXPECT_EQ(trace.Count("turn_phone", "what", "hidden"), 1);
}

// A paused match and an ended one have upright layouts: no turn screen over them.
TEST_F(PortraitPauseTest, ThePauseMenuAndTheEndPanelsStayUpright) {
    GameCanvas::Instance()->OnClick_PauseBtn();
    t->Frames(1);
    Turn(true);
    EXPECT_FALSE(TurnScreenShown());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "paused by the menu";

    // Resumed upright: the turn screen takes over and time stays still.
    for (Transform* child : GameCanvas::Instance()->transform()->children())
        if (auto* menu = child->gameObject()->GetComponent<PauseMenu>()) menu->OnClick_ResumeBtn();
    t->Frames(2);
    EXPECT_TRUE(TurnScreenShown());
    EXPECT_EQ(Time::timeScale(), 0.0f);

    Turn(false);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    m.mode->PlayerWin();
    const float endScale = Time::timeScale();
    Turn(true);
    EXPECT_FALSE(TurnScreenShown());
    EXPECT_EQ(Time::timeScale(), endScale);
    t->Seconds(GameCanvas::kPanelDelay + 0.5);
    EXPECT_TRUE(GameObject::Find("WinPanel")->activeInHierarchy());
}

// A match reached upright: the loading screen fades out first (in game time), then the turn screen
// comes.
TEST_F(PortraitPauseTest, TheLoadingScreenFadesOutBeforeTheTurnScreenComes) {
    {
        Engine::BuildScope scope;
        EnsureLongLivedObjects();
    }
    t->Frames(1);
    VelaLoading& loading = *VelaLoading::Instance();
    loading.ShowLoadingUI();
    Turn(true);
    EXPECT_FALSE(TurnScreenShown());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    loading.HideLoadingUI();
    t->Frames(1);
    EXPECT_TRUE(TurnScreenShown());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

// Whoever sets the time scale while the match waits (a prompt ending) sets what comes back.
TEST_F(PortraitPauseTest, ATimeScaleSetMeanwhileComesBackWithLandscape) {
    Turn(true);
    Time::setTimeScale(0.5f);
    t->Frames(1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Turn(false);
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

} // namespace
} // namespace hideout
