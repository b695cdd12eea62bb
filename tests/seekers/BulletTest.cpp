/*
 * Fires bullets in a SeekerWorld and checks shot timing, pool bookkeeping and the effect of a
 * contact. Range joins the parts: the weapon takes a bullet from the pool, the bullet flies until
 * it hits something or its lifetime ends, and then it goes back into the pool's queue. The tests
 * watch that loop through the "shot" trace, inFlight, the pool's queued and made counts and the
 * world's death counter. Each test steps one frame after building its Range, before it uses the
 * weapon or the pool.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "scenes/rigs/SeekerPrefab.h"
#include "seekers/BulletPool.h"
#include "seekers/EnemyWeapon.h"
#include "seekers/PooledBullet.h"
#include "tests/seekers/SeekerWorld.h"

namespace hideout {
namespace {

// Walks the player's capsule sideways at a constant speed.
struct Strafe : Component {
    Vector3 velocity;
    // Moves through the CharacterController, which must sit on the same object, and scales by the
    // frame time: at 4 m/s a frame of 1/60 s moves about 7 cm.
    void Update() override { GetComponent<CharacterController>()->Move(velocity * Time::deltaTime()); }
};

// The world with the game's bullet pool and a weapon whose muzzle and target the tests place.
struct Range {
    explicit Range(const Vector3& playerAt = Vector3(0, 0, 0), int poolSize = 50) : w(playerAt) {
        Engine::BuildScope scope;
        pool = BuildBulletPool(nullptr, poolSize);
        GameObject* gun = GameObject::Create("Gun");
        weapon = gun->AddComponent<EnemyWeapon>();
        muzzle = GameObject::Create("Muzzle", gun->transform())->transform();
        target = GameObject::Create("Target")->transform();
        weapon->muzzle = muzzle;
        weapon->target = target;
    }
    // One shot from `from` at `at`; returns the bullet it took.
    PooledBullet* Shoot(const Vector3& from, const Vector3& at) {
        muzzle->SetPosition(from);
        target->SetPosition(at);
        // Fire does not return its bullet, so the active children of the pool are noted first and
        // compared afterwards. Bullets already in the air are in this set and cannot be mistaken
        // for the new one.
        std::set<GameObject*> before;
        for (Transform* child : pool->transform()->children())
            if (child->gameObject()->activeSelf()) before.insert(child->gameObject());
        weapon->Fire();
        // Cleared so that a shot that never left gives null, not the bullet of the shot before.
        last = nullptr;
        for (Transform* child : pool->transform()->children())
            if (child->gameObject()->activeSelf() && !before.count(child->gameObject()))
                last = child->gameObject()->GetComponent<PooledBullet>();
        // EXPECT, because ASSERT can only be used in functions returning void. Callers still
        // receive the null.
        EXPECT_NE(last, nullptr);
        return last;
    }
    GameObject* Wall(const Vector3& at, const Vector3& size) {
        Engine::BuildScope scope;
        GameObject* wall = GameObject::Create("Wall");
        wall->SetLayer(GameLayers::Wall);
        wall->transform()->SetPosition(at);
        wall->AddComponent<BoxCollider>(size);
        return wall;
    }

    // Initialised before the constructor's body runs, so the world is already there when the pool,
    // gun and target are created in it.
    test::SeekerWorld w;
    BulletPool* pool = nullptr;
    EnemyWeapon* weapon = nullptr;
    Transform* muzzle = nullptr;
    Transform* target = nullptr;
    PooledBullet* last = nullptr;
};

constexpr float kChest = 1.1f;

TEST(EnemyWeapon, FirstShotAtOnceThenEveryHalfSecond) {
    test::TraceRecorder trace;
    // The player stands behind the line of fire, so no hit disturbs the timing.
    Range r(Vector3(0, 0, 30));
    r.muzzle->SetPosition(Vector3(0, 1.2f, 0));
    r.target->SetPosition(Vector3(0, 1.2f, -30)); // away from the player, into open air
    r.w.t.Frames(1);
    r.weapon->StartFiring();
    const float on = Time::time();
    std::vector<float> shots;
    // 160 frames are about 2.7 s, room for a first shot and at least four more even if each gap
    // runs a frame long.
    for (int frame = 0; frame < 160; ++frame) {
        const int before = trace.Count("shot");
        r.w.t.Frames(1);
        if (trace.Count("shot") > before) shots.push_back(Time::time());
    }
    ASSERT_GE(shots.size(), 5u);
    EXPECT_NEAR(shots[0] - on, 1.0f / 60, 1e-4f); // the first frame that sees the switch on
    for (size_t i = 1; i < shots.size(); ++i) {
        // A shot can only leave on a frame, so a gap may overshoot half a second by up to one
        // frame but may not fall short of it.
        EXPECT_GE(shots[i] - shots[i - 1], 0.5f - 1e-4f) << i;
        EXPECT_LE(shots[i] - shots[i - 1], 0.5f + 1.0f / 60 + 1e-4f) << i;
    }
    r.weapon->StopFiring();
    const int fired = trace.Count("shot");
    // One second would hold two more shots if the switch-off had no effect.
    r.w.t.Seconds(1);
    EXPECT_EQ(trace.Count("shot"), fired);
}

TEST(EnemyWeapon, StaysSilentWithoutMuzzleTargetOrPool) {
    for (const char* missing : {"muzzle", "target", "pool"}) {
        Range r(Vector3(0, 0, 30));
        r.w.t.Frames(1);
        if (std::string(missing) == "muzzle") r.weapon->muzzle = nullptr;
        if (std::string(missing) == "target") r.weapon->target = nullptr;
        if (std::string(missing) == "pool") Object::Destroy(r.pool->gameObject());
        // Gives the destroyed pool a frame to disappear before firing starts.
        r.w.t.Frames(1);
        r.weapon->StartFiring();
        r.w.t.Frames(3);
        // Still zero, so a weapon that cannot shoot does not start its cooldown either. Three
        // frames suffice, because a working weapon shoots on the first.
        EXPECT_EQ(r.weapon->nextFireTime(), 0.0f) << missing;
    }
}

TEST(BulletPool, The51stShotGrowsThePoolTo51) {
    Range r(Vector3(0, 0, 30));
    r.w.t.Frames(1);
    EXPECT_EQ(r.pool->queued(), 50);
    EXPECT_EQ(BulletPool::Instance(), r.pool);
    // Shorter than the 1.1 s wait at the end, so that the bullets have expired by then.
    r.weapon->bulletLifetime = 1.0f;
    std::set<PooledBullet*> flying;
    // No time passes inside the loop, so no bullet can come back: the first 50 shots empty the
    // queue and the next one forces a new bullet. The set's size proves that none was handed out
    // twice.
    for (int i = 0; i < 51; ++i) flying.insert(r.Shoot(Vector3(0, 1.2f, 0), Vector3(0, 1.2f, -30)));
    EXPECT_EQ(flying.size(), 51u);
    EXPECT_EQ(r.pool->made(), 51);
    EXPECT_EQ(r.pool->queued(), 0);
    // The one made on demand flies like the others...
    EXPECT_TRUE(r.last->inFlight());
    r.w.t.Frames(2);
    EXPECT_LT(r.last->transform()->position().z, -0.5f);
    // ...and expires like them.
    r.w.t.Seconds(1.1);
    // The extra bullet stays in the pool, which grows for good instead of shrinking back to 50.
    EXPECT_EQ(r.pool->queued(), 51);
    for (PooledBullet* b : flying) EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST(BulletPool, AFlightIsGivenBackOnce) {
    struct Row {
        const char* how;
        // A plain function pointer is enough, since these lambdas capture nothing and get the
        // range and the bullet as arguments.
        void (*end)(Range&, PooledBullet*);
    };
    const Row rows[] = {
        {"returned twice",
         [](Range&, PooledBullet* b) {
             b->ReturnToPool();
             b->ReturnToPool();
         }},
        {"pool takes it twice",
         [](Range& r, PooledBullet* b) {
             r.pool->ReturnBullet(b->gameObject());
             r.pool->ReturnBullet(b->gameObject());
         }},
        {"two contacts",
         [](Range& r, PooledBullet* b) {
             Collider* wall = r.Wall(Vector3(0, 1, -5), Vector3(4, 2, 0.2f))->GetComponent<Collider>();
             b->Hit(*wall);
             b->Hit(*wall);
         }},
        {"lifetime, then a late contact",
         [](Range& r, PooledBullet* b) {
             // Three frames of life at 1/60 s; after six the bullet is back in the pool, and the
             // contact then reaches one that is no longer flying.
             b->lifeTime = 0.05f;
             r.w.t.Frames(6);
             b->Hit(*r.Wall(Vector3(0, 1, -5), Vector3(4, 2, 0.2f))->GetComponent<Collider>());
         }},
    };
    for (const Row& row : rows) {
        Range r(Vector3(0, 0, 30));
        r.w.t.Frames(1);
        PooledBullet* b = r.Shoot(Vector3(0, 1.2f, 0), Vector3(0, 1.2f, -30));
        row.end(r, b);
        // A bullet queued twice would make this 51. It would also come out twice among the next
        // 50, leaving only 49 different ones in the set below.
        EXPECT_EQ(r.pool->queued(), 50) << row.how;
        // Every bullet is handed out once before any comes round again.
        std::set<GameObject*> out;
        for (int i = 0; i < 50; ++i) out.insert(r.pool->GetBullet());
        EXPECT_EQ(out.size(), 50u) << row.how;
        EXPECT_EQ(r.pool->made(), 50) << row.how;
    }
}

TEST(PooledBullet, NeverPassesThroughThePlayer) {
    struct Row {
        float distance; // muzzle to the player's axis
        float offset;   // sideways miss of the aim, within the capsule
        float strafe;   // player's sideways speed, timed to cross the line at arrival
    };
    // From 5.0 to 5.75 the distance grows by quarter metres. At 50 m/s a bullet covers about 0.83
    // m per frame, so the player falls at different points within that step.
    const Row rows[] = {{1.2f, 0, 0},      {5.0f, 0, 0},       {5.25f, 0, 0}, {5.5f, 0, 0},  {5.75f, 0, 0},
                        {10.37f, 0.2f, 0}, {23.6f, -0.25f, 0}, {40.1f, 0, 0}, {12.4f, 0, 4}, {17.7f, 0, -5}};
    for (const Row& row : rows) {
        Range r;
        const float flight = row.distance / 50.0f;
        // Starts the player off to the side so that he reaches x = 0 with the bullet. For 12.4 m
        // the flight takes 0.248 s, and at 4 m/s he starts at x = -0.992.
        r.w.player->SetPosition(Vector3(-row.strafe * flight, 0, 0));
        if (row.strafe != 0) r.w.player->gameObject()->AddComponent<Strafe>()->velocity = Vector3(row.strafe, 0, 0);
        r.w.t.Frames(1);
        const Vector3 from(row.offset, kChest, -row.distance);
        PooledBullet* b = r.Shoot(from, Vector3(row.offset, kChest, 0));
        r.w.RunUntil([&] { return !b->inFlight(); }, 2);
        // Exactly one: a bullet that touches the player in several steps must not kill him again.
        EXPECT_EQ(r.w.deaths->deaths, 1) << row.distance << " " << row.offset << " " << row.strafe;
        EXPECT_TRUE(r.w.character->isDead) << row.distance;
        EXPECT_FALSE(b->inFlight()) << row.distance;
        EXPECT_EQ(r.pool->queued(), 50) << row.distance;
    }
}

TEST(PooledBullet, WhatItTouchesDecidesTheHit) {
    struct Row {
        const char* what;
        float wallAt; // z of a wall across the line of fire; 0: none
        bool test, dead, won;
        int deaths;
        bool returnedEarly; // long before its 3 s lifetime
    };
    const Row rows[] = {
        {"the player", 0, false, false, false, 1, true},
        {"a wall in front of the player", -4, false, false, false, 0, true},
        {"a wall within the step before the player", -0.4f, false, false, false, 0, true},
        {"the body of a dead player", 0, false, true, false, 0, true},
        {"the player after a win", 0, false, false, true, 0, true},
        {"a test bullet", 0, true, false, false, 0, false},
    };
    for (const Row& row : rows) {
        Range r;
        if (row.wallAt != 0) r.Wall(Vector3(0, 1, row.wallAt), Vector3(4, 2, 0.1f));
        r.w.character->isDead = row.dead;
        r.w.t.Frames(1);
        PooledBullet* b = r.Shoot(Vector3(0, kChest, -10.3f), Vector3(0, kChest, 0));
        b->test = row.test;
        // The win comes when the bullet is already in the air, so it has to be respected at the
        // moment of the hit, not only when firing.
        if (row.won) r.w.mode->PlayerWin();
        // The limit lies above the 3 s lifetime, so a bullet that ignores what it meets still has
        // time to expire and go back.
        const double flew = r.w.RunUntil([&] { return !b->inFlight(); }, 4);
        EXPECT_EQ(r.w.deaths->deaths, row.deaths) << row.what;
        // The 10.3 m take about 0.2 s at 50 m/s, so one second cleanly separates a bullet stopped
        // by a contact from one that ran out its life.
        EXPECT_EQ(flew < 1.0, row.returnedEarly) << row.what << " flew " << flew;
        EXPECT_EQ(r.pool->queued(), 50) << row.what;
    }
}

TEST(PooledBullet, LaunchSetsItsOwnSpeedAndHeading) {
    Range r(Vector3(0, 0, 30));
    r.w.t.Frames(1);
    GameObject* go = r.pool->GetBullet();
    auto* b = go->GetComponent<PooledBullet>();
    EXPECT_EQ(b->rb->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
    b->Launch(Vector3(3, 0, -4), 2.0f); // length 5: the speed is still the bullet's own
    EXPECT_NEAR(b->rb->velocity().magnitude(), 50.0f, 1e-3f);
    // (3, 0, -4) divided by its length 5 gives this heading. The dot product is close to 1 only if
    // the bullet also faces the way it flies.
    EXPECT_GT(Vector3::Dot(go->transform()->forward(), Vector3(0.6f, 0, -0.8f)), 0.9999f);
    EXPECT_FLOAT_EQ(b->lifeTime, 2.0f);
    // The timer has to start again with each launch, or a reused bullet would lose the time it
    // spent on its last flight.
    EXPECT_FLOAT_EQ(b->timer, 0.0f);
}

} // namespace
} // namespace hideout
