/*
 * Asks for camera changes through GameMode, the handler and the game-end event, then reads the
 * outcome from the CameraBrain: its active camera and default blend time. The rig creates four
 * virtual cameras, wires them into a CameraHandler and gives that to a GameMode. The active camera
 * is read through Live, which runs a frame first, while the blend time is read straight after the
 * request.
 */
#include <gtest/gtest.h>

#include "cameras/CameraHandler.h"
#include "match/GameEvents.h"
#include "match/GameMode.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

struct CameraRig : ::testing::Test {
    test::TestEngine t;
    GameMode* mode = nullptr;
    CameraHandler* handler = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera *third = nullptr, *placement = nullptr, *paint = nullptr, *death = nullptr;
    ParticleSystem* confetti = nullptr;

    void SetUp() override {
        // The scope spans the whole of SetUp, so it closes only once the handler and the mode have
        // their references.
        Engine::BuildScope scope;
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
        auto vcam = [](const char* name) { return GameObject::Create(name)->AddComponent<VirtualCamera>(); };
        third = vcam("ThirdPersonCamera");
        placement = vcam("PlacementCamera");
        paint = vcam("PaintCamera");
        death = vcam("DeathCamera");
        death->SetPriority(0);
        confetti = GameObject::Create("Confetti")->AddComponent<ParticleSystem>();
        handler = GameObject::Create("CameraHandler")->AddComponent<CameraHandler>();
        handler->thirdPerson_cam = third;
        handler->placment_cam = placement;
        handler->painting_cam = paint;
        handler->death_cam = death;
        handler->_brain = brain;
        handler->winConfetti = confetti;
        mode = GameObject::Create("GameMode")->AddComponent<GameMode>();
        mode->cameraHandler = handler;
    }
    // Each call moves the engine on by one frame, so it is also used alone to let the rig settle
    // on its first camera.
    VirtualCamera* Live() {
        t.Frames(1);
        return brain->activeCamera();
    }
};

TEST_F(CameraRig, StartsOnTheThirdPersonCamera) { EXPECT_EQ(Live(), third); }

TEST_F(CameraRig, BlendTimeForEachTransition) {
    enum Request { Paint, Controller, Placement };
    struct Step {
        Request request;
        const char* live;
        float blend;
    };
    // The steps build on each other, so their order matters: the blend depends on the camera being
    // left. Paint takes 1 second from the controller but 0 from placement, as the first and last
    // rows show.
    const Step steps[] = {
        {Paint, "PaintCamera", 1.0f},            // controller -> paint
        {Controller, "ThirdPersonCamera", 0.0f}, // paint -> controller
        {Placement, "PlacementCamera", 1.0f},    // controller -> placement
        {Controller, "ThirdPersonCamera", 0.0f}, // placement -> controller: a cut
        {Placement, "PlacementCamera", 1.0f},
        {Paint, "PaintCamera", 0.0f}, // placement still active: a cut
    };
    Live();
    for (const Step& step : steps) {
        switch (step.request) {
            case Paint:
                mode->ChangeToPaintMode();
                break;
            case Controller:
                mode->ChangeToCharacterControllerMode();
                break;
            case Placement:
                mode->ChangeToPlacementMode();
                break;
        }
        EXPECT_FLOAT_EQ(brain->defaultBlendTime, step.blend) << step.live;
        VirtualCamera* live = Live();
        ASSERT_NE(live, nullptr);
        EXPECT_EQ(live->name(), step.live);
    }
}

TEST_F(CameraRig, DeathCameraStaysLiveWhateverModeIsAsked) {
    Live();
    handler->SwitchToDeathCam(false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.8f);
    EXPECT_FLOAT_EQ(brain->defaultBlendTime, 0.5f);
    EXPECT_EQ(Live(), death);
    // Both requests come after the death camera is live, and neither may take over from it.
    mode->ChangeToPlacementMode();
    mode->ChangeToPaintMode();
    EXPECT_EQ(Live(), death);
    EXPECT_FALSE(confetti->isPlaying());
}

TEST_F(CameraRig, AWinPlaysTheConfettiOnce) {
    // Without a steady rate, only the burst of 50 emits, and a lifetime of 100 seconds outlasts
    // the 30 frames. No particle dies before the count, so 50 means exactly one burst.
    confetti->emissionRate = 0;
    confetti->bursts = {{0.0f, 50}};
    confetti->duration = 0.01f;
    confetti->startLifetime = 100.0f;
    Live();
    GameEvents::onGameEnd.Raise(true);
    t.Frames(30);
    EXPECT_EQ(confetti->particleCount(), 50);
}

} // namespace
} // namespace hideout
