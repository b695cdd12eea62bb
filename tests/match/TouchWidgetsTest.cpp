/*
 * Feeds hand-made pointer events straight into the touch widgets and then reads back what game
 * code would read: the trackpad's static delta and active flag, the stick's held finger and
 * opacity, and the sprint and jump flags. The trackpad and the joystick tracker meet through the
 * static ActiveFingerId, so the order in which the two receive a press decides who owns the
 * finger. Time moves when a test calls Frames, which separates a value reported in this frame from
 * one left over from the last.
 */
#include <gtest/gtest.h>

#include "match/CameraTrackpad.h"
#include "match/FadingJoystick.h"
#include "match/JoystickTouchTracker.h"
#include "match/PlayerInputs.h"
#include "match/ThirdPersonController.h"
#include "platform/core/GameObject.h"
#include "match/ThirdPersonInput.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

PointerEventData Pointer(int id, Vector2 delta = Vector2::zero()) {
    PointerEventData d;
    d.pointerId = id;
    d.delta = delta;
    return d;
}

struct TrackpadFixture : ::testing::Test {
    test::TestEngine t;
    CameraTrackpad* pad = nullptr;
    JoystickTouchTracker* tracker = nullptr;
    void SetUp() override {
        Engine::BuildScope scope;
        pad = GameObject::Create("Trackpad")->AddComponent<CameraTrackpad>();
        tracker = GameObject::Create("Joystick")->AddComponent<JoystickTouchTracker>();
    }
    void Drag(int id, Vector2 delta) {
        auto d = Pointer(id, delta);
        pad->OnDrag(d);
    }
};

TEST_F(TrackpadFixture, ReportsScaledDragsOnlyInTheFrameOfTheReport) {
    auto down = Pointer(0);
    pad->OnPointerDown(down);
    EXPECT_TRUE(CameraTrackpad::IsActive());
    // The expected (2, -1) rests on a default scale of 0.2 on both axes: 10 * 0.2 = 2 and -5 * 0.2
    // = -1.
    Drag(0, Vector2(10, -5));
    EXPECT_EQ(CameraTrackpad::Delta(), Vector2(2, -1));
    // No drag arrives in this frame, so the delta must fall to zero although the finger is still
    // down. Otherwise a resting finger would go on reporting movement.
    t.Frames(1);
    EXPECT_EQ(CameraTrackpad::Delta(), Vector2::zero());
    pad->invertX = pad->invertY = true;
    Drag(0, Vector2(10, -5));
    EXPECT_EQ(CameraTrackpad::Delta(), Vector2(-2, 1));
    auto up = Pointer(0);
    pad->OnPointerUp(up);
    EXPECT_FALSE(CameraTrackpad::IsActive());
    EXPECT_EQ(CameraTrackpad::Delta(), Vector2::zero());
}

TEST_F(TrackpadFixture, IgnoresTheJoysticksFingerAndASecondFinger) {
    auto onStick = Pointer(4);
    // The stick gets the press first, so ActiveFingerId is already 4 when the trackpad sees the
    // same event and has to refuse it.
    tracker->OnPointerDown(onStick);
    ASSERT_EQ(JoystickTouchTracker::ActiveFingerId, 4);
    pad->OnPointerDown(onStick);
    EXPECT_FALSE(CameraTrackpad::IsActive());

    auto first = Pointer(1), second = Pointer(2);
    pad->OnPointerDown(first);
    pad->OnPointerDown(second);
    EXPECT_EQ(pad->trackedFingerId(), 1);
    Drag(2, Vector2(50, 0));
    EXPECT_EQ(CameraTrackpad::Delta(), Vector2::zero());
    // Lifting the ignored finger 2 must not end the drag that finger 1 still holds.
    auto secondUp = Pointer(2);
    pad->OnPointerUp(secondUp);
    EXPECT_TRUE(CameraTrackpad::IsActive());
}

TEST_F(TrackpadFixture, ResetsWhenItsFingerIsTakenByTheJoystick) {
    auto down = Pointer(1);
    pad->OnPointerDown(down);
    // Here the trackpad owns finger 1 before the stick claims it. The state is read after the next
    // drag, so the trackpad may notice the claim as late as that drag, but must drop the movement
    // with it.
    tracker->OnPointerDown(down);
    Drag(1, Vector2(50, 0));
    EXPECT_FALSE(CameraTrackpad::IsActive());
    EXPECT_EQ(pad->trackedFingerId(), JoystickTouchTracker::kNone);
    EXPECT_EQ(CameraTrackpad::Delta(), Vector2::zero());
}

