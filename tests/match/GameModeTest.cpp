/*
 * Builds small levels with a player, a seeker and a GameMode, then checks where the two are
 * placed, which events are raised and that an ended match stays ended. StartLevel replaces the
 * engine but leaves PlayerPrefs alone, which is how the spawn index passes from one level to the
 * next. Placement happens in the frame after building, so tests run one before they look. Listener
 * components record the events in order for comparison.
 */
#include <gtest/gtest.h>

#include <limits>

#include "match/GameEvents.h"
#include "match/GameMode.h"
#include "match/ThirdPersonController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// Keeps repeats as well as changes, so a test can compare the whole sequence. The subscription
// lasts only while the component is enabled.
struct ModeListener : Component {
    std::vector<ModeType> seen;
    void OnEnable() override { GameEvents::onModeChange.Subscribe(this, &ModeListener::Seen); }
    void OnDisable() override { GameEvents::onModeChange.Unsubscribe(this, &ModeListener::Seen); }
    void Seen(ModeType t) { seen.push_back(t); }
};

struct GameModeFixture : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<test::TestEngine> t;
    // Preferences live in this test's own temporary directory, so a stored spawn index cannot
    // reach another test.
    void SetUp() override { PlayerPrefs::Load(dir / "prefs.json"); }
    void TearDown() override {
        // The engine goes first, so that no game object outlives the preferences it was started
        // with.
        t.reset();
        PlayerPrefs::ResetForTests();
    }

    // Plain pointers into the current engine: the next StartLevel call leaves them dangling.
    struct Level {
        GameMode* mode;
        Transform* player;
        Transform* enemy;
    };
    // One level start: a fresh engine and scene with `points` spawn points at x = 0, 10, 20...
    Level StartLevel(int points) {
        // Assigning the new engine alone would construct it while the old one still existed; the
        // reset keeps to one engine at a time.
        t.reset();
        t = std::make_unique<test::TestEngine>();
        Level level{};
        // The scope stays open until the return, so the references and spawn points below are all
        // set inside it.
        Engine::BuildScope scope;
        level.player = GameObject::Create("Player")->transform();
        auto* character = level.player->gameObject()->AddComponent<ThirdPersonController>();
        level.enemy = GameObject::Create("Seeker")->transform();
        level.mode = GameObject::Create("GameMode")->AddComponent<GameMode>();
        level.mode->player = character;
        level.mode->enemy = level.enemy;
        for (int i = 0; i < points; ++i) {
            auto* p = GameObject::Create("SpawnPoint" + std::to_string(i))->transform();
            p->SetPosition(Vector3(10.0f * i, 0, 0));
            level.mode->spawnPoints.emplace_back(p);
        }
        return level;
    }
};

// The player takes the stored index modulo the number of points and the seeker the point after it,
// also wrapped. The third start gives player 2 and seeker (2 + 1) % 3 = 0.
TEST_F(GameModeFixture, SpawnsRotateThroughThePoints) {
    const int expectedPlayer[] = {0, 1, 2, 0};
    const int expectedEnemy[] = {1, 2, 0, 1};
    for (int start = 0; start < 4; ++start) {
        Level level = StartLevel(3);
        t->Frames(1);
        EXPECT_FLOAT_EQ(level.player->position().x, 10.0f * expectedPlayer[start]) << start;
        EXPECT_FLOAT_EQ(level.enemy->position().x, 10.0f * expectedEnemy[start]) << start;
        EXPECT_TRUE(level.player->gameObject()->activeSelf());
        // The stored index is not wrapped when written: 2 + 1 is kept as 3, and the fourth start
        // turns it into 3 % 3 = 0.
        if (start == 2) { EXPECT_EQ(PlayerPrefs::GetInt("PlayerSpawnIndex"), 3); }
    }
}

