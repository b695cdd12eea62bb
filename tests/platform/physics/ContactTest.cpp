/*
 * Checks which contact notices the physics step delivers, to whom and how often, for triggers,
 * solid collisions, ignored layers, destroyed objects and fast bullets. Tests place colliders with
 * listener components on them, run the engine for a while and then read what the listeners
 * recorded. The listeners write through raw pointers into a log or counter that is local to the
 * test and declared before the engine, so it outlives the engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "support/TestEngine.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace hideout {
namespace {

using Lines = std::vector<std::string>;

// Counts exact matches of whole lines, so a notice with the wrong object name is not counted.
int Count(const Lines& log, const std::string& line) { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

// A ball of radius 0.25 with a default Rigidbody, so gravity pulls it down from where it is
// placed.
GameObject* Faller(const std::string& name, const Vector3& position, int layer = 0) {
    GameObject* go = test::MakeSphere(name, position, 0.25f, layer);
    go->AddComponent<Rigidbody>();
    return go;
}

TEST(PhysicsContacts, TriggerEnterAndExitReachBothSidesWithTheOtherObject) {
    Lines log;
    test::TestEngine t(0.02);
    // The zone spans y = -0.25 to 0.25. The ball's centre falls from 2, touches at 0.5 after about
    // 0.55 s and leaves at -0.5 after about 0.71 s, well within the 1.5 s run.
    GameObject* zone = test::MakeBox("zone", {0, 0, 0}, {2, 0.5f, 2}, 0, true);
    zone->AddComponent<test::ContactLog>(&log);
    // The body's listener sits on the body's object, its collider on a child.
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, 2, 0});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<test::ContactLog>(&log);
    GameObject* shell = GameObject::Create("shell", ball->transform());
    shell->AddComponent<SphereCollider>(0.25f);
    t.Seconds(1.5);
    // The zone is told of the object that holds the collider, the shell, and not of the ball that
    // holds the body.
    EXPECT_EQ(Count(log, "enter:zone:shell"), 1);
    EXPECT_EQ(Count(log, "enter:ball:zone"), 1);
    EXPECT_EQ(Count(log, "exit:zone:shell"), 1);
    EXPECT_EQ(Count(log, "exit:ball:zone"), 1);
    // Four lines in total rules out repeats and a second notice for the same side.
    EXPECT_EQ(log.size(), 4u);
    EXPECT_LT(std::find(log.begin(), log.end(), "enter:zone:shell"), std::find(log.begin(), log.end(), "exit:zone:shell"));
}

TEST(PhysicsContacts, TriggersNeedABodyOrAController) {
    Lines log;
    test::TestEngine t(0.02);
    test::MakeBox("zone", {0, 0, 0}, {2, 2, 2}, 0, true)->AddComponent<test::ContactLog>(&log);
    test::MakeBox("statue", {0, 0, 0}, {1, 1, 1});
    GameObject* post = test::MakeBox("post", {0.5f, 0, 0}, {1, 1, 1});
    post->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* walker = GameObject::Create("walker");
    walker->transform()->SetPosition({0, -0.5f, 0.5f});
    walker->AddComponent<CharacterController>()->SetRadius(0.3f);
    // Everything overlaps the zone from the start, so the enter notices need no movement. The zone
    // has no body either, so each pair depends on what the other object carries.
    t.Frames(3);
    EXPECT_EQ(Count(log, "enter:zone:statue"), 0);
    EXPECT_EQ(Count(log, "enter:zone:post"), 1);
    EXPECT_EQ(Count(log, "enter:zone:walker"), 1);
}

TEST(PhysicsContacts, CollisionEnterOnLandingCarriesContactAndVelocity) {
    Lines log;
    test::TestEngine t(0.02);
    test::MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10})->AddComponent<test::ContactLog>(&log);
    GameObject* ball = Faller("ball", {0, 1.25f, 0});
    auto* ballLog = ball->AddComponent<test::ContactLog>(&log);
    t.Seconds(1.5);
    // Comparing the whole log also fixes the order, floor first, and shows that settling on the
    // floor brings no second enter notice.
    EXPECT_EQ(log, (Lines{"collision:floor:ball", "collision:ball:floor"}));
    // This is the ball's view: the other object is the floor, which has no body, and the normal
    // points up from the floor towards the ball.
    const Collision& c = ballLog->last;
    EXPECT_EQ(c.gameObject->name(), "floor");
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(c.point.y, 0.0f, 0.02f);
    // The ball drops 1 m before it touches, and sqrt(2 * 9.81 * 1) is about 4.43 m/s. The value is
    // the speed on arrival, not the one after the contact was resolved.
    EXPECT_LT(c.relativeVelocity.y, -3.0f); // falling about 4.4 m/s when it met the floor
}

TEST(PhysicsContacts, IgnoredLayersNeverTouchButQueriesStillSeeThem) {
    Lines log;
    test::TestEngine t(0.02);
    Physics::IgnoreLayerCollision(13, 9);
    // Set as (13, 9) and read as (9, 13): the order of the two layers does not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 13));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(13, 8));
    test::MakeBox("wall", {0, -0.5f, 0}, {10, 1, 10}, 9)->AddComponent<test::ContactLog>(&log);
    test::MakeBox("zone", {0, -2, 0}, {10, 1, 10}, 9, true)->AddComponent<test::ContactLog>(&log);
    test::MakeBox("floor", {0, -5.5f, 0}, {10, 1, 10}, 8);
    GameObject* ball = Faller("ball", {0, 1, 0}, 13);
    t.Seconds(2);
    EXPECT_TRUE(log.empty());
    // The floor's top is at y = -5, so a ball of radius 0.25 rests at -4.75.
    EXPECT_NEAR(ball->transform()->position().y, -4.75f, 0.02f); // fell through to the floor on layer 8
    EXPECT_TRUE(Physics::Raycast({0, 2, 0}, {0, -1, 0}, 5.0f, 1u << 9));
    // Allowed again: a new ball stops on the wall.
    Physics::IgnoreLayerCollision(13, 9, false);
    // The first ball already lies below the wall. This one starts 3 m to the side, still above the
    // 10 m wide wall.
    GameObject* second = Faller("second", {3, 1, 0}, 13);
    t.Seconds(1);
    EXPECT_NEAR(second->transform()->position().y, 0.25f, 0.02f);
}

// Destroys the other side's object when touched.
class Breaker : public Component, public PhysicsListener {
public:
    Breaker() { receivesFrameSteps_ = false; }
    void OnTriggerEnter(Collider& other) override { Object::Destroy(other.gameObject()); }
};

// One touch concerns both sides. The zone's listener destroys the ball first, so the ball's own
// listener must not hear of it; if the ball were told first, the log would hold a line.
TEST(PhysicsContacts, NoticesSkipAnObjectDestroyedByAnEarlierListener) {
    Lines log;
    test::TestEngine t(0.02);
    test::MakeBox("zone", {0, 0, 0}, {2, 0.5f, 2}, 0, true)->AddComponent<Breaker>();
    GameObject* ball = Faller("ball", {0, 1, 0});
    ball->AddComponent<test::ContactLog>(&log);
    Ref<GameObject> ref(ball);
    t.Seconds(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(log.empty());
}

// Counts every notice its bullet gets, then parks the bullet as a pool would.
class BulletProbe : public Component, public PhysicsListener {
public:
    explicit BulletProbe(int* hits) : hits_(hits) { receivesFrameSteps_ = false; }
    void OnTriggerEnter(Collider& other) override { Hit(other); }
    void OnCollisionEnter(const Collision& c) override { Hit(*c.collider); }

private:
    void Hit(Collider& other) {
        // Contacts with anything but the target neither count nor park the bullet.
        if (other.gameObject()->name() != "target") return;
        ++*hits_;
        // Deactivating inside the notice takes the bullet out after its first hit, so it should
        // not add a second one.
        gameObject()->SetActive(false);
    }
    int* hits_;
};

// At 50 m/s and 0.02 s a step, a bullet moves 1 m per step, more than the capsule's 0.6 m width,
// so checking only the positions at the ends of steps would miss some. The total must be exactly
// one hit per bullet.
TEST(PhysicsContacts, ThousandFastBulletsAllHitAStillThinCapsule) {
    enum class Target { KinematicCapsule, Controller };
    struct Case {
        const char* name;
        Target target;
        bool triggerBullets;
    };
    const Case cases[] = {
        {"trigger bullets, kinematic capsule", Target::KinematicCapsule, true},
        {"trigger bullets, character controller", Target::Controller, true},
        {"solid bullets, kinematic capsule", Target::KinematicCapsule, false},
    };
    constexpr int kBullets = 1000;
    constexpr int kBulletLayer = 13;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int hits = 0;
        test::TestEngine t(0.02);
        // All bullets converge on one spot; without this, solid ones would knock each other off
        // course.
        Physics::IgnoreLayerCollision(kBulletLayer, kBulletLayer);
        GameObject* target = GameObject::Create("target");
        target->SetLayer(11);
        target->transform()->SetPosition({0, 1, 0});
        if (c.target == Target::Controller) {
            auto* cc = target->AddComponent<CharacterController>();
            cc->SetRadius(0.3f);
            cc->SetHeight(1.8f);
        } else {
            target->AddComponent<CapsuleCollider>(0.3f, 1.8f);
            target->AddComponent<Rigidbody>()->SetIsKinematic(true);
        }
        std::mt19937 rng(1234);
        // Every aim line crosses the capsule, even its round ends: at height 0.3 the lower cap's
        // centre is 0.1 above, and 0.25 to the side gives a distance of about 0.27, under the 0.3
        // radius.
        std::uniform_real_distribution<float> across(-0.25f, 0.25f), up(0.3f, 1.7f), phase(0.0f, 1.0f), turn(0.0f, 360.0f);
        for (int i = 0; i < kBullets; ++i) {
            // From 10 m (plus a fraction of a step, so the steps fall anywhere) in any direction.
            const Quaternion yaw = Quaternion::Euler(0, turn(rng), 0);
            const Vector3 aim = Vector3(across(rng), up(rng), 0);
            const Vector3 dir = yaw * Vector3::forward();
            GameObject* b = GameObject::Create("bullet");
            b->SetLayer(kBulletLayer);
            // The sideways offset is turned together with the direction, so the line passes the
            // target's axis at the same distance from every side.
            b->transform()->SetPosition(yaw * aim - dir * (10.0f + phase(rng)));
            b->AddComponent<SphereCollider>(0.05f)->SetIsTrigger(c.triggerBullets);
            auto* rb = b->AddComponent<Rigidbody>();
            rb->useGravity = false;
            rb->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
            rb->SetVelocity(dir * 50.0f);
            b->AddComponent<BulletProbe>(&hits);
        }
        // Bullets travel 20 m in this time and start at most 11 m away, so each has passed the
        // target by then.
        t.Seconds(0.4);
        EXPECT_EQ(hits, kBullets);
    }
}

} // namespace
} // namespace hideout