// The mouse is pointer -1: it must not read as "no finger".
TEST_F(TrackpadFixture, TheMouseCanDragTheTrackpad) {
    auto mouse = Pointer(-1);
    pad->OnPointerDown(mouse);
    EXPECT_TRUE(CameraTrackpad::IsActive());
    Drag(-1, Vector2(5, 0));
    EXPECT_EQ(CameraTrackpad::Delta(), Vector2(1, 0));
}

TEST_F(TrackpadFixture, DisablingForgetsTheFingers) {
    auto stickFinger = Pointer(3), padFinger = Pointer(5);
    tracker->OnPointerDown(stickFinger);
    pad->OnPointerDown(padFinger);
    // One widget is switched off through its GameObject and the other through its component; both
    // ways must let go of the finger.
    tracker->gameObject()->SetActive(false);
    pad->SetEnabled(false);
    EXPECT_EQ(JoystickTouchTracker::ActiveFingerId, JoystickTouchTracker::kNone);
    EXPECT_FALSE(CameraTrackpad::IsActive());
    // Only the finger that held the stick releases it.
    tracker->gameObject()->SetActive(true);
    tracker->OnPointerDown(stickFinger);
    auto other = Pointer(8);
    tracker->OnPointerUp(other);
    EXPECT_EQ(JoystickTouchTracker::ActiveFingerId, 3);
    tracker->OnPointerUp(stickFinger);
    EXPECT_EQ(JoystickTouchTracker::ActiveFingerId, JoystickTouchTracker::kNone);
}

TEST(FadingJoystick, FadesTowardsIdleByTheFrameFraction) {
    test::TestEngine t(0.02);
    FadingJoystick* stick;
    {
        Engine::BuildScope scope;
        GameObject* go = GameObject::Create("Joystick");
        go->AddComponent<RectTransform>()->sizeDelta = Vector2(200, 200);
        stick = go->AddComponent<FadingJoystick>();
    }
    t.Frames(1);
    // Nothing here adds a CanvasGroup, so the stick has to provide its own by the end of the first
    // frame.
    ASSERT_NE(stick->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_FLOAT_EQ(stick->opacity(), 0.35f);
    auto down = Pointer(0);
    // Pressed off the centre, so that the zero Direction after the release means something was
    // cleared.
    down.position = stick->rectTransform()->screenCenter() + Vector2(50, 0);
    stick->OnPointerDown(down);
    EXPECT_TRUE(stick->isHeld());
    // If each frame closes 20 % of the gap, 0.65 * 0.8^60 is about 0.000001 after 60 frames, far
    // inside the tolerance.
    t.Frames(60);
    EXPECT_NEAR(stick->opacity(), 1.0f, 1e-3f);
    auto up = Pointer(0);
    stick->OnPointerUp(up);
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    const float before = stick->opacity();
    t.Frames(1); // closes 10 * 0.02 = 20 % of the gap
    // From an opacity of about 1 this gives 1 - 0.65 * 0.2 = 0.87.
    EXPECT_NEAR(stick->opacity(), before + (0.35f - before) * 0.2f, 1e-5f);
}

TEST(PlayerInputs, RunToggleTwiceWalksAgainWithAWhiteButton) {
    test::TestEngine t;
    PlayerInputs* inputs;
    ThirdPersonInput* state;
    Image* image;
    {
        Engine::BuildScope scope;
        GameObject* player = GameObject::Create("Player");
        state = player->AddComponent<ThirdPersonInput>();
        auto* controller = player->AddComponent<ThirdPersonController>();
        GameObject* ui = GameObject::Create("Controls");
        image = ui->AddComponent<Image>();
        inputs = ui->AddComponent<PlayerInputs>();
        // The inputs get the controller and not the ThirdPersonInput, so the flags checked below
        // must reach the state component that sits beside the controller on the player.
        inputs->_controller = controller;
        inputs->runBtnImage = image;
    }
    inputs->OnClick_RunToggle();
    EXPECT_TRUE(state->sprint);
    EXPECT_EQ(image->color, inputs->runBtnActiveColor);
    inputs->OnClick_RunToggle();
    EXPECT_FALSE(state->sprint);
    EXPECT_EQ(image->color, Color::white());
    // The hold style of running: sprint lasts from down to up, independent of the toggle, which
    // was left off above.
    inputs->OnClick_RunDown();
    EXPECT_TRUE(state->sprint);
    inputs->OnRunBtnUp();
    EXPECT_FALSE(state->sprint);
    inputs->OnClick_Jump();
    EXPECT_TRUE(state->jump);
}

} // namespace
} // namespace hideout
