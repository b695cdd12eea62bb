/*
 * Checks how a CameraBrain picks the live VirtualCamera by priority and moves the real Camera to
 * it, by a cut or a timed blend. Tests create virtual cameras, change their priority or enabled
 * state, and run a frame, in which the brain notices the change and begins the blend at its
 * starting pose. Further time then moves the blend along, and the checks read the real camera's
 * transform and field of view. Positions are chosen so that the x or y reached gives the blend
 * weight directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// 1/64 s frames add up exactly.
constexpr double kFrame = 1.0 / 64.0;

// Sets up one real camera with a brain on the same object. The engine is a member, so it is
// already running when SetUp creates objects.
class CameraBrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        // One second is 64 frames; tests that need another duration overwrite this before the
        // switch, as the brain reads it then.
        brain->defaultBlendTime = 1.0f;
    }

    // A camera whose pose is its own transform, as game code writes it.
    VirtualCamera* Vcam(const std::string& name, const Vector3& pos, int priority, float fov = 60.0f) {
        auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
        v->transform()->SetPosition(pos);
        v->fieldOfView = fov;
        // No frame runs inside this helper, so the brain first sees the camera with its position,
        // field of view and priority all in place.
        v->SetPriority(priority);
        return v;
    }
    // Where the brain has put the real camera, as opposed to the pose of a virtual one.
    Vector3 pos() const { return cam->transform()->position(); }

    std::vector<std::pair<std::string, std::string>> activations; // outlives the engine's teardown
    test::TestEngine t{kFrame};
    Camera* cam = nullptr;
    CameraBrain* brain = nullptr;
};

struct BlendCase {
    const char* name;
    BlendCurve curve;
    float blendTime;
    double after;    // seconds after the switch frame
    float expectedX; // of a blend from x = 0 to x = 10
    bool stillBlending;
};

// Takes the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class CameraBlendTable : public CameraBrainTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(CameraBlendTable, PoseAlongTheBlend) {
    const BlendCase& c = GetParam();
    brain->defaultBlendStyle = c.curve;
    brain->defaultBlendTime = c.blendTime;
    auto* a = Vcam("A", {0.0f, 0.0f, 0.0f}, 10, 40.0f);
    auto* b = Vcam("B", {10.0f, 0.0f, 0.0f}, 5, 80.0f);
    t.Frames(1);
    ASSERT_EQ(brain->activeCamera(), a);
    EXPECT_FALSE(brain->isBlending()); // the first live camera is cut to

    // Lifts B from 5 to above A's 10; the brain acts on it in the next frame.
    b->SetPriority(20);
    t.Frames(1); // the switch: the blend starts where the camera is
    EXPECT_EQ(brain->activeCamera(), b);
    // With a zero blend time or the Cut style the switch frame itself already shows B, at x = 10.
    // Otherwise that frame shows the blend at weight 0.
    const bool blends = c.blendTime > 0.0f && c.curve != BlendCurve::Cut;
    EXPECT_NEAR(pos().x, blends ? 0.0f : 10.0f, 1e-5f);
    t.Seconds(c.after);
    EXPECT_NEAR(pos().x, c.expectedX, 1e-3f);
    // Field of view goes from 40 to 80 while x goes from 0 to 10, so it gains 4 degrees per unit
    // if both use the same weight: x = 2.5 must give 50.
    EXPECT_NEAR(cam->fieldOfView, 40.0f + 4.0f * c.expectedX, 1e-2f);
    EXPECT_EQ(brain->isBlending(), c.stillBlending);
}

// The eased rows follow 3t^2 - 2t^3: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, so x =
// 1.5625, against 2.5 for the linear row. At t = 0.5 both curves give one half.
INSTANTIATE_TEST_SUITE_P(Curves, CameraBlendTable,
                         ::testing::Values(BlendCase{"EaseInOutHalfway", BlendCurve::EaseInOut, 1.0f, 0.5, 5.0f, true},
                                           BlendCase{"EaseInOutQuarterIsSlow", BlendCurve::EaseInOut, 1.0f, 0.25, 1.5625f, true},
                                           BlendCase{"LinearQuarter", BlendCurve::Linear, 1.0f, 0.25, 2.5f, true},
                                           BlendCase{"LinearTwoSecondsHalfway", BlendCurve::Linear, 2.0f, 1.0, 5.0f, true},
                                           BlendCase{"EndsOnTheNewCamera", BlendCurve::EaseInOut, 1.0f, 1.0, 10.0f, false},
                                           BlendCase{"ZeroTimeCuts", BlendCurve::EaseInOut, 0.0f, 0.0, 10.0f, false},
                                           BlendCase{"CutStyleCuts", BlendCurve::Cut, 1.0f, 0.0, 10.0f, false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(CameraBrainTest, SwitchMidBlendStartsFromTheCurrentPose) {
    brain->defaultBlendStyle = BlendCurve::Linear;
    auto* a = Vcam("A", {0.0f, 0.0f, 0.0f}, 10);
    auto* b = Vcam("B", {10.0f, 0.0f, 0.0f}, 0);
    auto* c = Vcam("C", {0.0f, 10.0f, 0.0f}, 0);
    t.Frames(1);
    b->SetPriority(20);
    t.Frames(1);
    t.Seconds(0.5);
    const Vector3 before = pos();
    EXPECT_NEAR(before.x, 5.0f, 1e-3f);

    // Interrupts the blend into B halfway. The new blend must start from (5, 0), where the camera
    // stands; starting from B's own pose would jump to x = 10.
    c->SetPriority(30);
    t.Frames(1);
    EXPECT_EQ(brain->activeCamera(), c);
    EXPECT_TRUE(brain->isBlending());
    EXPECT_NEAR(Vector3::Distance(pos(), before), 0.0f, 1e-4f); // no jump
    t.Seconds(0.5);
    EXPECT_NEAR(pos().x, 2.5f, 1e-3f); // halfway from (5, 0) to (0, 10)
    EXPECT_NEAR(pos().y, 5.0f, 1e-3f);
    t.Seconds(0.5);
    EXPECT_NEAR(Vector3::Distance(pos(), {0.0f, 10.0f, 0.0f}), 0.0f, 1e-4f);
    EXPECT_FALSE(brain->isBlending());
    (void)a;
}

// Blends from a live camera keep following it while they run.
TEST_F(CameraBrainTest, BlendFollowsAMovingOutgoingCamera) {
    brain->defaultBlendStyle = BlendCurve::Linear;
    auto* a = Vcam("A", {0.0f, 0.0f, 0.0f}, 10);
    auto* b = Vcam("B", {10.0f, 0.0f, 0.0f}, 0);
    t.Frames(1);
    b->SetPriority(20);
    t.Frames(1);
    // A moves after the blend has begun. At half weight its new height of 4 counts for 2; a start
    // pose frozen at the switch would leave y at 0.
    a->transform()->SetPosition({0.0f, 4.0f, 0.0f});
    t.Seconds(0.5);
    EXPECT_NEAR(pos().x, 5.0f, 1e-3f);
    EXPECT_NEAR(pos().y, 2.0f, 1e-3f);
}

TEST_F(CameraBrainTest, TiesGoToTheLatestEnabledOrReprioritisedCamera) {
    // Cuts at each switch, so the position after one frame belongs to the chosen camera alone.
    brain->defaultBlendTime = 0.0f;
    // Records each change as a pair of new and previous camera, with a dash where there is none.
    brain->cameraActivated.Subscribe(nullptr, this, [this](VirtualCamera* to, VirtualCamera* from) {
        activations.emplace_back(to ? to->name() : "-", from ? from->name() : "-");
    });
    auto* a = Vcam("A", {0.0f, 0.0f, 0.0f}, 10);
    auto* b = Vcam("B", {1.0f, 0.0f, 0.0f}, 10);
    t.Frames(1);
    EXPECT_EQ(brain->activeCamera(), b); // enabled last

    // Both changes happen between two frames, so the brain never runs while A is at 5; returning
    // to 10 still counts as a new claim on the tie.
    a->SetPriority(5);
    a->SetPriority(10);
    t.Frames(1);
    EXPECT_EQ(brain->activeCamera(), a); // re-prioritised last

    b->SetPriority(10); // unchanged: no claim
    t.Frames(1);
    EXPECT_EQ(brain->activeCamera(), a);

    b->SetEnabled(false);
    b->SetEnabled(true);
    t.Frames(1);
    EXPECT_EQ(brain->activeCamera(), b);

    // Deactivating the object and disabling the component both take a camera out of the running.
    b->gameObject()->SetActive(false);
    a->SetEnabled(false);
    t.Frames(1);
    EXPECT_EQ(brain->activeCamera(), nullptr);
    EXPECT_NEAR(pos().x, 1.0f, 1e-5f); // left where B had it

    using P = std::pair<std::string, std::string>;
    // The unchanged priority adds no entry, and losing both cameras in one frame adds a single
    // one.
    EXPECT_EQ(activations, (std::vector<P>{{"B", "-"}, {"A", "B"}, {"B", "A"}, {"-", "B"}}));
}

// The first switch cuts because the time is 0 when it happens. The switch back reads 0.5 s, so
// after 0.25 s the camera is halfway from 10 to 0.
TEST_F(CameraBrainTest, BlendTimeIsReadAtEachSwitch) {
    brain->defaultBlendStyle = BlendCurve::Linear;
    auto* a = Vcam("A", {0.0f, 0.0f, 0.0f}, 10);
    auto* b = Vcam("B", {10.0f, 0.0f, 0.0f}, 0);
    t.Frames(1);
    brain->defaultBlendTime = 0.0f;
    b->SetPriority(20);
    t.Frames(1);
    EXPECT_NEAR(pos().x, 10.0f, 1e-5f);
    brain->defaultBlendTime = 0.5f; // a running camera is not affected; the next switch is
    a->SetPriority(30);
    t.Frames(1);
    t.Seconds(0.25);
    EXPECT_NEAR(pos().x, 5.0f, 1e-3f);
}

struct TimeScaleCase {
    const char* name;
    bool ignoreTimeScale;
    float expectedX; // after 0.5 real seconds of a 1 s linear blend at time scale 0.5
};

class CameraBlendTimeScale : public CameraBrainTest, public ::testing::WithParamInterface<TimeScaleCase> {};

// At scale 0.5, half a real second is 0.25 s of game time, so x is 2.5; ignoring the scale gives
// 5.
TEST_P(CameraBlendTimeScale, BlendRunsInGameTimeUnlessTold) {
    brain->defaultBlendStyle = BlendCurve::Linear;
    brain->ignoreTimeScale = GetParam().ignoreTimeScale;
    Vcam("A", {0.0f, 0.0f, 0.0f}, 10);
    auto* b = Vcam("B", {10.0f, 0.0f, 0.0f}, 0);
    t.Frames(1);
    Time::setTimeScale(0.5f);
    b->SetPriority(20);
    t.Frames(1);
    t.Seconds(0.5);
    EXPECT_NEAR(pos().x, GetParam().expectedX, 1e-3f);
    // With game time stopped, the scaled blend stands still, while the unscaled one gains another
    // 0.25 s and reaches 7.5.
    Time::setTimeScale(0.0f);
    t.Seconds(0.25);
    EXPECT_NEAR(pos().x, GetParam().ignoreTimeScale ? 7.5f : GetParam().expectedX, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Modes, CameraBlendTimeScale,
                         ::testing::Values(TimeScaleCase{"GameTime", false, 2.5f}, TimeScaleCase{"RealTime", true, 5.0f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(CameraBrainTest, DestroyedLiveCameraHandsOverWithoutAJump) {
    brain->defaultBlendStyle = BlendCurve::Linear;
    Vcam("A", {0.0f, 0.0f, 0.0f}, 10);
    auto* b = Vcam("B", {10.0f, 0.0f, 0.0f}, 20);
    t.Frames(1);
    ASSERT_EQ(brain->activeCamera(), b);
    Object::Destroy(b->gameObject());
    t.Frames(2);
    ASSERT_NE(brain->activeCamera(), nullptr);
    EXPECT_EQ(brain->activeCamera()->name(), "A");
    // One linear step covers 10 / 64, about 0.16, so staying above 9.9 means the blend towards A
    // is still at its start, at the place B left.
    EXPECT_GT(pos().x, 9.9f);
    t.Seconds(1.0);
    EXPECT_NEAR(pos().x, 0.0f, 1e-5f);
}

// A camera's blendResolver sees each step of a blend into it, from where the camera stood the step
// before, and what it returns is where the camera goes; once the blend is over it is not asked.
TEST_F(CameraBrainTest, ABlendResolverTakesEachStepFromThePreviousPose) {
    brain->defaultBlendStyle = BlendCurve::Linear;
    Vcam("A", {0.0f, 0.0f, 0.0f}, 10);
    t.Frames(1);
    auto* b = Vcam("B", {10.0f, 0.0f, 0.0f}, 5);
    std::vector<std::pair<Vector3, Vector3>> steps;
    // Set before B's priority is raised, so the first step of the blend is caught too. It holds
    // steps by reference, so no blend into B may run once the test body has ended.
    b->blendResolver = [&steps](const Vector3& from, const Vector3& to) {
        steps.emplace_back(from, to);
        return Vector3(to.x, 1.0f, to.z); // a metre up, out of the way
    };
    b->SetPriority(20);
    // Three frames give three calls: the switch frame asks the resolver as well.
    t.Frames(3);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NEAR(steps[0].first.y, 0.0f, 1e-5f) << "the first step starts where camera A stood";
    EXPECT_NEAR(steps[1].first.y, 1.0f, 1e-5f) << "later ones where the last step went";
    EXPECT_NEAR(steps[1].first.x, steps[0].second.x, 1e-5f);
    EXPECT_NEAR(pos().y, 1.0f, 1e-5f);
    // Runs past the end of the 1 s blend, after which the number of calls must stay the same and
    // the raised height is dropped.
    t.Seconds(1.0);
    const size_t asked = steps.size();
    t.Frames(2);
    EXPECT_EQ(steps.size(), asked);
    EXPECT_NEAR(pos().x, 10.0f, 1e-5f);
    EXPECT_NEAR(pos().y, 0.0f, 1e-5f) << "the live camera's own pose once blended";
}

} // namespace
} // namespace hideout
