#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <set>
#include <vector>

#include "flow/HideMeter.h"
#include "flow/SeekerAlertMarks.h"
#include "match/GameMode.h"
#include "match/HideScore.h"
#include "match/ThirdPersonController.h"
#include "platform/anim/Animator.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/GameLayers.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/match/MatchScene.h"
#include "seekers/BulletPool.h"
#include "seekers/EnemyAI.h"
#include "seekers/EnemyWeapon.h"
#include "seekers/PooledBullet.h"
#include "support/GameSandbox.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// A real level with its match, as the scene builder makes it, with scripted keys.
struct LevelMatch : ::testing::Test, test::GameSandbox {
    MatchObjects m;
    std::vector<EnemyAI*> seekers;

    void SetUp() override {
        Engine::BuildScope scope;
        GameObject* level = BuildLevelScene("Warehouse");
        ASSERT_NE(level, nullptr);
        m = BuildMatch(level);
        for (Transform* s : level->transform()->Find(LevelObjects::kSeekers)->children())
            if (auto* ai = s->gameObject()->GetComponent<EnemyAI>()) seekers.push_back(ai);
    }
    void Press(KeyCode key) {
        InputSystem::Instance().KeyDown(key);
        t->Frames(1);
        InputSystem::Instance().KeyUp(key);
    }
    int BulletsInFlight() const {
        int n = 0;
        for (Transform* b : BulletPool::Instance()->transform()->children())
            n += b->gameObject()->GetComponent<PooledBullet>()->inFlight();
        return n;
    }
};

TEST_F(LevelMatch, EverySeekerIsWiredToThePlayerAndTheScoreAndRoamsFreely) {
    ASSERT_EQ(seekers.size(), 2u);
    t->Frames(1);
    ASSERT_NE(BulletPool::Instance(), nullptr);
    EXPECT_EQ(BulletPool::Instance()->queued(), 50);
    Transform* all = seekers[0]->transform()->parent();
    std::vector<Vector3> placed;
    for (EnemyAI* ai : seekers) {
        SCOPED_TRACE(ai->name());
        EXPECT_EQ(ai->player.get(), m.player->transform());
        EXPECT_EQ(ai->hideScore.get(), m.hideScore);
        ASSERT_NE(ai->agent(), nullptr);
        // The shipped levels give no fixed patrol: the seekers roam around where they start.
        EXPECT_EQ(all->Find(ai->name() + "Route"), nullptr);
        EXPECT_TRUE(ai->roamPoints.empty());
        placed.push_back(ai->transform()->position());
        ASSERT_TRUE(ai->weapon && ai->idleSocket && ai->walkSocket && ai->fireSocket && ai->_animator);
        EXPECT_EQ(ai->weapon->transform()->parent(), ai->idleSocket.get());
        EnemyWeapon* gun = ai->enemyWeapon.get();
        ASSERT_NE(gun, nullptr);
        EXPECT_TRUE(gun->muzzle && gun->audioSource && gun->muzzleFlash);
        ASSERT_TRUE(gun->target);
        EXPECT_TRUE(gun->target->IsChildOf(m.player->transform()));
    }

    // They roam around where the match placed them (the first one on a spawn point), taken when
    // their start delay ends.
    for (EnemyAI* ai : seekers) ai->chanceToFindPlayer = 0;
    t->Seconds(3.2);
    for (size_t i = 0; i < seekers.size(); ++i) EXPECT_EQ(seekers[i]->roamOrigin(), placed[i]) << i;

    // Walking seekers are heard: their rigs' footstep events reach them.
    t->Seconds(4.8);
    std::set<uint64_t> steps;
    for (int frame = 0; frame < 120; ++frame) {
        t->Frames(1);
        for (const auto& go : t->engine().objects()) {
            if (go->name() != "One shot audio" || steps.count(go->instanceId())) continue;
            float nearest = 1e9f;
            for (EnemyAI* ai : seekers)
                nearest = std::min(nearest, Vector3::Distance(go->transform()->position(), ai->transform()->position()));
            if (nearest < 0.5f) steps.insert(go->instanceId());
        }
    }
    EXPECT_GE(steps.size(), 2u);
}

