#include <gtest/gtest.h>

#include "cameras/OrbitCameraDragController.h"
#include "cameras/ThirdPersonCameraController.h"
#include "match/CameraTrackpad.h"
#include "platform/camera/OrbitalFollow.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Cursor.h"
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

TEST(ThirdPersonCameraController, ClickDragTurnsByTheMouseWhileTheButtonIsHeld) {
    test::TestEngine t(1.0 / 60.0);
    ThirdPersonCameraController* ctl;
    Transform* target;
    {
        Engine::BuildScope scope;
        GameObject* player = GameObject::Create("Player");
        target = GameObject::Create("CameraTarget", player->transform())->transform();
        ctl = player->AddComponent<ThirdPersonCameraController>();
        ctl->cameraTarget = target;
        ctl->trackingCamera = GameObject::Create("Cam")->AddComponent<VirtualCamera>();
    }
    t.Frames(1);
    auto& input = InputSystem::Instance();
    const float start = ctl->targetYaw();
    input.MouseMove(Vector2(100, 100), Vector2(10, 0));
    t.Frames(1);
    EXPECT_EQ(ctl->targetYaw(), start); // no button: no orbit
    input.MouseButtonDown(1);
    input.MouseMove(Vector2(110, 100), Vector2(10, 0));
    t.Frames(1);
    EXPECT_TRUE(ctl->IsOrbiting());
    EXPECT_GT(ctl->targetYaw(), start);
    for (int i = 0; i < 200; ++i) {
        input.MouseMove(Vector2(110, 100), Vector2(0, 400));
        t.Frames(1);
    }
    EXPECT_GE(ctl->targetPitch(), ctl->minVerticalAngle);
    EXPECT_LE(ctl->targetPitch(), ctl->maxVerticalAngle);
    input.MouseButtonUp(1);
    t.Frames(1);
    EXPECT_FALSE(ctl->IsOrbiting());
    EXPECT_FALSE(Cursor::customImageShown());
}

TEST(ThirdPersonCameraController, PitchIsClampedAndAnglesReachTheTarget) {
    test::TestEngine t(1.0 / 60.0);
    ThirdPersonCameraController* ctl;
    Transform* target;
    {
        Engine::BuildScope scope;
        GameObject* player = GameObject::Create("Player");
        target = GameObject::Create("CameraTarget")->transform();
        ctl = player->AddComponent<ThirdPersonCameraController>();
        ctl->cameraTarget = target;
    }
    t.Frames(1);
    ctl->SetPitch(200.0f);
    EXPECT_EQ(ctl->GetPitch(), ctl->maxVerticalAngle);
    ctl->SetPitch(-200.0f);
    EXPECT_EQ(ctl->GetPitch(), ctl->minVerticalAngle);
    ctl->SetYaw(350.0f);
    t.Frames(1);
    EXPECT_NEAR(ctl->GetYaw(), 350.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(target->rotation(), Quaternion::Euler(-30.0f, 350.0f, 0.0f)), 0.0f, 0.1f);
}

} // namespace
} // namespace hideout
