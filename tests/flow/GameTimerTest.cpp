#include <gtest/gtest.h>

#include "flow/GameTimer.h"
#include "match/GameEvents.h"
#include "match/GameMode.h"
#include "match/ThirdPersonController.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

TEST(GameTimer, FormatsWholeMinutesAndSeconds) {
    const std::pair<float, const char*> cases[] = {
        {120.0f, "02:00"}, {65.7f, "01:05"}, {59.99f, "00:59"}, {0.5f, "00:00"},
        {0.0f, "00:00"},   {-3.0f, "00:00"}, {600.0f, "10:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(GameTimer::Format(seconds), text) << seconds;
}

struct WinCounter : Component {
    int wins = 0;
    void OnEnable() override { GameEvents::onGameEnd.Subscribe(this, &WinCounter::Ended); }
    void OnDisable() override { GameEvents::onGameEnd.Unsubscribe(this, &WinCounter::Ended); }
    void Ended(bool win) { wins += win ? 1 : 0; }
};

struct GameTimerFixture : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<test::TestEngine> t;
    GameTimer* timer = nullptr;
    Text* text = nullptr;
    WinCounter* counter = nullptr;
    ThirdPersonController* player = nullptr;
    GameMode* mode = nullptr;

    void SetUp() override { PlayerPrefs::Load(dir / "prefs.json"); }
    void TearDown() override {
        t.reset();
        PlayerPrefs::ResetForTests();
    }
    void Start(double dt, float maxTime) {
        t = std::make_unique<test::TestEngine>(dt);
        Engine::BuildScope scope;
        player = GameObject::Create("Player")->AddComponent<ThirdPersonController>();
        mode = GameObject::Create("GameMode")->AddComponent<GameMode>();
        mode->player = player;
        counter = GameObject::Create("Counter")->AddComponent<WinCounter>();
        GameObject* top = GameObject::Create("TopArea");
        text = top->AddComponent<Text>();
        timer = top->AddComponent<GameTimer>();
        timer->timer = text;
        timer->maxTime = maxTime;
    }
};

TEST_F(GameTimerFixture, CountsDownTurnsRedAtTheThresholdAndWinsOnce) {
    Start(0.125, 10.0f); // warning from 2 s left; steps exact in binary
    t->Frames(1);
    EXPECT_EQ(text->text(), "00:09");
    EXPECT_EQ(text->color, timer->normalColor);
    t->Frames(62); // 2.125 s left
    EXPECT_EQ(text->color, timer->normalColor);
    t->Frames(1); // 2 s left: 20 %
    EXPECT_EQ(text->color, timer->warningColor);
    EXPECT_EQ(counter->wins, 0);
    t->Frames(15);
    EXPECT_FALSE(timer->timerEnded);
    t->Frames(1);
    EXPECT_TRUE(timer->timerEnded);
    EXPECT_TRUE(mode->gameEnd);
    EXPECT_EQ(text->text(), "00:00");
    t->Frames(30);
    EXPECT_EQ(counter->wins, 1);
}

// An opening cutscene holds the countdown: the match starts when the player gets control.
TEST_F(GameTimerFixture, WaitsForTheOpeningCutsceneToEnd) {
    Start(0.125, 10.0f);
    PlayableDirector* cutscene = nullptr;
    {
        Engine::BuildScope scope;
        cutscene = GameObject::Create("Flyover")->AddComponent<PlayableDirector>();
        cutscene->playableAsset.length = 2.0;
        mode->openingCutscene = cutscene;
    }
    cutscene->Play();
    t->Frames(8); // 1 s into a cutscene of 2
    EXPECT_TRUE(cutscene->isPlaying());
    EXPECT_FALSE(mode->PlayerInControl());
    EXPECT_EQ(timer->currentTime, 10.0f);
    EXPECT_EQ(text->text(), "00:10");
    t->Frames(16);
    ASSERT_FALSE(cutscene->isPlaying());
    EXPECT_TRUE(mode->PlayerInControl());
    EXPECT_LT(timer->currentTime, 10.0f);
    EXPECT_GT(timer->currentTime, 8.0f);
}

TEST_F(GameTimerFixture, AFrameLongerThanTheRestShowsZeroAndWinsOnce) {
    Start(1.0 / 3.0, 0.25f);
    t->Frames(1);
    EXPECT_EQ(timer->currentTime, 0.0f);
    EXPECT_EQ(text->text(), "00:00");
    t->Frames(5);
    EXPECT_EQ(counter->wins, 1);
}

TEST_F(GameTimerFixture, ADeadPlayerNeverWins) {
    Start(0.1, 1.0f);
    t->Frames(2);
    player->isDead = true;
    t->Frames(20);
    EXPECT_TRUE(timer->timerEnded);
    EXPECT_EQ(counter->wins, 0);
    EXPECT_FALSE(mode->gameEnd);
}

TEST_F(GameTimerFixture, FreezeBlinksOnceAndResumeShowsTheText) {
    Start(0.05, 60.0f);
    t->Frames(2);
    timer->StopTimerAndBlink();
    timer->StopTimerAndBlink(); // a second freeze starts no second blink
    const float frozenAt = timer->currentTime;
    // One blink task: off at once, on again 0.25 s later. Two would cancel each other out.
    EXPECT_FALSE(text->enabled());
    t->Seconds(0.3);
    EXPECT_TRUE(text->enabled());
    t->Seconds(0.25);
    EXPECT_FALSE(text->enabled());
    EXPECT_EQ(timer->currentTime, frozenAt);
    timer->ResumeTimer();
    EXPECT_TRUE(text->enabled());
    EXPECT_FALSE(timer->isBlinking);
    t->Frames(2);
    EXPECT_LT(timer->currentTime, frozenAt);
    EXPECT_TRUE(text->enabled());
}

// Stopped without a blink, a resume clears the stop and touches nothing else: no blink starts or
// ends, the text stays as it was, and the countdown runs on from where it stood.
TEST_F(GameTimerFixture, ResumeWithoutAFreezeOnlyClearsTheStop) {
    Start(0.1, 60.0f);
    t->Frames(1);
    timer->timerStopped = true;
    const float stoppedAt = timer->currentTime;
    t->Frames(5);
    ASSERT_EQ(timer->currentTime, stoppedAt);
    text->SetEnabled(false); // whatever the text shows is left alone
    timer->ResumeTimer();
    EXPECT_FALSE(timer->timerStopped);
    EXPECT_FALSE(timer->isBlinking);
    EXPECT_FALSE(text->enabled());
    t->Frames(5);
    EXPECT_FALSE(text->enabled()); // no blink toggles it
    EXPECT_NEAR(timer->currentTime, stoppedAt - 0.5f, 1e-4f);
    // A later freeze still blinks: the resume stopped nothing it did not own.
    timer->StopTimerAndBlink();
    EXPECT_TRUE(timer->isBlinking);
    EXPECT_TRUE(text->enabled());
}

} // namespace
} // namespace hideout
