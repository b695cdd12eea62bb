/*
 * Checks how a CharacterController carries a capsule past floors, walls, ledges, slopes and
 * ceilings, and how it copes with teleports, its own child colliders and overlaps. Each test
 * builds a World, which starts an engine and stands a controller on a floor, and then adds its own
 * obstacle. The controller advances through Move calls, made directly or by Walk in steps that
 * match the engine's frames. Expected positions follow from the obstacle's face, the capsule's
 * radius and kSkin.
 */
#include <gtest/gtest.h>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "support/TestEngine.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace hideout {
namespace {

// Gap the controller keeps to what it touches. No test sets it on the controller, so it has to
// match the controller's default or the expected positions shift.
constexpr float kSkin = 0.08f;

// A 2 m capsule of radius 0.5 whose bottom is at the object's origin; ground is y = 0.
struct World {
    // Members are built in declaration order, so the engine exists before the floor and the body
    // are created.
    test::TestEngine t{1.0 / 50.0};
    GameObject* floor = test::MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40}, 8);
    GameObject* body = GameObject::Create("player");
    CharacterController* cc = nullptr;

    // Starts one skin width above the floor, the height at which the capsule also rests, so walks
    // begin without a drop. Layer 11 lets a ray query pick out the body alone.
    World() {
        body->SetLayer(11);
        body->transform()->SetPosition({0, kSkin, 0});
        cc = body->AddComponent<CharacterController>();
        cc->SetCenter({0, 1, 0});
    }
    Vector3 position() const { return body->transform()->position(); }
    // Moves in frame-sized steps with a little gravity, as a walking character does.
    uint32_t Walk(const Vector3& direction, float seconds, float speed = 2.0f) {
        uint32_t flags = 0;
        // Adding 0.5 rounds to the nearest step: 1 s gives 50 steps of 0.04 m at the default
        // speed, 2 m in all.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) {
            t.Frames(1);
            // Normalizing keeps diagonal walks at the same speed. The 0.04 m downward part presses
            // the capsule onto the ground, so the floor shows up in the flags.
            flags = cc->Move(direction.normalized() * (speed * 0.02f) + Vector3(0, -2.0f * 0.02f, 0));
        }
        // Only the last step's flags come back, so callers see the contacts at the end of the
        // walk.
        return flags;
    }
};

TEST(CharacterController, WalksOnTheFloorAndIsGrounded) {
    World w;
    const uint32_t flags = w.Walk({0, 0, 1}, 1.0f);
    EXPECT_NEAR(w.position().z, 2.0f, 0.01f);
    EXPECT_NEAR(w.position().y, kSkin, 0.01f);
    EXPECT_TRUE(w.cc->isGrounded());
    EXPECT_EQ(flags, CharacterController::Below);
    EXPECT_NEAR(w.cc->velocity().z, 2.0f, 0.01f);
    // The walk also asked for 2 m/s downwards; the floor took that away, and velocity reports the
    // motion achieved.
    EXPECT_NEAR(w.cc->velocity().y, 0.0f, 0.01f);
}

TEST(CharacterController, FallsUntilItLands) {
    World w;
    w.body->transform()->SetPosition({0, 3, 0});
    w.t.Frames(1);
    EXPECT_EQ(w.cc->Move({0, -1, 0}), CharacterController::None);
    EXPECT_FALSE(w.cc->isGrounded());
    EXPECT_NEAR(w.position().y, 2.0f, 1e-3f);
    // Unhindered this would end at y = -3.
    EXPECT_EQ(w.cc->Move({0, -5, 0}), CharacterController::Below);
    EXPECT_TRUE(w.cc->isGrounded());
    EXPECT_NEAR(w.position().y, kSkin, 0.01f);
}

TEST(CharacterController, IsStoppedByAWallAndSlidesAlongIt) {
    World w;
    test::MakeBox("wall", {0, 1, 3}, {10, 2, 1}, 9); // near face at z = 2.5
    // The walk asks for 4 m but ends at 2.5 - 0.5 - 0.08 = 1.92. The flags are masked because the
    // floor can be reported in the same move.
    EXPECT_TRUE(w.Walk({0, 0, 1}, 2.0f) & CharacterController::Sides);
    EXPECT_NEAR(w.position().z, 2.5f - 0.5f - kSkin, 0.01f);
    EXPECT_NEAR(w.position().x, 0.0f, 1e-3f);
    // At 45 degrees into the wall, the part along it remains.
    const float x0 = w.position().x;
    w.Walk({1, 0, 1}, 1.0f);
    // The skin is kept along the motion, so an oblique approach ends a little closer.
    EXPECT_GT(w.position().z, 2.5f - 0.5f - kSkin - 0.01f);
    EXPECT_LT(w.position().z, 2.5f - 0.5f - 0.04f);
    EXPECT_NEAR(w.position().x - x0, 2.0f * 0.7071f, 0.03f);
}

