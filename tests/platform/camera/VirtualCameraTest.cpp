/*
 * Checks the virtual camera stack by running engine frames and comparing poses with numbers worked
 * out by hand. AxisState is tested on its own through its Update, while the other tests share a
 * fixture holding a target, a main camera with a CameraBrain and one virtual camera. A test sets
 * fields on the virtual camera or on an OrbitalFollow beside it, steps the engine, then reads the
 * pose. Many check the virtual camera's transform, and some also the main camera's, which shows
 * that the brain has passed the pose on.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/camera/AxisState.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/OrbitalFollow.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// Compares each component by itself, so a failure tells which one is off. The default tolerance
// has to stay above the rounding of the four-decimal constants in the tables, such as 3.4641.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct AxisCase {
    const char* name;
    // Listed as value, lower bound, upper bound and wrap flag. Two optional numbers follow, whose
    // product with deltaTime is added to the value: 100 * 1 * 0.5 s gives 50.
    AxisState axis;
    float deltaTime;
    float expected;
};

class AxisTable : public ::testing::TestWithParam<AxisCase> {};

// Works on a copy because the parameter is const and Update changes the axis in place.
TEST_P(AxisTable, WrapsOrClamps) {
    AxisState axis = GetParam().axis;
    axis.Update(GetParam().deltaTime);
    EXPECT_NEAR(axis.value, GetParam().expected, 1e-3f);
}

// A wrapping axis keeps its value from the lower bound up to but not including the upper one: 190
// - 360 = -170, and 180 itself becomes -180. Whole turns are taken off together, as 900 - 3 * 360
// = -180. Input is applied before the range, so 170 + 50 = 220 wraps to -140, and without wrapping
// 60 + 100 = 160 is clamped to 70.
INSTANTIATE_TEST_SUITE_P(
    Values, AxisTable,
    ::testing::Values(AxisCase{"WrapsPastTheTop", {190.0f, -180.0f, 180.0f, true}, 0.0f, -170.0f},
                      AxisCase{"WrapsPastTheBottom", {-200.0f, -180.0f, 180.0f, true}, 0.0f, 160.0f},
                      AxisCase{"TopEdgeIsTheBottomEdge", {180.0f, -180.0f, 180.0f, true}, 0.0f, -180.0f},
                      AxisCase{"SeveralTurns", {900.0f, -180.0f, 180.0f, true}, 0.0f, 180.0f - 360.0f},
                      AxisCase{"InputMovesAtSpeed", {0.0f, -180.0f, 180.0f, true, 100.0f, 1.0f}, 0.5f, 50.0f},
                      AxisCase{"InputWrapsToo", {170.0f, -180.0f, 180.0f, true, 100.0f, 1.0f}, 0.5f, -140.0f},
                      AxisCase{"ClampsAtMax", {80.0f, -70.0f, 70.0f, false}, 0.0f, 70.0f},
                      AxisCase{"ClampsAtMin", {-100.0f, -70.0f, 70.0f, false}, 0.0f, -70.0f},
                      AxisCase{"InputClamps", {60.0f, -70.0f, 70.0f, false, 100.0f, 1.0f}, 1.0f, 70.0f}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The engine is a member, so it exists before SetUp creates objects and stays until the test body
// has ended. The raw pointers are only for access; nothing here deletes what they point to.
class VirtualCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = GameObject::Create("Target")->transform();
        // Off the origin, so a pose that forgets to add the target's position does not pass by
        // chance.
        target->SetPosition({1.0f, 0.0f, 2.0f});
        auto* go = GameObject::Create("Main");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        go->AddComponent<CameraBrain>();
        vcam = GameObject::Create("Vcam")->AddComponent<VirtualCamera>();
    }

    test::TestEngine t;
    Transform* target = nullptr;
    Camera* cam = nullptr;
    VirtualCamera* vcam = nullptr;
};

struct OrbitCase {
    const char* name;
    float yaw, pitch;
    Vector3 expectedPosition; // target (1, 0, 2) + offset (0, 1, 0), radius 4
};

// Takes WithParamInterface instead of TestWithParam because the fixture already derives from Test,
// and a second Test base would be ambiguous.
class OrbitTable : public VirtualCameraTest, public ::testing::WithParamInterface<OrbitCase> {};

// The camera should stand at the pivot minus its forward direction times the radius. One frame has
// to be enough for both the virtual camera and the main camera to get there, without any lag.
TEST_P(OrbitTable, OrbitsAtRadiusLookingAtTheTarget) {
    auto* orbit = vcam->gameObject()->AddComponent<OrbitalFollow>();
    orbit->target = target;
    orbit->radius = 4.0f;
    orbit->targetOffset = {0.0f, 1.0f, 0.0f};
    orbit->horizontal.value = GetParam().yaw;
    orbit->vertical.value = GetParam().pitch;
    t.Frames(1);
    ExpectNear(vcam->transform()->position(), GetParam().expectedPosition);
    ExpectNear(cam->transform()->position(), GetParam().expectedPosition);
    // The pivot is the target (1, 0, 2) plus the offset (0, 1, 0). Its direction from the expected
    // position is what the camera must look along.
    const Vector3 toPivot = (Vector3(1.0f, 1.0f, 2.0f) - GetParam().expectedPosition).normalized();
    ExpectNear(cam->transform()->forward(), toPivot);
}

// With yaw 90 forward is +x, so the camera stands at 1 - 4 = -3 on x. Pitch 30 raises it by 4 *
// sin 30 = 2 to y 3 and leaves 4 * cos 30 = 3.4641 behind the pivot on z. Yaw 270 is the same
// direction as -90, which puts it at 1 + 4 = 5 on x.
INSTANTIATE_TEST_SUITE_P(Angles, OrbitTable,
                         ::testing::Values(OrbitCase{"Behind", 0.0f, 0.0f, {1.0f, 1.0f, -2.0f}},
                                           OrbitCase{"YawRightLooksAlongX", 90.0f, 0.0f, {-3.0f, 1.0f, 2.0f}},
                                           OrbitCase{"PitchUpLooksDown", 0.0f, 30.0f, {1.0f, 3.0f, 2.0f - 3.4641f}},
                                           OrbitCase{"YawWrapsAfterDrag", 270.0f, 0.0f, {5.0f, 1.0f, 2.0f}}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Uses the ranges OrbitalFollow comes with, as the test sets none. The yaw turns 64 degrees in one
// second, to 234, and wraps to -126; the small tolerance leaves room for the sum over many frames.
// The pitch can be compared exactly because clamping yields the bound itself.
TEST_F(VirtualCameraTest, OrbitAxesComeBackIntoRangeEachStep) {
    auto* orbit = vcam->gameObject()->AddComponent<OrbitalFollow>();
    orbit->target = target;
    orbit->horizontal.value = 170.0f;
    orbit->horizontal.speed = 64.0f;
    orbit->horizontal.inputAxisValue = 1.0f; // held: keeps turning
    orbit->vertical.value = 100.0f;
    t.Seconds(1.0);
    EXPECT_NEAR(orbit->horizontal.value, 170.0f + 64.0f - 360.0f, 0.05f);
    EXPECT_EQ(orbit->vertical.value, 70.0f);
}

struct BindingCase {
    const char* name;
    BindingMode mode;
    Quaternion targetRotation;
    Vector3 expectedPosition; // target at the origin, offset (0, 2, -5)
    Vector3 expectedForward;
};

class BindingTable : public VirtualCameraTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(BindingTable, FollowOffsetInTheBindingSpace) {
    target->SetPosition(Vector3::zero());
    target->SetRotation(GetParam().targetRotation);
    // A yaw that no target in the table has. A mode that keeps the camera's own rotation then
    // shows (0.7071, 0, 0.7071) as forward, and one that takes the target's rotation shows
    // something else.
    vcam->transform()->SetRotation(Quaternion::Euler(0.0f, 45.0f, 0.0f));
    vcam->follow = target;
    vcam->bindingMode = GetParam().mode;
    vcam->followOffset = {0.0f, 2.0f, -5.0f};
    t.Frames(1);
    ExpectNear(vcam->transform()->position(), GetParam().expectedPosition);
    ExpectNear(vcam->transform()->forward(), GetParam().expectedForward);
}

const float kS45 = std::sqrt(0.5f);

// A yaw of 90 turns +z into +x, so the offset (0, 2, -5) becomes (-5, 2, 0); the world-up mode
// gives the same with a pitch of 30 added. With the full rotation, up is (0.5, 0.8660, 0) and
// forward (0.8660, -0.5, 0), so 2 * up - 5 * forward = (-3.3301, 4.2321, 0).
INSTANTIATE_TEST_SUITE_P(Modes, BindingTable,
                         ::testing::Values(BindingCase{"WorldKeepsOwnRotation",
                                                       BindingMode::WorldSpace,
                                                       Quaternion::Euler(0.0f, 90.0f, 0.0f),
                                                       {0.0f, 2.0f, -5.0f},
                                                       {kS45, 0.0f, kS45}},
                                           BindingCase{"TargetYaw",
                                                       BindingMode::LockToTargetWithWorldUp,
                                                       Quaternion::Euler(0.0f, 90.0f, 0.0f),
                                                       {-5.0f, 2.0f, 0.0f},
                                                       {1.0f, 0.0f, 0.0f}},
                                           BindingCase{"TargetYawIgnoresPitch",
                                                       BindingMode::LockToTargetWithWorldUp,
                                                       Quaternion::Euler(30.0f, 90.0f, 0.0f),
                                                       {-5.0f, 2.0f, 0.0f},
                                                       {1.0f, 0.0f, 0.0f}},
                                           BindingCase{"FullTargetRotation",
                                                       BindingMode::LockToTarget,
                                                       Quaternion::Euler(30.0f, 90.0f, 0.0f),
                                                       {-3.3301f, 4.2321f, 0.0f},
                                                       {0.8660f, -0.5f, 0.0f}}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The camera stands at (1, 3, -2) and the target at (1, 0, 2). The way between them is (0, -3, 4)
// with length 5, hence a forward of (0, -0.6, 0.8).
TEST_F(VirtualCameraTest, LookAtTurnsTheCamera) {
    vcam->follow = target;
    vcam->lookAt = target;
    vcam->bindingMode = BindingMode::WorldSpace;
    vcam->followOffset = {0.0f, 3.0f, -4.0f};
    t.Frames(1);
    ExpectNear(vcam->transform()->forward(), Vector3(0.0f, -0.6f, 0.8f));
}

// 99% of a jump is made up after `damping` seconds on that axis; undamped axes follow at once.
TEST_F(VirtualCameraTest, DampingLagsPerAxis) {
    vcam->follow = target;
    vcam->bindingMode = BindingMode::WorldSpace;
    vcam->followOffset = Vector3::zero();
    vcam->damping = {0.5f, 0.0f, 0.0f};
    // This frame must put the camera on the target at x 1 with no lag, because the jump is
    // measured from there. Going to x 11 is 10 units, of which 99% is 9.9, so the camera is at
    // 10.9 after half a second.
    t.Frames(1);
    target->SetPosition({11.0f, 5.0f, 2.0f});
    t.Seconds(0.5);
    ExpectNear(vcam->transform()->position(), {10.9f, 5.0f, 2.0f}, 2e-3f);
    // Without this call the next frame would cover only part of the way back on x.
    vcam->CancelDamping();
    target->SetPosition({-3.0f, 0.0f, 0.0f});
    t.Frames(1);
    ExpectNear(vcam->transform()->position(), {-3.0f, 0.0f, 0.0f});
}

TEST_F(VirtualCameraTest, CollisionResolverPullsTheCameraIn) {
    auto* orbit = vcam->gameObject()->AddComponent<OrbitalFollow>();
    orbit->target = target;
    orbit->radius = 4.0f;
    orbit->vertical.value = 0.0f;
    Vector3 seenFrom;
    // The resolver is given the pivot and the wanted position, (1, 0, 2) and (1, 0, -2). A quarter
    // of the way between them is (1, 0, 1).
    vcam->collisionResolver = [&](const Vector3& from, const Vector3& to) {
        seenFrom = from;
        return from + (to - from) * 0.25f;
    };
    t.Frames(1);
    ExpectNear(seenFrom, {1.0f, 0.0f, 2.0f});
    ExpectNear(vcam->transform()->position(), {1.0f, 0.0f, 1.0f});
    // A result that is not a number must be dropped, leaving the camera at the unresolved place, z
    // = 2 - 4 = -2.
    vcam->collisionResolver = [](const Vector3&, const Vector3&) { return Vector3(NAN, 0.0f, 0.0f); };
    t.Frames(1);
    ExpectNear(vcam->transform()->position(), {1.0f, 0.0f, -2.0f});
}

// The resolver runs only for a camera whose pose is seen: the live one, the one to go live and the
// one a blend still comes from.
struct OnAirCase {
    const char* name;
    int otherPriority;   // of a second camera, live from the first frame
    int laterPriority;   // the resolver camera's priority after the first frame
    float blendSeconds;  // the brain's blend time
    bool resolvedBefore; // on the first frame
    bool resolvedAfter;  // on the frame after the switch (the brain switches after the cameras' step)
};

class OnAirTable : public VirtualCameraTest, public ::testing::WithParamInterface<OnAirCase> {};

// The higher priority is live, so the two priorities decide whether the resolver camera is on air
// before and after the change.
TEST_P(OnAirTable, OnlyACameraOnAirResolves) {
    const OnAirCase& c = GetParam();
    cam->GetComponent<CameraBrain>()->defaultBlendTime = c.blendSeconds;
    auto* other = GameObject::Create("Other")->AddComponent<VirtualCamera>();
    other->SetPriority(c.otherPriority);
    vcam->SetPriority(10);
    vcam->follow = target;
    int calls = 0;
    vcam->collisionResolver = [&](const Vector3&, const Vector3& to) {
        ++calls;
        return to;
    };
    t.Frames(1);
    EXPECT_EQ(calls > 0, c.resolvedBefore);
    vcam->SetPriority(c.laterPriority);
    t.Frames(1);
    // Drops the calls of the frame in which the brain switches, since the cameras had already
    // stepped by then. Only the next frame counts.
    calls = 0;
    t.Frames(1);
    EXPECT_EQ(calls > 0, c.resolvedAfter);
}

// Falling from 10 to -10 against a priority of 0 takes the camera off air at once with a blend
// time of 0. With 2 seconds the blend is still running a frame later, so its resolver is still
// needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, OnAirTable,
    ::testing::Values(OnAirCase{"LiveAlone", 0, 10, 0.0f, true, true}, OnAirCase{"StandbyStaysQuiet", 20, 10, 0.0f, false, false},
                      OnAirCase{"GoingLiveResolves", 20, 30, 0.0f, false, true},
                      OnAirCase{"CutAwayStopsResolving", 0, -10, 0.0f, true, false},
                      OnAirCase{"BlendedFromKeepsResolving", 0, -10, 2.0f, true, true}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A follow target is set as well, to show that it does not move the camera while writableTransform
// is on. The brain still copies the pose to the main camera.
TEST_F(VirtualCameraTest, WritableTransformIsLeftToGameCode) {
    vcam->follow = target;
    vcam->writableTransform = true;
    vcam->transform()->SetPosition({7.0f, 8.0f, 9.0f});
    t.Frames(1);
    ExpectNear(vcam->transform()->position(), {7.0f, 8.0f, 9.0f});
    ExpectNear(cam->transform()->position(), {7.0f, 8.0f, 9.0f});
    vcam->transform()->SetPosition({1.0f, 1.0f, 1.0f});
    t.Frames(1);
    ExpectNear(cam->transform()->position(), {1.0f, 1.0f, 1.0f});
}

TEST_F(VirtualCameraTest, LostTargetLeavesTheCameraWhereItWas) {
    auto* other = GameObject::Create("Other")->transform();
    other->SetPosition({4.0f, 0.0f, 0.0f});
    vcam->follow = other;
    vcam->bindingMode = BindingMode::WorldSpace;
    vcam->followOffset = {0.0f, 0.0f, -1.0f};
    t.Frames(1);
    Object::Destroy(other->gameObject());
    // Destruction comes at the end of a frame, so the second frame is the first one that runs
    // without the target. The camera must keep (4, 0, 0) + (0, 0, -1), and the follow reference
    // must read as empty although nobody cleared it.
    t.Frames(2);
    EXPECT_FALSE(vcam->follow);
    ExpectNear(cam->transform()->position(), {4.0f, 0.0f, -1.0f});
}

} // namespace
} // namespace hideout
