/*
 * Pauses a level by instantiating the pause menu template and checks that game time stops, and
 * that resuming, quitting and restarting each set the time scale back to 1.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/PauseMenu.h"
#include "match/GameEvents.h"
#include "platform/core/Transform.h"
#include "scenes/menus/PauseMenuSetup.h"

namespace hideout {
namespace {

struct PauseTest : test::FlowFixture {
    // Counts close events. The subscription follows the enabled state, so the event does not keep
    // a handler of a disabled probe.
    struct Probe : Component {
        int closed = 0;
        void OnEnable() override { GameEvents::onClosePauseMenu.Subscribe(this, &Probe::Closed); }
        void OnDisable() override { GameEvents::onClosePauseMenu.Unsubscribe(this, &Probe::Closed); }
        void Closed() { ++closed; }
    };
    Probe* probe = nullptr;
    PauseMenu* menu = nullptr;

    // A level with a running game-time delay, paused through the template.
    void PauseLevel() {
        t->engine().LoadScene("Level");
        Frames(2);
        probe = GameObject::Create("Probe")->AddComponent<Probe>();
        // The arrival of the copy is itself the pause, with no further call.
        GameObject* copy = Instantiate(PauseMenuPrefab(), GameObject::Find("LevelRoot")->transform());
        menu = copy->GetComponent<PauseMenu>();
    }
};

TEST_F(PauseTest, PauseStopsGameTimeAndResumeRestoresIt) {
    PauseLevel();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const float before = Time::time();
    // The engine runs on for a second, but at scale 0 no game time is added.
    Seconds(1.0);
    EXPECT_FLOAT_EQ(Time::time(), before);

    menu->OnClick_ResumeBtn();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(probe->closed, 1);
    // The menu is gone only after a frame, not inside the click.
    Frames(1);
    EXPECT_EQ(GameObject::Find("PauseMenu"), nullptr);
    Seconds(1.0);
    EXPECT_NEAR(Time::time() - before, 1.0f, 0.05f);
}

TEST_F(PauseTest, QuitAndRestartRestoreTimeBeforeLoading) {
    struct Case {
        bool quit;
        const char* scene;
    };
    for (const Case c : {Case{true, "MainMenu"}, Case{false, "Level"}}) {
        SCOPED_TRACE(c.scene);
        Start();
        PauseLevel();
        // Cleared after the level is up, so only the load started by the button counts.
        loads = 0;
        if (c.quit)
            menu->OnClick_Quit();
        else
            menu->OnClick_Restart();
        // Checked before any frame runs: time is restored by the click, not by the load.
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_TRUE(loading().IsLoadInProgress());
        EXPECT_TRUE(panelShown());
        Frames(20);
        EXPECT_EQ(active(), c.scene);
        EXPECT_EQ(loads, 1);
        EXPECT_FALSE(panelShown());
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

} // namespace
} // namespace hideout
