#include <gtest/gtest.h>

#include "cameras/OrbitCameraDragController.h"
#include "cameras/ThirdPersonCameraController.h"
#include "match/CameraTrackpad.h"
#include "platform/camera/OrbitalFollow.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Mathf.h"
#include "platform/render/Cursor.h"
#include "platform/render/Texture2D.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// Reports a trackpad drag from Update, as the event system does before the frame's camera work.
struct DragFeeder : Component {
    CameraTrackpad* pad = nullptr;
    Vector2 delta;
    bool feed = false;
    void Update() override {
        if (!feed) return;
        PointerEventData d;
        d.pointerId = 0;
        d.delta = delta;
        pad->OnDrag(d);
    }
};

TEST(OrbitCameraDragController, TurnsByTheTrackpadAndClampsTheVerticalAxis) {
    test::TestEngine t;
    OrbitalFollow* orbit;
    CameraTrackpad* pad;
    DragFeeder* feeder;
    {
        Engine::BuildScope scope;
        GameObject* cam = GameObject::Create("Cam");
        auto* vcam = cam->AddComponent<VirtualCamera>();
        orbit = cam->AddComponent<OrbitalFollow>();
        orbit->vertical.value = 10.0f;
        auto* drag = GameObject::Create("Drag")->AddComponent<OrbitCameraDragController>();
        drag->orbitCamera = vcam;
        pad = GameObject::Create("Pad")->AddComponent<CameraTrackpad>();
        feeder = GameObject::Create("Feeder")->AddComponent<DragFeeder>();
        feeder->pad = pad;
    }
    t.Frames(1);
    const float yaw = orbit->horizontal.value;
    feeder->feed = true;
    feeder->delta = Vector2(50, 0);
    t.Frames(3); // drags while no finger is tracked do nothing
    EXPECT_EQ(orbit->horizontal.value, yaw);

    PointerEventData down;
    down.pointerId = 0;
    pad->OnPointerDown(down);
    t.Frames(3); // 10 degrees a frame: once per report, not scaled by the frame time
    EXPECT_FLOAT_EQ(orbit->horizontal.value, yaw + 30.0f);
    feeder->feed = false;
    t.Frames(3); // the finger rests: the camera stays
    EXPECT_FLOAT_EQ(orbit->horizontal.value, yaw + 30.0f);
    feeder->feed = true;
    feeder->delta = Vector2(0, -1000);
    t.Frames(2);
    EXPECT_FLOAT_EQ(orbit->vertical.value, 70.0f);
    feeder->delta = Vector2(0, 1000);
    t.Frames(2);
    EXPECT_FLOAT_EQ(orbit->vertical.value, -70.0f);
}

// A character with a camera target, its controller in ClickDrag mode, driven by the mouse.
struct MouseOrbit {
    test::TestEngine t{1.0 / 60.0};
    ThirdPersonCameraController* ctl = nullptr;
    Transform* target = nullptr;
    InputSystem& input = InputSystem::Instance();
    MouseOrbit() {
        Cursor::SetCursor(nullptr, Vector2::zero());
        Engine::BuildScope scope;
        GameObject* player = GameObject::Create("Player");
        target = GameObject::Create("CameraTarget", player->transform())->transform();
        ctl = player->AddComponent<ThirdPersonCameraController>();
        ctl->cameraTarget = target;
        ctl->trackingCamera = GameObject::Create("Cam")->AddComponent<VirtualCamera>();
    }
    ~MouseOrbit() {
        Cursor::SetCursor(nullptr, Vector2::zero());
    }
    // One frame of mouse motion by `delta` pixels (0.1 of an axis unit each).
    void Move(Vector2 delta) {
        input.MouseMove(Vector2(100, 100), delta);
        t.Frames(1);
    }
};

