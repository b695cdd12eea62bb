/*
 * Steps seekers through a small simulated world and checks when they wait, get alerted, search,
 * fire, give up and roam. A typical test places the player, adds a seeker through a setup lambda,
 * runs frames until a condition or a time limit, and reads the seeker's public state. Detection is
 * steered from both ends: a hide score of 0.6 makes the default roll hopeless, and a find chance
 * of 100 with no hide score makes it certain for a living player. Waits, roam targets and rolls
 * are random, so tests use seeds, ranges or shares. Conditions passed to RunUntil often record
 * data as they are polled, which makes the order of their statements matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/core/Time.h"
#include "scenes/rigs/SeekerPrefab.h"
#include "scenes/rigs/SeekerRig.h"
#include "seekers/EnemyWeapon.h"
#include "tests/seekers/SeekerWorld.h"

namespace hideout {
namespace {

using State = EnemyAI::EnemyState;

// Seekers that start at once and never roam towards the player by chance.
void Prompt(EnemyAI& ai) {
    // With no delay the very first frame can already raise an alert, which the weapon-carrying
    // test depends on.
    ai.startDelay = 0.0f;
    ai.chanceToRoamToPlayer = 0.0f;
}

// Tests the arithmetic and the comparison without a world, so no random draw is involved.
TEST(DetectionRoll, ChanceAfterHideScoreAndStrictDraw) {
    struct Row {
        float chance, hide, draw;
        bool dead;
        float effective;
        bool found;
    };
    // The hide score is taken off in percentage points and the result stays within 0 to 100. A
    // chance of 35 with a score of 0.1 leaves 25, so a draw of 24.9 finds the player and 25.0 does
    // not. 35 minus 60 ends at 0, and 150 is cut to 100.
    const Row rows[] = {
        {35, 0.0f, 34.99f, false, 35, true}, {35, 0.0f, 35.0f, false, 35, false}, // a draw equal to the chance fails
        {35, 0.0f, 0.0f, true, 35, false},                                        // a dead player is never found
        {35, 0.1f, 24.9f, false, 25, true},  {35, 0.1f, 25.0f, false, 25, false},
        {35, 0.35f, 0.0f, false, 0, false}, // from 0.35 on nothing can find the player
        {35, 0.6f, 0.0f, false, 0, false},   {150, 0.0f, 100.0f, false, 100, false},
    };
    for (const Row& r : rows) {
        const float effective = EnemyAI::EffectiveChance(r.chance, r.hide);
        EXPECT_NEAR(effective, r.effective, 1e-4f) << r.chance << " " << r.hide;
        EXPECT_EQ(EnemyAI::Finds(r.draw, effective, r.dead), r.found) << r.hide << " " << r.draw << " " << r.dead;
    }
}

TEST(DetectionRoll, SeededRatesFollowTheHideScore) {
    struct Row {
        float hide;
        bool dead;
        double low, high;
    };
    // The bounds lie 0.03 either side of the expected 0.35 and 0.15. With 4000 rolls at 0.35 the
    // standard deviation is about 0.0075, so that is four deviations. The zero rows allow not a
    // single find.
    const Row rows[] = {
        {0.0f, false, 0.32, 0.38}, {0.2f, false, 0.12, 0.18}, {0.35f, false, 0, 0}, {0.6f, false, 0, 0}, {0.0f, true, 0, 0}};
    for (const Row& r : rows) {
        test::SeekerWorld w;
        EnemyAI* ai = w.AddSeeker();
        w.score->totalHideScore = r.hide;
        w.character->isDead = r.dead;
        // Seeding comes after the world and the seeker are set up, so draws made while building
        // them do not shift the rolls measured here.
        Random::InitState(1234);
        constexpr int kRolls = 4000;
        int found = 0;
        for (int i = 0; i < kRolls; ++i) found += ai->RollDetection().found;
        const double rate = static_cast<double>(found) / kRolls;
        EXPECT_GE(rate, r.low) << "hide " << r.hide << " dead " << r.dead;
        EXPECT_LE(rate, r.high) << "hide " << r.hide << " dead " << r.dead;
    }
}

TEST(EnemyAI, DoesNothingDuringTheStartDelay) {
    test::SeekerWorld w(Vector3(0, 0, 2));
    EnemyAI* ai = w.AddSeeker(Vector3::zero());
    // A marker value: as long as it is still there, no seeker has written its own view of the
    // player.
    w.score->SetEnemyScore(0.75f);
    // RunUntil returns the simulated seconds it used. The limit of 2.9 stops just short of the
    // default delay of 3.
    const double waited = w.RunUntil([&] { return ai->started(); }, 2.9);
    EXPECT_GE(waited, 2.9 - 1e-9);
    EXPECT_EQ(ai->state(), State::Waiting);
    EXPECT_FLOAT_EQ(w.score->enemyScore, 0.75f);
    const Vector3 at = ai->transform()->position();
    // Height is left out, so settling onto the nav mesh does not count as moving.
    EXPECT_LT(Vector3(at.x, 0, at.z).magnitude(), 1e-4f);

    // The frame in which the delay runs out already alerts and writes the seekers' view.
    const double more = w.RunUntil([&] { return ai->state() == State::Alerted; }, 1.0);
    // The two runs together make up the delay. The tolerance is one and a half frames at 60 per
    // second.
    EXPECT_NEAR(waited + more, 3.0, 1.5 / 60);
    EXPECT_FLOAT_EQ(w.score->enemyScore, 0.0f);
}

TEST(EnemyAI, EverySeekerWritesItsViewOfThePlayerEachFrame) {
    test::SeekerWorld w(Vector3(10, 0, 10));
    GameObject* cover = nullptr;
    {
        Engine::BuildScope scope;
        cover = GameObject::Create("Bush");
        cover->SetLayer(GameLayers::HidingObjects);
        // The bush's centre is 1.5 from the player and its box is 1 wide, so its near face is 1
        // away.
        cover->transform()->SetPosition(Vector3(10, 0.5f, 11.5f));
        cover->AddComponent<BoxCollider>(Vector3::one());
    }
    // Two seekers on different sides write the same field, so the expected value holds only if
    // their views agree.
    w.AddSeeker(Vector3(-10, 0, 0), Prompt);
    w.AddSeeker(Vector3(0, 0, -10), Prompt);
    w.score->SetInHidePose(true);
    w.score->RegisterColorUsed(Color(1, 0, 0, 1));
    w.score->RegisterColorUsed(Color(0, 0, 1, 1));
    w.t.Frames(2);
    // The sum is 0.366 / 0.42, about 0.871. The last 0.12 is the bush's share; once it is
    // destroyed 0.246 / 0.42 remains, about 0.586.
    EXPECT_NEAR(w.score->enemyScore, (0.12f + 0.18f * 0.7f + 0.12f) / 0.42f, 1e-5f);
    // Checked afresh every frame, not through the hide score's 0.2 s cache.
    Object::Destroy(cover);
    // Destruction takes effect with a frame, so a second one gives the seekers a view without the
    // bush.
    w.t.Frames(2);
    EXPECT_NEAR(w.score->enemyScore, (0.12f + 0.18f * 0.7f) / 0.42f, 1e-5f);
}

TEST(EnemyAI, SearchInProgressIsNotRestartedByThePlayerNearby) {
    test::SeekerWorld w(Vector3(0, 0, 3));
    EnemyAI* ai = w.AddSeeker(Vector3::zero(), Prompt);
    // At this score the rolls cannot succeed, so the search is not cut short by firing.
    w.score->totalHideScore = 0.6f;
    w.RunUntil([&] { return ai->state() == State::Searching; }, 10);
    ASSERT_EQ(ai->state(), State::Searching);
    EXPECT_EQ(ai->searchAttemptsLeft(), 3);
    float timer = ai->searchGiveUpTimer();
    for (int i = 0; i < 30; ++i) {
        w.t.Frames(1);
        ASSERT_TRUE(ai->state() == State::Searching || ai->state() == State::SearchWaiting);
        // The timer has to fall on every single frame. A restarted search would set it back up,
        // even if the state looked the same.
        EXPECT_LT(ai->searchGiveUpTimer(), timer);
        EXPECT_EQ(ai->searchAttemptsLeft(), 3);
        timer = ai->searchGiveUpTimer();
    }
}

TEST(EnemyAI, GivesUpAfterItsRollsOrItsTime) {
    struct Row {
        const char* what;
        int attempts;
        float giveUpTime, chance, hide;
        bool dead;
        int rolls;          // expected, or -1: fewer than `attempts`
        double giveUpAfter; // seconds from the alert, or 0: not checked
        const char* rollLog;
    };
    // Each row leaves one way to end the search by putting the other limit at 1000. The dead
    // player row has a full 100% chance, so only the death can explain that its rolls fail.
    const Row rows[] = {
        {"four rolls", 4, 1000, 35, 0.6f, false, 4, 0, "[EnemyAI] Detection chance: 35% - 60.0% hide = 0.0% effective"},
        {"fifteen seconds", 1000, 15, 35, 0.6f, false, -1, 15, nullptr},
        {"dead player", 4, 1000, 100, 0.0f, true, 4, 0, "[EnemyAI] Detection chance: 100% - 0.0% hide = 100.0% effective"},
    };
    for (const Row& r : rows) {
        Log::Capture log;
        test::TraceRecorder trace;
        test::SeekerWorld w(Vector3(0, 0, 3));
        EnemyAI* ai = w.AddSeeker(Vector3::zero(), [&](EnemyAI& a) {
            Prompt(a);
            a.searchAttempts = r.attempts;
            a.searchGiveUpTime = r.giveUpTime;
            a.chanceToFindPlayer = r.chance;
        });
        w.score->totalHideScore = r.hide;
        w.character->isDead = r.dead;
        w.RunUntil([&] { return ai->state() == State::Alerted; }, 1);
        ASSERT_EQ(ai->state(), State::Alerted) << r.what;
        bool fired = false;
        const double took = w.RunUntil(
            [&] {
                // Firing is remembered across steps, since a seeker that fired briefly and then
                // roamed would look fine at the end.
                fired |= ai->state() == State::Firing;
                return ai->state() == State::Roaming;
            },
            60);
        EXPECT_FALSE(fired) << r.what;
        ASSERT_EQ(ai->state(), State::Roaming) << r.what;
        if (r.rolls >= 0) {
            EXPECT_EQ(trace.Rolls(), r.rolls) << r.what;
        } else {
            EXPECT_LT(trace.Rolls(), r.attempts) << r.what;
        }
        // The run starts after the frame that raised the alert, yet that frame already used up
        // search time, so one frame is added.
        if (r.giveUpAfter > 0) { EXPECT_NEAR(took + w.t.dt(), r.giveUpAfter, 1.5 / 60) << r.what; }
        // The pause is drawn between 20 and 30 seconds and may have counted down by one frame
        // before it is read.
        EXPECT_GE(ai->ignorePlayerTimer(), 20.0f - 1.0f / 60) << r.what;
        EXPECT_LE(ai->ignorePlayerTimer(), 30.0f) << r.what;
        // The chance is logged with each roll, so the number of matching lines has to equal the
        // number of rolls.
        if (r.rollLog) { EXPECT_EQ(log.Count(r.rollLog), r.rolls) << r.what; }
        EXPECT_EQ(log.Count("Enemy gave up — moving away"), 1) << r.what;
    }
}

TEST(EnemyAI, IgnoresThePlayerForTwentyToThirtySecondsAfterGivingUp) {
    std::set<int> windows;
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        test::SeekerWorld w(Vector3(0, 0, 3), seed);
        EnemyAI* ai = w.AddSeeker(Vector3::zero(), [](EnemyAI& a) {
            Prompt(a);
            a.detectionRange = 100; // the player is always in range
            a.searchAttempts = 1;
        });
        w.score->totalHideScore = 0.6f;
        // Roaming alone is not enough to stop on: a running ignore timer shows that this roam came
        // from giving up.
        w.RunUntil([&] { return ai->state() == State::Roaming && ai->ignorePlayerTimer() > 0; }, 30);
        ASSERT_GT(ai->ignorePlayerTimer(), 0.0f) << seed;
        const float drawn = ai->ignorePlayerTimer();
        // Alerted again (an alert may reach its first search step within the frame).
        auto alerted = [&] { return ai->state() != State::Roaming && ai->state() != State::Waiting; };
        // The limit of 40 lies beyond the longest pause of 30, so running into it means that the
        // seeker never came back.
        const double window = w.RunUntil(alerted, 40);
        ASSERT_TRUE(alerted()) << seed;
        EXPECT_GE(window, 20.0 - 1.0 / 60) << seed;
        EXPECT_LE(window, 30.0 + 1.0 / 60) << seed;
        EXPECT_NEAR(window, drawn, 1.5 / 60) << seed;
        // Windows are sorted into tenths of a second, 23.47 becoming 234. Five seeds that all land
        // in one slot would point to a fixed pause.
        windows.insert(static_cast<int>(window * 10));
    }
    EXPECT_GT(windows.size(), 1u); // drawn, not fixed
}

TEST(EnemyAI, FiresOnAFoundPlayerAndGivesUpWhenItGetsAway) {
    test::SeekerWorld w(Vector3(2, 0, 3));
    EnemyAI* ai = w.AddSeeker(Vector3::zero(), [](EnemyAI& a) {
        Prompt(a);
        a.chanceToFindPlayer = 100;
    });
    Transform* idle = nullptr;
    Transform* walk = nullptr;
    Transform* fire = nullptr;
    EnemyWeapon* gun = nullptr;
    {
        // The sockets are plain children of the seeker. The gun starts on the idle one, so its
        // later parents show each move.
        Engine::BuildScope scope;
        Transform* root = ai->transform();
        idle = GameObject::Create("Idle", root)->transform();
        walk = GameObject::Create("Walk", root)->transform();
        fire = GameObject::Create("Fire", root)->transform();
        fire->SetLocalPosition(Vector3(0.3f, 1.4f, 0.2f));
        GameObject* g = GameObject::Create("Gun", idle);
        gun = g->AddComponent<EnemyWeapon>(); // no muzzle: switched on, it stays silent
        ai->weapon = g;
        ai->idleSocket = idle;
        ai->walkSocket = walk;
        ai->fireSocket = fire;
        ai->enemyWeapon = gun;
    }
    w.RunUntil([&] { return ai->state() == State::Firing; }, 10);
    ASSERT_EQ(ai->state(), State::Firing);
    EXPECT_TRUE(gun->isFiring());
    EXPECT_EQ(gun->transform()->parent(), fire);
    // The gun has to sit exactly on the socket, so moving it must also clear any offset it had
    // under the old parent.
    EXPECT_LT(Vector3::Distance(gun->transform()->position(), fire->position()), 1e-4f);
    EXPECT_TRUE(ai->agent()->isStopped());
    w.t.Frames(2);
    Vector3 toPlayer = w.player->position() - ai->transform()->position();
    toPlayer.y = 0;
    // The height difference was dropped because the seeker turns about the vertical. A dot product
    // of 0.999 allows about 2.6 degrees of error.
    EXPECT_GT(Vector3::Dot(ai->transform()->forward(), toPlayer.normalized()), 0.999f);

    // Moving the player 12 away puts it out of reach at once, and a single frame has to be enough
    // to end the firing.
    w.player->SetPosition(ai->transform()->position() + Vector3(0, 0, 12));
    w.t.Frames(1);
    EXPECT_EQ(ai->state(), State::Roaming);
    EXPECT_FALSE(gun->isFiring());
    EXPECT_EQ(gun->transform()->parent(), idle);
    // Losing a player it was shooting at starts the same ignore pause as a search that ran out.
    EXPECT_GE(ai->ignorePlayerTimer(), 20.0f - 1.0f / 60);
}

// However near the player stands when a seeker is alerted, even close enough to touch, the
// alert's first shot leaves no sooner than a second after it.
class AlertDistance : public ::testing::TestWithParam<float> {};

TEST_P(AlertDistance, TheFirstShotComesASecondAfterTheAlert) {
    test::TraceRecorder trace;
    test::SeekerWorld w(Vector3(GetParam(), 0, 0));
    EnemyAI* ai = w.AddSeeker(Vector3::zero(), [](EnemyAI& a) {
        Prompt(a);
        a.chanceToFindPlayer = 100;
        a.searchRadius = 0.1f; // its search point is where the player stands: near, it has arrived
    });
    {
        Engine::BuildScope scope;
        // Unlike the silent gun in the test before, this one gets bullets, a muzzle and a target,
        // because the trace has to record a real shot.
        BuildBulletPool(nullptr);
        GameObject* g = GameObject::Create("Gun", ai->transform());
        auto* gun = g->AddComponent<EnemyWeapon>();
        gun->muzzle = GameObject::Create("Muzzle", g->transform())->transform();
        gun->muzzle->SetLocalPosition(Vector3(0, 1.4f, 0));
        gun->target = GameObject::Create("Chest", w.player)->transform();
        gun->target->SetLocalPosition(Vector3(0, 1.1f, 0));
        ai->enemyWeapon = gun;
    }
    double alertedAt = -1, shotAt = -1;
    w.RunUntil(
        [&] {
            // The seeker may pass through Alerted within one frame when the player is close, so
            // any state beyond waiting and roaming counts as the alert. It is noted before the
            // shot check, so both can be recorded in one step.
            if (alertedAt < 0 && ai->state() != State::Waiting && ai->state() != State::Roaming) alertedAt = Time::time();
            if (shotAt < 0 && trace.Count("shot") > 0) shotAt = Time::time();
            return shotAt >= 0;
        },
        10);
    // A time still at -1 means the event never happened, and the difference below would then say
    // nothing.
    ASSERT_GE(alertedAt, 0.0);
    ASSERT_GE(shotAt, 0.0);
    EXPECT_GE(shotAt - alertedAt, 1.0 - 1e-4);
}
INSTANTIATE_TEST_SUITE_P(Metres, AlertDistance, ::testing::Values(0.4f, 1.0f, 3.0f, 8.0f));

// A seeker that found a player behind a wall shoots the wall: after a few shots on cover in a
// row it stops and searches again, and once its search runs out it gives up; it never keeps
// firing at the wall for the rest of the match.
TEST(EnemyAI, ShotsThatKeepHittingCoverSendTheSeekerBackToSearching) {
    test::TraceRecorder trace;
    test::SeekerWorld w(Vector3(0, 0, 1.8f));
    EnemyAI* ai = w.AddSeeker(Vector3::zero(), [](EnemyAI& a) {
        Prompt(a);
        a.chanceToFindPlayer = 100;
        a.stopDistance = 5; // every search point counts as reached: it rolls where it stands
        a.searchWaitMin = a.searchWaitMax = 0.5f;
    });
    {
        Engine::BuildScope scope;
        BuildBulletPool(nullptr);
        GameObject* wall = GameObject::Create("Wall");
        wall->SetLayer(GameLayers::Wall);
        // The wall spans 0.8 to 1.0 along z, between the seeker at 0 and the player at 1.8. It
        // reaches from the ground to a height of 2, above both the muzzle at 1.4 and the chest at
        // 1.1, so it blocks the straight shot.
        wall->transform()->SetPosition(Vector3(0, 1, 0.9f));
        wall->AddComponent<BoxCollider>(Vector3(6, 2, 0.2f));
        GameObject* g = GameObject::Create("Gun", ai->transform());
        auto* gun = g->AddComponent<EnemyWeapon>();
        gun->muzzle = GameObject::Create("Muzzle", g->transform())->transform();
        gun->muzzle->SetLocalPosition(Vector3(0, 1.4f, 0.3f));
        gun->target = GameObject::Create("Chest", w.player)->transform();
        gun->target->SetLocalPosition(Vector3(0, 1.1f, 0));
        ai->enemyWeapon = gun;
    }
    w.RunUntil([&] { return ai->state() == State::Firing; }, 5);
    ASSERT_EQ(ai->state(), State::Firing);
    w.RunUntil([&] { return ai->state() != State::Firing; }, 5);
    EXPECT_EQ(ai->state(), State::Searching);
    EXPECT_FALSE(ai->enemyWeapon->isFiring());
    // The count is exact: the shot that reaches the limit is the last one before the seeker goes
    // back to searching.
    EXPECT_EQ(trace.Count("shot"), ai->blockedShotsToSearch);

    // Each further roll finds the player again, until the rolls run out and the seeker gives up.
    w.RunUntil([&] { return ai->ignorePlayerTimer() > 0; }, 30);
    EXPECT_EQ(ai->state(), State::Roaming);
    EXPECT_FALSE(ai->enemyWeapon->isFiring());
    const int shots = trace.Count("shot");
    // A successful roll starts at most one burst, and a burst ends after blockedShotsToSearch hits
    // on cover, so the product is the ceiling.
    EXPECT_LE(shots, ai->searchAttempts * ai->blockedShotsToSearch);
    // Fifteen seconds is less than the shortest ignore pause of 20, so no new alert can add shots
    // while the count is watched.
    w.t.Seconds(15);
    EXPECT_EQ(trace.Count("shot"), shots);
    EXPECT_EQ(w.deaths->deaths, 0);
}

// The destinations of the roam legs a seeker sets out on (leaving Waiting for Roaming) within
// `seconds`. Fast, never waiting, and blind to the player.
std::vector<Vector3> RoamLegs(test::SeekerWorld& w, EnemyAI* ai, double seconds) {
    std::vector<Vector3> legs;
    State last = ai->state();
    w.RunUntil(
        [&] {
            // Only the step from Waiting to Roaming counts. The walk after giving up starts from
            // another state and is left out. The old state has to be compared before the next line
            // overwrites it.
            if (last == State::Waiting && ai->state() == State::Roaming) legs.push_back(ai->agent()->destination());
            last = ai->state();
            // Never reporting success makes the run last the full time, so the legs can be
            // compared as a sample.
            return false;
        },
        seconds);
    return legs;
}
void Roamer(EnemyAI& a) {
    // No detection range keeps alerts from interrupting the roaming, while zero waits and a high
    // speed fit many legs into a short run.
    Prompt(a);
    a.detectionRange = 0.0f;
    a.roamWaitMin = a.roamWaitMax = 0.0f;
    a.moveSpeed = 12.0f;
}
// Ground distance only: heights are set to zero, so the mesh's own height does not add to it.
float Across(const Vector3& a, const Vector3& b) { return Vector3::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z)); }

// Without a route an ordinary leg goes to a random point within roamRadius of where the seeker
// stood at its first frame, not to a few fixed places.
TEST(EnemyAI, RoamLegsGoAnywhereWithinTheRoamRadiusOfTheOrigin) {
    test::SeekerWorld w(Vector3(28, 0, 28));
    EnemyAI* ai = w.AddSeeker(Vector3(-6, 0, 4), Roamer);
    // The origin is taken on the first frame, so it cannot be read before one has run.
    w.t.Frames(1);
    const Vector3 origin = ai->roamOrigin();
    EXPECT_LT(Across(origin, Vector3(-6, 0, 4)), 1e-3f);
    const std::vector<Vector3> legs = RoamLegs(w, ai, 60);
    ASSERT_GE(legs.size(), 15u);
    float farthest = 0.0f;
    std::set<int> cells; // 3 m squares the legs end in
    for (const Vector3& leg : legs) {
        EXPECT_LE(Across(leg, origin), ai->roamRadius + 0.01f);
        farthest = std::max(farthest, Across(leg, origin));
        // Combines both square indices into one number: a leg to (-6, 4) gives -2 * 100 + 1 =
        // -199. floor is used because a plain cast would merge the squares on either side of zero.
        cells.insert(static_cast<int>(std::floor(leg.x / 3)) * 100 + static_cast<int>(std::floor(leg.z / 3)));
    }
    // At least one leg has to go past 70% of the radius, which rules out targets bunched around
    // the origin.
    EXPECT_GT(farthest, ai->roamRadius * 0.7f);
    // Of 16 legs more than 12 must end in different squares; a short list of fixed places would
    // repeat itself.
    EXPECT_GT(cells.size(), legs.size() * 3 / 4);
}

// A leg aims within half the roam radius of the player at chanceToRoamToPlayer percent, and near
// the origin otherwise; a route, where a level gives one, changes only the ordinary legs.
TEST(EnemyAI, RoamLegsAimNearThePlayerAtTheirChance) {
    struct Row {
        float chance;
        bool route;
        double low, high; // share of legs near the player
    };
    // Chances of 0 and 100 must hold for every leg. The 20% rows get a wide band, because a run
    // may yield as few as 40 legs.
    const Row rows[] = {{0, false, 0, 0}, {100, false, 1, 1}, {20, false, 0.08, 0.35}, {20, true, 0.08, 0.35}};
    // The player stands 30 from the seeker's start, which keeps legs aimed at it apart from the
    // ordinary ones.
    const Vector3 player(22, 0, 0);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.chance << (r.route ? " with a route" : ""));
        test::SeekerWorld w(player, 11);
        EnemyAI* ai = w.AddSeeker(Vector3(-8, 0, 0), [&](EnemyAI& a) {
            Roamer(a);
            a.chanceToRoamToPlayer = r.chance;
            if (r.route) a.roamPoints = {Vector3(-12, 0, -10), Vector3(-12, 0, 10)};
        });
        const std::vector<Vector3> legs = RoamLegs(w, ai, 150);
        ASSERT_GE(legs.size(), 40u);
        int nearPlayer = 0;
        for (const Vector3& leg : legs) {
            const bool near = Across(leg, player) <= ai->roamRadius * 0.5f + 0.01f;
            nearPlayer += near;
            if (near) continue;
            if (r.route) {
                // A route leg may belong to either point, so it is measured against the nearer
                // one.
                const float toRoute = std::min(Across(leg, Vector3(-12, 0, -10)), Across(leg, Vector3(-12, 0, 10)));
                EXPECT_LE(toRoute, ai->roamPointRadius + 0.01f);
            } else {
                EXPECT_LE(Across(leg, ai->roamOrigin()), ai->roamRadius + 0.01f);
            }
        }
        const double share = static_cast<double>(nearPlayer) / legs.size();
        EXPECT_GE(share, r.low);
        EXPECT_LE(share, r.high);
    }
}

// Giving up sends the seeker away from where it last saw the player: about roamRadius further on
// along the line from the player through the seeker, within half of it.
TEST(EnemyAI, GivingUpWalksAwayFromThePlayer) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        test::SeekerWorld w(Vector3(0, 0, -12), seed);
        EnemyAI* ai = w.AddSeeker(Vector3(0, 0, -4), [](EnemyAI& a) {
            Prompt(a);
            a.searchAttempts = 1;
        });
        w.score->totalHideScore = 0.6f; // never found
        Vector3 seen, from;
        State last = ai->state();
        w.RunUntil(
            [&] {
                // Returning before the updates below leaves seen and from as they were on the
                // frame before giving up. The direction is then worked out from the position the
                // seeker had when it turned away.
                if (last != State::Roaming && ai->state() == State::Roaming) return true;
                last = ai->state();
                seen = ai->lastKnownPlayerPos();
                from = ai->transform()->position();
                return false;
            },
            30);
        ASSERT_EQ(ai->state(), State::Roaming);
        ASSERT_GT(ai->ignorePlayerTimer(), 0.0f);
        Vector3 away = from - seen;
        away.y = 0;
        // Without some distance between the two there is no direction to normalise, and the checks
        // below would be meaningless.
        ASSERT_GT(away.magnitude(), 0.1f);
        away = away.normalized();
        const Vector3 leg = ai->agent()->destination() - from;
        // The target lies within half a radius of a point one full radius away. With a radius of
        // 10 that is at most 5 off a point 10 ahead, so at least 5 of the way leads away from the
        // player.
        EXPECT_GE(Vector3::Dot(Vector3(leg.x, 0, leg.z), away), ai->roamRadius * 0.5f - 0.05f);
        EXPECT_LE(Across(ai->agent()->destination(), from + away * ai->roamRadius), ai->roamRadius * 0.5f + 0.05f);
        EXPECT_GT(Across(ai->agent()->destination(), seen), Across(from, seen) + ai->roamRadius * 0.4f);
    }
}

// The weapon goes to the back on an alert and on every roam leg, to the hand when firing and to
// the idle socket when the seeker stops firing or gives up.
TEST(EnemyAI, AnAlertAndARoamLegCarryTheWeaponOnTheBack) {
    test::SeekerWorld w(Vector3(0, 0, 6));
    Transform* idle = nullptr;
    Transform* walk = nullptr;
    GameObject* gun = nullptr;
    EnemyAI* ai = w.AddSeeker(Vector3::zero(), [&](EnemyAI& a) {
        Prompt(a);
        // A single attempt that cannot succeed leads quickly to the giving-up walk.
        a.searchAttempts = 1;
        a.roamWaitMin = a.roamWaitMax = 0.5f;
        Transform* root = a.transform();
        idle = GameObject::Create("Idle", root)->transform();
        walk = GameObject::Create("Walk", root)->transform();
        gun = GameObject::Create("Gun", idle);
        a.weapon = gun;
        a.idleSocket = idle;
        a.walkSocket = walk;
        a.fireSocket = GameObject::Create("Fire", root)->transform();
    });
    w.score->totalHideScore = 0.6f;
    w.t.Frames(1);
    ASSERT_EQ(ai->state(), State::Alerted);
    EXPECT_EQ(gun->transform()->parent(), walk);
    w.RunUntil([&] { return ai->state() == State::Roaming; }, 30); // gave up
    ASSERT_EQ(ai->state(), State::Roaming);
    // The walk that follows giving up is the exception among roam legs: the weapon stays on the
    // idle socket until the next ordinary leg.
    EXPECT_EQ(gun->transform()->parent(), idle);
    w.RunUntil([&] { return ai->state() == State::Waiting; }, 30);
    EXPECT_EQ(gun->transform()->parent(), idle);
    // The wait is fixed at 0.5 seconds, so the next leg has to start well within this limit.
    w.RunUntil([&] { return ai->state() == State::Roaming; }, 2); // the next ordinary leg
    ASSERT_EQ(ai->state(), State::Roaming);
    EXPECT_EQ(gun->transform()->parent(), walk);
}

TEST(EnemyAI, MotionSpeedIsSpeedOverChaseSpeedAndZeroWithoutOne) {
    // At a chase speed of 4, a speed of 2 gives a motion speed of 0.5. A chase speed of 0 would
    // mean dividing by zero, so the result has to be 0 there.
    for (float chase : {4.0f, 0.0f}) {
        test::SeekerWorld w(Vector3(25, 0, 25));
        Animator* animator = nullptr;
        EnemyAI* ai = w.AddSeeker(Vector3::zero(), [&](EnemyAI& a) {
            Prompt(a);
            a.roamWaitMin = a.roamWaitMax = 0;
            a.chaseSpeed = chase;
            a.roamPoints = {Vector3(-10, 0, -10)};
            animator = a.gameObject()->AddComponent<Animator>(SeekerAnimatorController());
            a._animator = animator;
        });
        // The seeker needs time to get going. Above 1 the quotient is clearly different from the 0
        // expected without a chase speed.
        w.RunUntil([&] { return animator->GetFloat("Speed") > 1.0f; }, 3);
        const float speed = animator->GetFloat("Speed");
        const float motion = animator->GetFloat("MotionSpeed");
        ASSERT_GT(speed, 1.0f) << chase;
        EXPECT_TRUE(std::isfinite(motion)) << chase;
        EXPECT_NEAR(motion, chase > 0 ? speed / chase : 0.0f, 1e-5f) << chase;
        EXPECT_EQ(ai->state(), State::Roaming);
    }
}

TEST(EnemyAI, MissingMatchPlayerOrAgentSkipsTheStep) {
    // Each round takes away one thing the seeker depends on and lets it run on without it.
    for (const char* missing : {"match", "player", "agent"}) {
        test::SeekerWorld w(Vector3(0, 0, 2));
        EnemyAI* ai = w.AddSeeker(Vector3::zero(), [&](EnemyAI& a) {
            a.startDelay = 0.5f; // more than the one frame before the removals take effect
            if (std::string(missing) == "agent") Object::Destroy(a.GetComponent<NavMeshAgent>());
        });
        if (std::string(missing) == "match") Object::Destroy(w.mode->gameObject());
        if (std::string(missing) == "player") Object::Destroy(w.player->gameObject());
        // Two seconds is four times the start delay, so a seeker that still counted down would
        // have started by now.
        w.t.Seconds(2);
        EXPECT_FALSE(ai->started()) << missing;
        EXPECT_EQ(ai->state(), State::Waiting) << missing;
    }
}

TEST(EnemyAI, ReversedWaitBoundsAreOrdered) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        test::SeekerWorld w(Vector3(25, 0, 25), seed);
        EnemyAI* ai = w.AddSeeker(Vector3::zero(), [](EnemyAI& a) {
            // The minimum is deliberately above the maximum. The wait drawn from them still has to
            // fall between 2 and 5.
            a.roamWaitMin = 5;
            a.roamWaitMax = 2;
        });
        w.t.Frames(1);
        EXPECT_GE(ai->roamWaitTimer(), 2.0f) << seed;
        EXPECT_LE(ai->roamWaitTimer(), 5.0f) << seed;
    }
}

TEST(EnemyAI, RandomNavMeshPointOnTheMeshOrItsOwnPosition) {
    test::SeekerWorld w(Vector3(25, 0, 25));
    EnemyAI* ai = w.AddSeeker(Vector3(3, 0, -4));
    w.t.Frames(1);
    const Vector3 own = ai->transform()->position();
    for (int i = 0; i < 20; ++i) {
        const Vector3 p = ai->GetRandomNavMeshPoint(Vector3(5, 0, 5), 4);
        // The limit is about 5.66, more than the 4 passed in, so a result a little outside the
        // circle is accepted.
        EXPECT_LE(Vector3::Distance(Vector3(p.x, 0, p.z), Vector3(5, 0, 5)), 4 * std::sqrt(2.0f) + 0.01f);
        EXPECT_NEAR(p.y, 0.0f, 0.3f);
    }
    // With no mesh near the requested spot the seeker's own position comes back unchanged, so
    // exact equality holds and a caller still gets a usable place.
    EXPECT_EQ(ai->GetRandomNavMeshPoint(Vector3(200, 0, 200), 4), own); // off the mesh
    EXPECT_EQ(ai->GetRandomNavMeshPoint(Vector3(5, 40, 5), 4), own);    // far above it
}

} // namespace
} // namespace hideout
