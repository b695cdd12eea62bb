#include <gtest/gtest.h>

#include "cameras/CameraFraming.h"
#include "platform/camera/CameraPose.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

constexpr uint32_t kWalls = 1u << 0; // the default layer

void Wall(const Vector3& centre, const Vector3& size) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(centre);
    wall->AddComponent<BoxCollider>(size);
}

bool Clear(const Vector3& from, const Vector3& to) {
    const Vector3 d = to - from;
    return !Physics::Raycast(from, d.normalized(), d.magnitude(), kWalls);
}

// A wall 0.8 m behind the character: pulled in straight, the camera would sit in the back of the head; it rises instead, keeping
// its bearing, to a spot at least the minimum away with a clear view.
TEST(CameraFraming, OrbitRisesOverTheCharacterInATightRoom) {
    test::TestEngine t;
    Wall({0, 1.5f, -0.9f}, {4, 3, 0.2f});
    t.Frames(1);
    const Vector3 pivot(0, 1.4f, 0), wanted(0, 2.6f, -4.0f);
    const Vector3 spot = CameraFraming::Orbit(pivot, wanted, kWalls, 1.6f);
    EXPECT_GE(Vector3::Distance(spot, pivot), 1.6f);
    EXPECT_TRUE(Clear(pivot, spot));
    EXPECT_GT(spot.y, 2.6f);         // above the wall's top
    EXPECT_LE(spot.z, 0.0f + 1e-3f); // still behind
    EXPECT_NEAR(spot.x, 0.0f, 1e-3f);

    // With room, the wanted spot as it is.
    const Vector3 free = CameraFraming::Orbit(pivot, Vector3(0, 2.6f, 4.0f), kWalls, 1.6f);
    EXPECT_LT(Vector3::Distance(free, Vector3(0, 2.6f, 4.0f)), 1e-3f);
}

// Something between the body and the wanted spot: the camera turns round the body to the nearest
// clear bearing and keeps it while it stays clear.
TEST(CameraFraming, OverlookTurnsToAClearViewAndKeepsIt) {
    test::TestEngine t;
    Wall({0, 1.0f, 1.5f}, {1.2f, 2, 0.3f}); // a tall pot in front of the body
    t.Frames(1);
    const Vector3 body(0, 0.3f, 0), wanted(0, 2.8f, 3.5f);
    float bearing = 0;
    const Vector3 spot = CameraFraming::Overlook(body, wanted, kWalls, 1.5f, bearing);
    EXPECT_NE(bearing, 0.0f);
    EXPECT_TRUE(Clear(body, spot));
    EXPECT_NEAR(Vector3::Distance(spot, body), Vector3::Distance(wanted, body), 1e-3f);
    const float first = bearing;
    CameraFraming::Overlook(body, wanted, kWalls, 1.5f, bearing);
    EXPECT_EQ(bearing, first);
}

// A blend's step that would cross a wall goes over it; a wall too high to hop stops it short.
TEST(CameraFraming, GlideHopsOverAWallRatherThanThrough) {
    test::TestEngine t;
    Wall({0, 1.4f, 0}, {6, 2.8f, 0.2f});
    t.Frames(1);
    const Vector3 from(0, 2.0f, -1.0f), to(0, 2.0f, 1.0f);
    const Vector3 step = CameraFraming::Glide(from, to, kWalls);
    EXPECT_GT(step.y, 2.8f + CameraFraming::kProbeRadius);
    EXPECT_NEAR(step.z, to.z, 1e-4f);
    EXPECT_TRUE(Clear(from, step));
    const Vector3 open(0, 2.0f, -2.0f);
    EXPECT_LT(Vector3::Distance(CameraFraming::Glide(from, open, kWalls), open), 1e-4f) << "a clear way is kept";

    Wall({0, 10.0f, 0}, {6, 20.0f, 0.2f});
    t.Frames(1);
    const Vector3 shortOf = CameraFraming::Glide(from, to, kWalls);
    EXPECT_LT(shortOf.z, -0.1f - CameraFraming::kProbeRadius + 1e-3f);
    EXPECT_TRUE(Clear(from, shortOf));
}

// The blend round a subject keeps facing it and keeps its distance, so it never loses it.
TEST(CameraFraming, BlendRoundTheSubjectFacesItThroughout) {
    const Vector3 centre(0, 1, 0);
    const CameraPose behind{{0, 2, -4}, Quaternion::identity(), 55}, front{{0, 3, 3.5f}, Quaternion::identity(), 55};
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        const CameraPose p = CameraPose::Around(centre, behind, front, t);
        EXPECT_GT(Vector3::Dot(p.rotation * Vector3::forward(), (centre - p.position).normalized()), 0.999f) << t;
        EXPECT_GT(Vector3::Distance(p.position, centre), 3.5f) << t;
    }
    EXPECT_LT(Vector3::Distance(CameraPose::Around(centre, behind, front, 1).position, front.position), 1e-3f);
}

} // namespace
} // namespace hideout