// 0.4 x 200 degrees a second per axis unit while the right button is held: one axis unit for one
// frame at 60 frames a second turns the target yaw by 1.33 degrees. The orbit cursor shows while
// orbiting, and releasing restores the default only when the orbit cursor was shown.
TEST(ThirdPersonCameraController, ClickDragTurnsByTheMouseWhileTheButtonIsHeld) {
    for (const bool withCursor : {true, false}) {
        SCOPED_TRACE(withCursor ? "orbit cursor" : "no orbit cursor");
        MouseOrbit o;
        auto orbitCursor = std::make_shared<Texture2D>(8, 8);
        auto ownCursor = std::make_shared<Texture2D>(8, 8);
        if (withCursor) o.ctl->orbitCursorTexture = orbitCursor;
        Cursor::SetCursor(ownCursor, Vector2::zero()); // what the game showed before
        o.t.Frames(1);
        const float start = o.ctl->targetYaw();
        o.Move(Vector2(10, 0));
        EXPECT_EQ(o.ctl->targetYaw(), start); // no button: no orbit
        o.input.MouseButtonDown(1);
        o.Move(Vector2(10, 0)); // one axis unit
        EXPECT_TRUE(o.ctl->IsOrbiting());
        EXPECT_NEAR(o.ctl->targetYaw() - start, 0.4f * 200.0f / 60.0f, 1e-4f);
        EXPECT_EQ(Cursor::texture(), withCursor ? orbitCursor : ownCursor);
        o.Move(Vector2(0, -30)); // three units down tilt the target pitch up by 0.4 x 150 x 3 / 60
        EXPECT_NEAR(o.ctl->targetPitch(), 0.4f * 150.0f * 3.0f / 60.0f, 1e-4f);
        for (int i = 0; i < 200; ++i) o.Move(Vector2(0, 400));
        EXPECT_FLOAT_EQ(o.ctl->targetPitch(), o.ctl->minVerticalAngle);
        o.input.MouseButtonUp(1);
        o.Move(Vector2(10, 0));
        EXPECT_FALSE(o.ctl->IsOrbiting());
        EXPECT_EQ(Cursor::texture(), withCursor ? nullptr : ownCursor);
        const float released = o.ctl->targetYaw();
        o.Move(Vector2(10, 0));
        EXPECT_EQ(o.ctl->targetYaw(), released);
    }
}

// The angles follow their targets by smoothSpeed x frame time each frame, the yaw along the
// shorter arc (from 10 to 350 through 0); the pitch target stays within -30..70.
TEST(ThirdPersonCameraController, PitchIsClampedAndAnglesReachTheTarget) {
    MouseOrbit o;
    o.t.Frames(1);
    o.ctl->SetPitch(200.0f);
    EXPECT_EQ(o.ctl->GetPitch(), o.ctl->maxVerticalAngle);
    o.ctl->SetPitch(-200.0f);
    EXPECT_EQ(o.ctl->GetPitch(), o.ctl->minVerticalAngle);
    o.ctl->SetPitch(0.0f);
    o.ctl->SetYaw(10.0f);
    o.t.Frames(1);
    // A drag of +340 degrees of yaw and +10 of pitch in one frame (2550 and 100 pixels): the
    // target yaw is 350 while the yaw is 10.
    o.input.MouseButtonDown(1);
    o.Move(Vector2(2550, -100));
    o.input.MouseButtonUp(1);
    EXPECT_NEAR(o.ctl->targetYaw(), 350.0f, 1e-3f);
    EXPECT_NEAR(o.ctl->targetPitch(), 10.0f, 1e-3f);
    const float t = 12.0f / 60.0f;
    EXPECT_NEAR(o.ctl->GetYaw(), 10.0f - 20.0f * t, 1e-3f); // towards 350 through 0, not through 180
    EXPECT_NEAR(o.ctl->GetPitch(), 10.0f * t, 1e-3f);
    float yaw = o.ctl->GetYaw();
    for (int i = 0; i < 120; ++i) {
        o.Move(Vector2::zero());
        EXPECT_LE(o.ctl->GetYaw(), yaw + 1e-4f); // never the long way round
        yaw = o.ctl->GetYaw();
    }
    EXPECT_NEAR(Mathf::DeltaAngle(o.ctl->GetYaw(), 350.0f), 0.0f, 0.01f);
    EXPECT_NEAR(o.ctl->GetPitch(), 10.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(o.target->rotation(), Quaternion::Euler(10.0f, 350.0f, 0.0f)), 0.0f, 0.1f);

    // And back: from 350 to a target of 10 the yaw rises through 0 (360).
    o.ctl->SetYaw(350.0f);
    o.input.MouseButtonDown(1);
    o.Move(Vector2(-2550, 0));
    o.input.MouseButtonUp(1);
    EXPECT_NEAR(o.ctl->GetYaw(), 350.0f + 20.0f * t, 1e-3f);

    o.ctl->enableSmoothing = false;
    o.input.MouseButtonDown(1);
    o.Move(Vector2(-75, 0));
    EXPECT_EQ(o.ctl->GetYaw(), o.ctl->targetYaw()); // without smoothing the angle jumps
}

} // namespace
} // namespace hideout