// A level may still give a seeker a fixed patrol: that seeker walks its route, the others roam.
TEST(LevelRoute, ASeekerWithARouteWalksItAndOneWithoutRoams) {
    test::TempDir dir;
    PlayerPrefs::Load(dir / "prefs.json");
    {
        test::TestEngine t;
        RegisterGameLayers();
        auto loaded = LevelLoader::Parse(R"({"version": 1, "name": "Beat",
            "floor": {"size": [20, 20], "color": [0.5, 0.5, 0.5]}, "props": [],
            "spawnPoints": [{"position": [-8, 0, -8]}, {"position": [8, 0, -8]}, {"position": [-8, 0, 8]},
                            {"position": [8, 0, 8]}],
            "light": {"rotation": [50, -30, 0], "color": [1, 1, 1], "intensity": 1, "shadows": false},
            "ambient": [0.4, 0.4, 0.4], "sky": [0.5, 0.6, 0.8],
            "seekers": [{"spawn": [0, 0, 0]}, {"spawn": [4, 0, 0], "roam": [[4, 0, -6], [4, 0, 6]]}]})",
                                         "beat.json");
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        Engine::BuildScope scope;
        GameObject* level = BuildLevel(*loaded.level);
        BuildMatch(level);
        std::vector<EnemyAI*> seekers;
        for (Transform* s : level->transform()->Find(LevelObjects::kSeekers)->children())
            if (auto* ai = s->gameObject()->GetComponent<EnemyAI>()) seekers.push_back(ai);
        ASSERT_EQ(seekers.size(), 2u);
        EXPECT_TRUE(seekers[0]->roamPoints.empty());
        ASSERT_EQ(seekers[1]->roamPoints.size(), 2u);
        EXPECT_EQ(seekers[1]->roamPoints[0], Vector3(4, 0, -6));
        EXPECT_EQ(seekers[1]->roamPoints[1], Vector3(4, 0, 6));
    }
    PlayerPrefs::ResetForTests();
}

// A seeker made to fire while walking: the gun is up at once, its barrel on the player's aim
// point, and the first bullet leaves from the muzzle, not from the hip.
TEST_F(LevelMatch, TheFirstShotLeavesARaisedGunAimedAtThePlayer) {
    for (EnemyAI* ai : seekers) ai->chanceToFindPlayer = 0;
    EnemyAI* ai = seekers[0];
    ai->enableDebugFire = true;
    ai->detectionRange = 100;
    t->Seconds(5); // past the start delay, on its way
    Press(KeyCode::L);
    ASSERT_EQ(ai->state(), EnemyAI::EnemyState::Firing);
    EnemyWeapon* gun = ai->enemyWeapon.get();
    ASSERT_EQ(BulletsInFlight(), 1);
    Transform* bullet = nullptr;
    for (Transform* b : BulletPool::Instance()->transform()->children())
        if (b->gameObject()->GetComponent<PooledBullet>()->inFlight()) bullet = b;
    ASSERT_NE(bullet, nullptr);

    const Vector3 muzzle = gun->muzzle->position();
    const Vector3 toTarget = (gun->target->position() - muzzle).normalized();
    EXPECT_GT(muzzle.y - ai->transform()->position().y, 1.2f); // at the shoulder, not the hip
    EXPECT_GT(Vector3::Dot(gun->transform()->forward(), toTarget), 0.99f);
    // The seeker faces the player.
    Vector3 toPlayer = m.player->transform()->position() - ai->transform()->position();
    toPlayer.y = 0;
    EXPECT_GT(Vector3::Dot(ai->transform()->forward(), toPlayer.normalized()), 0.99f);
    // The bullet flies at the target, one step out of the muzzle.
    EXPECT_LT((bullet->position() - muzzle).magnitude(), 1.0f);
    EXPECT_GT(Vector3::Dot(bullet->forward(), (gun->target->position() - bullet->position()).normalized()), 0.99f);
}

// Wherever a match puts the player, every seeker starts out of its detection range with room to
// spare, so that a player who has not moved yet is not found in the first seconds.
TEST(LevelSpawns, EverySpawnStartsFarFromEverySeeker) {
    for (const std::string& name : LevelNames()) {
        for (int index = 0;; ++index) {
            test::TempDir dir;
            PlayerPrefs::Load(dir / "prefs.json");
            PlayerPrefs::SetInt(GameMode::SpawnIndexKey, index);
            DataFolder::SetOverride(dir.path());
            size_t count = 0;
            {
                test::TestEngine t;
                RegisterGameLayers();
                MatchObjects m;
                {
                    Engine::BuildScope scope;
                    GameObject* level = BuildLevelScene(name);
                    ASSERT_NE(level, nullptr) << name;
                    m = BuildMatch(level);
                }
                t.Frames(1); // the match places the player and one seeker
                count = m.mode->spawnPoints.size();
                const Vector3 at = m.player->transform()->position();
                for (EnemyAI* ai : m.seekers) {
                    const Vector3 d = ai->transform()->position() - at;
                    EXPECT_GE(std::hypot(d.x, d.z), ai->detectionRange + 2.0f) << name << " spawn " << index << ", " << ai->name();
                }
            }
            PlayerPrefs::ResetForTests();
            DataFolder::SetOverride(std::nullopt);
            if (index + 1 >= static_cast<int>(count)) break;
        }
    }
}

