#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestEngine.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace hideout {
namespace {

Rigidbody* MakeBody(const std::string& name, const Vector3& position, float mass = 1.0f) {
    GameObject* go = test::MakeBox(name, position, {1, 1, 1});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = mass;
    return rb;
}

TEST(PhysicsBody, FallsUnderGravityOntoTheFloorAndRests) {
    test::TestEngine t(0.02);
    test::MakeBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* rb = MakeBody("crate", {0, 5, 0});
    GameObject* lid = GameObject::Create("lid", rb->transform());
    lid->transform()->SetLocalPosition({0, 0.75f, 0});
    auto* lidCollider = lid->AddComponent<BoxCollider>(Vector3(1, 0.5f, 1));
    t.Frames(25); // 0.5 s of free fall: y = 5 - g t^2 / 2
    EXPECT_NEAR(rb->transform()->position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_LT(rb->velocity().y, -4.0f);
    t.Seconds(3);
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.05f);
    // Queries see the body where it came to rest.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, lidCollider);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform(), rb->transform());
    EXPECT_EQ(hit.gameObject(), lid);
    EXPECT_NEAR(hit.point.y, 1.5f, 0.03f);
}

TEST(PhysicsBody, ForcesChangeVelocityByTheirMode) {
    struct Case {
        ForceMode mode;
        float expected; // change of x velocity after one 0.02 s step, mass 2, push 4
    };
    const Case cases[] = {
        {ForceMode::Impulse, 2.0f},
        {ForceMode::VelocityChange, 4.0f},
        {ForceMode::Force, 4.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 4.0f * 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        test::TestEngine t(0.02);
        Rigidbody* rb = MakeBody("crate", {0, 0, 0}, 2.0f);
        rb->useGravity = false;
        rb->AddForce({4, 0, 0}, c.mode);
        t.Frames(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
    }
}

TEST(PhysicsBody, ImpulseOnABodyBecomingDynamicIsKept) {
    test::TestEngine t(0.02);
    Rigidbody* rb = MakeBody("bone", {0, 0, 0}, 4.0f);
    rb->SetIsKinematic(true);
    t.Frames(2);
    rb->SetIsKinematic(false);
    rb->useGravity = false;
    rb->AddForce({0, 0, 8}, ForceMode::Impulse);
    t.Frames(1);
    EXPECT_NEAR(rb->velocity().z, 2.0f, 1e-4f);
}

TEST(PhysicsBody, KinematicBodiesFollowTheirTransformAndPushOthers) {
    test::TestEngine t(0.02);
    Rigidbody* paddle = MakeBody("paddle", {-2, 0.5f, 0});
    paddle->SetIsKinematic(true);
    test::MakeBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* crate = MakeBody("crate", {0, 0.5f, 0});
    t.Frames(5);
    EXPECT_NEAR(paddle->transform()->position().y, 0.5f, 1e-5f); // no gravity on kinematic bodies
    for (int i = 0; i < 50; ++i) {
        paddle->MovePosition(paddle->transform()->position() + Vector3(0.05f, 0, 0));
        t.Frames(1);
    }
    EXPECT_NEAR(paddle->transform()->position().x, 0.5f, 1e-3f);
    EXPECT_GT(crate->transform()->position().x, 1.2f);
}

TEST(PhysicsBody, CentreOfMassIsTheVolumeWeightedCentreOfItsColliders) {
    test::TestEngine t;
    GameObject* go = GameObject::Create("body");
    go->transform()->SetPosition({1, 0, 0});
    go->AddComponent<BoxCollider>(Vector3(1, 1, 1), Vector3(-1, 0, 0));
    GameObject* child = GameObject::Create("part", go->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    child->AddComponent<BoxCollider>(Vector3(2, 1, 1)); // twice the volume
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // Centres at x = 0 (volume 1) and x = 2 (volume 2).
    EXPECT_NEAR(rb->worldCenterOfMass().x, 4.0f / 3.0f, 1e-4f);
    EXPECT_EQ(child->GetComponent<Collider>()->attachedRigidbody(), rb);
    t.Frames(10);
    EXPECT_NEAR(go->transform()->position().x, 1.0f, 1e-4f); // the pose written back keeps the offset
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, child->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
}

TEST(PhysicsBody, FrozenRotationAndTeleports) {
    test::TestEngine t(0.02);
    test::MakeBox("ramp", {0, -0.5f, 0}, {20, 1, 20})->transform()->SetRotation(Quaternion::Euler(0, 0, 20));
    Rigidbody* rb = MakeBody("crate", {0, 2, 0});
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    t.Seconds(1);
    EXPECT_TRUE(rb->transform()->rotation() == Quaternion::identity());
    rb->transform()->SetPosition({30, 10, 0}); // teleport: the body continues from there
    t.Frames(1);
    EXPECT_NEAR(rb->transform()->position().x, 30.0f, 0.1f);
    EXPECT_LT(rb->transform()->position().y, 10.0f);
}

// What a body moves (its child colliders, its own trigger) and a teleport of the body are seen by
// the next query, which syncs only what moved.
TEST(PhysicsBody, QueriesSeeCollidersTheBodyMovedAndTeleports) {
    test::TestEngine t(0.02);
    test::MakeBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* rb = MakeBody("crate", {0, 5, 0});
    GameObject* part = test::MakeBox("part", {0, 5, 2}, {1, 1, 1}, 3);
    part->transform()->SetParent(rb->transform());
    GameObject* sensor = GameObject::Create("sensor", rb->transform());
    sensor->transform()->SetLocalPosition({0, 0, -2});
    sensor->SetLayer(4);
    sensor->AddComponent<SphereCollider>(0.5f)->SetIsTrigger(true);
    RaycastHit hit;
    auto topOf = [&hit](float z, int layer) {
        return Physics::Raycast({0, 20, z}, {0, -1, 0}, hit, 100.0f, 1u << layer, QueryTriggerInteraction::Collide)
                   ? 20.0f - hit.distance
                   : -1.0f;
    };
    EXPECT_NEAR(topOf(2, 3), 5.5f, 1e-3f);
    t.Seconds(3); // fallen onto the floor, resting on the crate's own box
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(topOf(2, 3), 1.0f, 0.05f);
    EXPECT_NEAR(topOf(-2, 4), 1.0f, 0.05f);

    rb->transform()->SetPosition({0, 8, 0}); // teleport: seen before the next step
    EXPECT_NEAR(topOf(2, 3), 8.5f, 1e-3f);
    EXPECT_NEAR(topOf(-2, 4), 8.5f, 1e-3f);
    part->transform()->SetLocalPosition({0, 1, 2}); // a part moved on the body
    EXPECT_NEAR(topOf(2, 3), 9.5f, 1e-3f);
}

// The joint finds the body on its object again whenever one comes, goes or is being destroyed.
TEST(PhysicsBody, JointFollowsTheBodyOnItsObject) {
    test::TestEngine t(0.02);
    GameObject* go = test::MakeBox("bob", {1, 0, 0}, {1, 1, 1});
    auto* hinge = go->AddComponent<HingeJoint>();
    hinge->axis = {0, 0, 1};
    t.Frames(1);
    EXPECT_FALSE(hinge->isBuilt());
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    t.Frames(1);
    EXPECT_TRUE(hinge->isBuilt());
    Object::Destroy(rb);
    Physics::SyncTransforms(); // still in the world until the frame ends, but no longer the joint's
    EXPECT_FALSE(hinge->isBuilt());
    t.Frames(1);
    EXPECT_FALSE(hinge->isBuilt());
    go->AddComponent<Rigidbody>();
    Physics::SyncTransforms();
    EXPECT_TRUE(hinge->isBuilt());
}

TEST(PhysicsBody, JointsHoldBodiesTogether) {
    test::TestEngine t(0.02);
    // A pendulum hinged to the world at the origin, and a second bob on a character joint.
    Rigidbody* bob = MakeBody("bob", {1, 0, 0});
    auto* hinge = bob->gameObject()->AddComponent<HingeJoint>();
    hinge->anchor = {-1, 0, 0};
    hinge->axis = {0, 0, 1};
    Rigidbody* tail = MakeBody("tail", {2, 0, 0});
    auto* joint = tail->gameObject()->AddComponent<CharacterJoint>();
    joint->connectedBody = bob;
    joint->anchor = {-0.5f, 0, 0};
    t.Seconds(1);
    EXPECT_TRUE(hinge->isBuilt());
    EXPECT_TRUE(joint->isBuilt());
    const Vector3 b = bob->transform()->position();
    EXPECT_NEAR(b.magnitude(), 1.0f, 0.02f); // swung down on its 1 m arm
    EXPECT_LT(b.y, -0.3f);
    EXPECT_NEAR(b.z, 0.0f, 0.01f); // only about the hinge axis
    const Vector3 anchorOnTail = tail->transform()->TransformPoint({-0.5f, 0, 0});
    const Vector3 anchorOnBob = bob->transform()->TransformPoint({0.5f, 0, 0});
    EXPECT_NEAR((anchorOnTail - anchorOnBob).magnitude(), 0.0f, 0.02f);
    // A joint waits while one of its bodies is out of the world.
    bob->SetEnabled(false);
    t.Frames(1);
    EXPECT_FALSE(joint->isBuilt());
    EXPECT_FALSE(hinge->isBuilt());
    bob->SetEnabled(true);
    t.Frames(1);
    EXPECT_TRUE(joint->isBuilt());
    EXPECT_TRUE(hinge->isBuilt());
}

// A step whose world a query would find up to date leaves the colliders alone, yet still takes in
// what only the simulation reads: pending moves and the bodies' settings.
TEST(PhysicsBody, AStepOnASettledWorldStillTakesInMovesAndSettings) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody* paddle, GameObject* box)> change;
        bool looks;
        Vector3 paddle;    // where the paddle is after one step
        float boxDistance; // of the box along a ray from the origin
    };
    const Case cases[] = {
        {"nothing", [](Rigidbody*, GameObject*) {}, false, {0, 2, 0}, 4.5f},
        {"moved to a position",
         [](Rigidbody* p, GameObject*) {
             p->MovePosition({1, 2, 0});
         },
         false,
         {1, 2, 0},
         4.5f},
        {"made dynamic",
         [](Rigidbody* p, GameObject*) { p->SetIsKinematic(false); },
         true,
         {0, 2 - 9.81f * 0.02f * 0.02f, 0},
         4.5f},
        {"the box moves",
         [](Rigidbody*, GameObject* b) {
             b->transform()->SetPosition({0, 0, 7});
         },
         true,
         {0, 2, 0},
         6.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestEngine t(0.02);
        Rigidbody* paddle = MakeBody("paddle", {0, 2, 0});
        paddle->SetIsKinematic(true);
        GameObject* box = test::MakeBox("box", {0, 0, 5}, {1, 1, 1});
        t.Frames(3);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        PhysicsWorld& world = PhysicsWorld::Current();
        const uint64_t before = world.syncCounts().full;
        c.change(paddle, box);
        t.Frames(1);
        EXPECT_EQ(world.syncCounts().full > before, c.looks);
        const Vector3 at = paddle->transform()->position();
        EXPECT_NEAR(at.x, c.paddle.x, 1e-4f);
        EXPECT_NEAR(at.y, c.paddle.y, 1e-3f);
        EXPECT_NEAR(at.z, c.paddle.z, 1e-4f);
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, c.boxDistance, 1e-3f);
    }
}

} // namespace
} // namespace hideout