// A stored index the game never writes still starts on a point of the array: negative values count
// as 0, huge ones wrap by the number of points; the next value stored is the one after.
TEST_F(GameModeFixture, NegativeAndHugeStoredSpawnIndicesStayInTheArray) {
    struct Case {
        int stored;
        int player, enemy;
    };
    // A plain remainder would not do for negative values, since -7 % 3 is -1 in C++, before the
    // array. For the huge ones, 1000001 % 3 is 2 and the largest int gives 1.
    const Case cases[] = {{-1, 0, 1}, {-7, 0, 1},      {std::numeric_limits<int>::min(), 0, 1},
                          {3, 0, 1},  {1000001, 2, 0}, {std::numeric_limits<int>::max(), 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetInt(GameMode::SpawnIndexKey, c.stored);
        Level level = StartLevel(3);
        t->Frames(1);
        EXPECT_TRUE(level.player->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(level.player->position().x, 10.0f * c.player);
        EXPECT_FLOAT_EQ(level.enemy->position().x, 10.0f * c.enemy);
        // The successor is taken from the wrapped index, so the largest int stores 2 instead of
        // overflowing.
        EXPECT_EQ(PlayerPrefs::GetInt(GameMode::SpawnIndexKey), c.player + 1);
    }
}

// Two points are the minimum because player and seeker need different ones. With a single point an
// error is logged and the player stays inactive instead of sharing it.
TEST_F(GameModeFixture, TwoPointsSwapAndTooFewLeaveThePlayerInactive) {
    Level first = StartLevel(2);
    t->Frames(1);
    EXPECT_FLOAT_EQ(first.player->position().x, 0.0f);
    Level second = StartLevel(2);
    t->Frames(1);
    EXPECT_FLOAT_EQ(second.player->position().x, 10.0f);
    EXPECT_FLOAT_EQ(second.enemy->position().x, 0.0f);

    Log::Capture log;
    Level broken = StartLevel(1);
    t->Frames(1);
    EXPECT_TRUE(log.Contains("Not enough spawn points! Need at least 2."));
    EXPECT_FALSE(broken.player->gameObject()->activeSelf());
}

TEST_F(GameModeFixture, ModeChangesRaiseEveryTimeAndTrackPlacement) {
    Level level = StartLevel(2);
    auto* listener = GameObject::Create("Listener")->AddComponent<ModeListener>();
    t->Frames(1);
    GameMode* mode = level.mode;
    mode->ChangeToPaintMode();
    EXPECT_FALSE(mode->isPlacementActive);
    mode->ChangeToPlacementMode();
    EXPECT_TRUE(mode->isPlacementActive);
    mode->ChangeToPaintMode(); // without the leave button placement stays active
    EXPECT_TRUE(mode->isPlacementActive);
    mode->ChangeMode(ModeType::CharPaint);
    // The last two entries are equal: asking for the current mode again still raises the event.
    // The list starts with the first explicit change, so the level start adds nothing to it.
    EXPECT_EQ(listener->seen,
              (std::vector<ModeType>{ModeType::CharPaint, ModeType::CharPlacement, ModeType::CharPaint, ModeType::CharPaint}));
}

// Records the flag of each end event; a win sends true.
struct EndListener : Component {
    std::vector<bool> seen;
    void OnEnable() override { GameEvents::onGameEnd.Subscribe(this, &EndListener::Seen); }
    void OnDisable() override { GameEvents::onGameEnd.Unsubscribe(this, &EndListener::Seen); }
    void Seen(bool w) { seen.push_back(w); }
};

TEST_F(GameModeFixture, LevelStartResetsTimeScaleAndWinRaisesTrue) {
    Level level = StartLevel(2);
    // Set after the level is built but before its first frame, so it is the start of the level
    // that has to restore 1.
    Time::setTimeScale(0.8f);
    auto* listener = GameObject::Create("End")->AddComponent<EndListener>();
    t->Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    level.mode->PlayerWin();
    EXPECT_TRUE(level.mode->gameEnd);
    EXPECT_EQ(listener->seen, std::vector<bool>{true});
}

// The match ends once: a second win, a win of a dead player and any mode change after either end
// are refused by the controller itself, whoever calls it.
TEST_F(GameModeFixture, AnEndedMatchRefusesASecondEndAndModeChanges) {
    for (const bool byDeath : {false, true}) {
        SCOPED_TRACE(byDeath ? "death" : "win");
        Level level = StartLevel(2);
        auto* ends = GameObject::Create("End")->AddComponent<EndListener>();
        auto* modes = GameObject::Create("Listener")->AddComponent<ModeListener>();
        t->Frames(1);
        GameMode* mode = level.mode;
        if (byDeath)
            mode->Player()->Die();
        else
            mode->PlayerWin();
        // MatchOver() holds after either end, whereas gameEnd and the end event belong to the win
        // alone. Code that must stop after a death cannot rely on gameEnd.
        EXPECT_TRUE(mode->MatchOver());
        mode->PlayerWin();
        EXPECT_EQ(ends->seen, byDeath ? std::vector<bool>{} : std::vector<bool>{true});
        EXPECT_EQ(mode->gameEnd, !byDeath);
        mode->ChangeToPlacementMode();
        mode->ChangeToPaintMode();
        mode->ChangeToCharacterControllerMode();
        mode->ChangeMode(ModeType::CharPaint);
        EXPECT_TRUE(modes->seen.empty());
        EXPECT_EQ(mode->modeType, ModeType::CharController);
        EXPECT_FALSE(mode->isPlacementActive);
    }
}

TEST_F(GameModeFixture, ASecondControllerDestroysItsOwnObject) {
    Level level = StartLevel(2);
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
    Ref<GameObject> second(GameObject::Create("GameMode2"));
    second->AddComponent<GameMode>();
    t->Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(GameMode::Instance(), level.mode);
}

} // namespace
} // namespace hideout