// The interface warns: the hide meter shows the hide score as it changes, and a mark stands over
// a seeker that is after the player ("!" alerted, "?" searching) and over no other.
TEST_F(LevelMatch, TheHideMeterAndTheSeekerMarksFollowTheMatch) {
    t->Frames(2);
    GameObject* meter = GameObject::Find("HideMeter");
    ASSERT_NE(meter, nullptr);
    auto* hide = meter->GetComponent<HideMeter>();
    ASSERT_NE(hide, nullptr);
    auto percent = [&] { return "HIDDEN " + std::to_string(std::lround(m.hideScore->totalHideScore * 100)) + "%"; };
    EXPECT_EQ(hide->label->text(), percent());
    m.player->OnHidePose(1); // a pose raises the score
    t->Frames(2);
    EXPECT_GT(m.hideScore->totalHideScore, 0.1f);
    EXPECT_EQ(hide->label->text(), percent());
    EXPECT_NEAR(hide->fill->fillAmount, m.hideScore->totalHideScore, 1e-6f);

    auto* marks = GameObject::Find("SeekerMarks")->GetComponent<SeekerAlertMarks>();
    ASSERT_EQ(marks->marks.size(), seekers.size());
    for (const auto& mark : marks->marks) EXPECT_FALSE(mark.text->gameObject()->activeSelf());
    for (EnemyAI* ai : seekers) ai->chanceToFindPlayer = 0;
    seekers[0]->detectionRange = 100; // alerted as soon as it starts
    t->Seconds(3.2);
    ASSERT_EQ(seekers[0]->state(), EnemyAI::EnemyState::Alerted);
    const auto& first = marks->marks[0];
    EXPECT_EQ(first.seeker.get(), seekers[0]);
    EXPECT_EQ(first.sign, "!");
    if (first.text->gameObject()->activeSelf()) {
        EXPECT_EQ(first.text->text(), "!"); // when on screen
    }
    double waited = 0;
    while (seekers[0]->state() == EnemyAI::EnemyState::Alerted && waited < 15) {
        t->Frames(1);
        waited += t->dt();
    }
    ASSERT_EQ(seekers[0]->state(), EnemyAI::EnemyState::Searching);
    t->Frames(1);
    EXPECT_EQ(first.sign, "?");
    if (seekers[1]->state() == EnemyAI::EnemyState::Roaming || seekers[1]->state() == EnemyAI::EnemyState::Waiting) {
        EXPECT_EQ(marks->marks[1].sign, "");
        EXPECT_FALSE(marks->marks[1].text->gameObject()->activeSelf());
    }
}

TEST_F(LevelMatch, OnAWinEverySeekerStopsAndStandsIdle) {
    for (EnemyAI* ai : seekers) ai->chanceToFindPlayer = 0; // only the key makes one fire
    seekers[0]->enableDebugFire = true;
    seekers[0]->detectionRange = 100; // keeps firing wherever it stands
    t->Frames(1);
    // Both on their way, then the first one made to fire at the player.
    double waited = 0;
    auto walking = [&] {
        for (EnemyAI* ai : seekers)
            if (ai->agent()->velocity().magnitude() < 0.5f) return false;
        return true;
    };
    while (!walking() && waited < 20) {
        t->Frames(1);
        waited += t->dt();
    }
    ASSERT_TRUE(walking());
    Press(KeyCode::L);
    ASSERT_EQ(seekers[0]->state(), EnemyAI::EnemyState::Firing);
    ASSERT_EQ(BulletsInFlight(), 1); // the first shot leaves in the frame the weapon is switched on

    m.mode->PlayerWin();
    t->Frames(1);
    std::vector<Vector3> at;
    for (EnemyAI* ai : seekers) at.push_back(ai->transform()->position());
    t->Seconds(6);
    EXPECT_FALSE(m.player->isDead); // the bullet still flying at the win harmed no one
    EXPECT_EQ(BulletsInFlight(), 0);
    for (size_t i = 0; i < seekers.size(); ++i) {
        EnemyAI* ai = seekers[i];
        SCOPED_TRACE(ai->name());
        EXPECT_EQ(ai->state(), EnemyAI::EnemyState::Waiting);
        EXPECT_LT(Vector3::Distance(ai->transform()->position(), at[i]), 1e-4f);
        EXPECT_TRUE(ai->agent()->isStopped());
        EXPECT_FALSE(ai->agent()->hasPath());
        EXPECT_EQ(ai->agent()->velocity().magnitude(), 0.0f);
        EXPECT_FALSE(ai->enemyWeapon->isFiring());
        EXPECT_EQ(ai->weapon->transform()->parent(), ai->idleSocket.get());
        EXPECT_EQ(ai->_animator->GetFloat("Speed"), 0.0f);
        EXPECT_EQ(ai->_animator->GetFloat("MotionSpeed"), 0.0f);
    }
}

} // namespace
} // namespace hideout