TEST(CharacterController, StepsOntoLowLedgesOnly) {
    struct Case {
        float ledge;
        bool climbs;
    };
    for (const Case c : {Case{0.25f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.ledge);
        World w;
        test::MakeBox("ledge", {0, c.ledge / 2, 3}, {10, c.ledge, 4}, 8); // front at z = 1
        // A 4 m walk ends on top of a climbed ledge, which reaches from z = 1 to z = 5, so the
        // body has not walked off its far side.
        w.Walk({0, 0, 1}, 2.0f);
        if (c.climbs) {
            EXPECT_NEAR(w.position().y, c.ledge + kSkin, 0.01f);
            EXPECT_NEAR(w.position().z, 4.0f, 0.02f);
        } else {
            EXPECT_NEAR(w.position().y, kSkin, 0.01f);
            EXPECT_LT(w.position().z, 1.0f - 0.3f);
        }
        EXPECT_TRUE(w.cc->isGrounded());
    }
}

TEST(CharacterController, WalksUpGentleSlopesButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{30, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        World w;
        // A ramp rising towards +z from z = 1.
        GameObject* ramp = test::MakeBox("ramp", {0, 0, 1}, {10, 0.2f, 20}, 8);
        // Shifting the box puts the near edge of its top face on the object's origin, so the
        // rotation tilts the ramp about that edge and it starts at floor height for both angles.
        ramp->GetComponent<BoxCollider>()->SetCenter({0, -0.1f, 10});
        ramp->transform()->SetRotation(Quaternion::Euler(-c.degrees, 0, 0));
        w.Walk({0, 0, 1}, 2.0f);
        if (c.climbs)
            EXPECT_GT(w.position().y, 0.8f);
        else
            EXPECT_LT(w.position().y, 0.4f);
    }
}

TEST(CharacterController, HeadHitsTheCeiling) {
    World w;
    test::MakeBox("ceiling", {0, 2.6f, 0}, {10, 0.2f, 10}, 9); // underside at 2.5
    EXPECT_TRUE(w.cc->Move({0, 1, 0}) & CharacterController::Above);
    // The 2 m capsule has its top at origin + 2, so the origin can rise to 2.5 - 2 - 0.08 = 0.42.
    EXPECT_NEAR(w.position().y, 0.5f - kSkin, 0.01f);
}

TEST(CharacterController, TeleportsThroughItsTransformAndIsSeenByQueries) {
    World w;
    w.Walk({0, 0, 1}, 0.5f);
    w.body->transform()->SetPosition({10, kSkin, 10});
    // No frame runs after the teleport, so Move itself has to start from the new transform
    // position.
    w.cc->Move({0, 0, 0.1f});
    EXPECT_NEAR(w.position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(w.position().z, 10.1f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 1, 5}, {0, 0, 1}, hit, 20.0f, 1u << 11));
    EXPECT_EQ(hit.collider, w.cc);
    // The ray meets the front of the capsule at z = 10.1 - 0.5 = 9.6, 4.6 m from its start.
    EXPECT_NEAR(hit.distance, 10.1f - 5 - 0.5f, 1e-3f);
    // Moved by hand while disabled, it is neither moved nor seen.
    w.cc->SetEnabled(false);
    EXPECT_EQ(w.cc->Move({0, 0, 5}), CharacterController::None);
    EXPECT_NEAR(w.position().z, 10.1f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({10, 1, 5}, {0, 0, 1}, 20.0f, 1u << 11));
}

TEST(CharacterController, IgnoresItsOwnHierarchyButNotOthers) {
    World w;
    // A ragdoll bone inside the capsule, and a stranger's box ahead.
    GameObject* bone = GameObject::Create("bone", w.body->transform());
    bone->transform()->SetLocalPosition({0, 1, 0.3f});
    // The bone reaches z = 0.3 + 0.2 = 0.5, the front of the capsule, so colliding with it would
    // spoil the walk.
    bone->AddComponent<CapsuleCollider>(0.2f, 1.0f);
    bone->AddComponent<Rigidbody>()->SetIsKinematic(true);
    test::MakeBox("crate", {0, 0.5f, 3}, {1, 1, 1}, 0);
    w.Walk({0, 0, 1}, 2.0f);
    EXPECT_NEAR(w.position().z, 2.5f - 0.5f - kSkin, 0.01f);
    EXPECT_NEAR(w.position().y, kSkin, 0.01f);
}

TEST(CharacterController, PushesOutOfWhatItWasTeleportedInto) {
    World w;
    test::MakeBox("pillar", {0.6f, 1, 0}, {0.4f, 2, 0.4f}, 9); // overlaps the capsule by 0.1
    w.cc->Move({0, -0.05f, 0});
    // The move has no sideways part, so any change in x comes from the push. The pillar's face is
    // at x = 0.4, which puts the centre at -0.1 or less.
    EXPECT_LT(w.position().x, 0.6f - 0.2f - 0.5f + 1e-3f);
}

} // namespace
} // namespace hideout
