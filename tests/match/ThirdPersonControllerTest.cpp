#include <gtest/gtest.h>

#include "cameras/CameraHandler.h"
#include "match/GameEvents.h"
#include "match/GameMode.h"
#include "match/ThirdPersonController.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "match/ThirdPersonInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/GameLayers.h"
#include "scenes/rigs/PlayerRig.h"
#include "scenes/rigs/Ragdoll.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

struct DieCounter : Component {
    int deaths = 0;
    void OnEnable() override { GameEvents::onPlayerDie.Subscribe(this, &DieCounter::Died); }
    void OnDisable() override { GameEvents::onPlayerDie.Unsubscribe(this, &DieCounter::Died); }
    void Died() { ++deaths; }
};

// A player rig on a 40 m floor, driven through the virtual joystick.
struct CharacterWorld : ::testing::Test {
    test::TestEngine t;
    ThirdPersonController* player = nullptr;
    ThirdPersonInput* input = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        RegisterGameLayers();
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(GameLayers::Ground);
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>(Vector3(40, 1, 40));

        Engine::BuildScope scope;
        GameObject* rig = BuildPlayerRig(nullptr);
        auto* mover = rig->AddComponent<CharacterController>();
        mover->SetCenter(Vector3(0, 0.9f, 0));
        mover->SetRadius(0.3f);
        mover->SetHeight(1.8f);
        input = rig->AddComponent<ThirdPersonInput>();
        player = rig->AddComponent<ThirdPersonController>();
        player->GroundLayers.value = 1u << GameLayers::Ground;
        if (auto* ragdoll = rig->GetComponent<Ragdoll>()) {
            player->ragdollBodies = ragdoll->bodies();
            player->ragdollColliders = ragdoll->colliders();
        }
        animator = rig->GetComponent<Animator>();
    }
    void Stick(float x, float y) { InputSystem::Instance().SetVirtualJoystick(Vector2(x, y)); }
};

TEST_F(CharacterWorld, SprintAcceleratesByTheRuleAndSnapsToTheTarget) {
    t.Frames(10); // settle on the floor
    input->sprint = true;
    Stick(0, 1); // seen from the next frame on
    std::vector<float> speeds;
    for (int i = 0; i < 60; ++i) {
        t.Frames(1);
        speeds.push_back(player->speed());
    }
    EXPECT_NEAR(speeds[0], 0.889f, 0.002f); // 5.335 x (1/60 x 10), kept to three decimals
    for (size_t i = 1; i < speeds.size(); ++i) EXPECT_GE(speeds[i], speeds[i - 1]);
    EXPECT_FLOAT_EQ(speeds.back(), 5.335f);

    Stick(0, 0); // release: decelerate with the same rule, keep facing
    const float yaw = player->transform()->eulerAngles().y;
    t.Frames(90);
    EXPECT_FLOAT_EQ(player->speed(), 0.0f);
    EXPECT_NEAR(player->transform()->eulerAngles().y, yaw, 0.5f);
}

TEST_F(CharacterWorld, AnalogHalfDeflectionHalvesTheSpeed) {
    t.Frames(10);
    input->analogMovement = true;
    Stick(0.3f, 0.4f);
    t.Frames(120);
    EXPECT_NEAR(player->speed(), 1.0f, 0.01f);
}

TEST_F(CharacterWorld, JumpReachesItsHeightAndAPressDuringTheTimeoutIsKept) {
    t.Frames(40); // grounded, jump timeout elapsed
    const float ground = player->transform()->position().y;
    input->jump = true;
    float top = ground;
    bool airborne = false;
    for (int i = 0; i < 120; ++i) {
        t.Frames(1);
        top = std::max(top, player->transform()->position().y);
        airborne = airborne || !player->Grounded;
        if (airborne && player->Grounded) break; // just landed
    }
    EXPECT_NEAR(top - ground, 1.2f, 0.1f);

    // A press inside the 0.5 s after landing is performed once the timeout has elapsed, not lost.
    input->jump = true;
    t.Frames(20); // a third of a second: still waiting (resting on the mover's skin)
    EXPECT_NEAR(player->transform()->position().y, ground, 0.15f);
    float second = ground;
    for (int i = 0; i < 40; ++i) {
        t.Frames(1);
        second = std::max(second, player->transform()->position().y);
    }
    EXPECT_GT(second - ground, 0.5f);
}

TEST_F(CharacterWorld, FreeFallShowsOnlyAfterItsTimeout) {
    t.Frames(5);
    player->transform()->SetPosition(Vector3(0, 20, 0));
    t.Frames(6); // 0.1 s in the air
    EXPECT_FALSE(animator->GetBool("FreeFall"));
    t.Frames(6); // 0.2 s
    EXPECT_TRUE(animator->GetBool("FreeFall"));
}

TEST_F(CharacterWorld, PlacementFreezesAndPaintFallsUnlessPlacementIsActive) {
    auto* mode = GameObject::Create("GameMode")->AddComponent<GameMode>();
    t.Frames(2);
    mode->ChangeToPlacementMode();
    player->transform()->SetPosition(Vector3(0, 10, 0));
    t.Frames(30);
    EXPECT_FLOAT_EQ(player->transform()->position().y, 10.0f);
    mode->ChangeToPaintMode(); // placement still active: still frozen
    t.Frames(30);
    EXPECT_FLOAT_EQ(player->transform()->position().y, 10.0f);
    mode->isPlacementActive = false;
    mode->ChangeToPaintMode();
    t.Frames(30);
    EXPECT_LT(player->transform()->position().y, 9.0f);
}

// The death cameras of a match: a brain on the main camera, the third-person and death cameras
// and the switcher that the death turns to.
struct DeathCameras {
    CameraBrain* brain = nullptr;
    VirtualCamera* third = nullptr;
    VirtualCamera* death = nullptr;
    explicit DeathCameras(GameMode* mode) {
        Engine::BuildScope scope;
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
        third = GameObject::Create("ThirdPersonCamera")->AddComponent<VirtualCamera>();
        death = GameObject::Create("DeathCamera")->AddComponent<VirtualCamera>();
        death->SetPriority(0);
        auto* handler = GameObject::Create("CameraHandler")->AddComponent<CameraHandler>();
        handler->thirdPerson_cam = third;
        handler->death_cam = death;
        handler->_brain = brain;
        mode->cameraHandler = handler;
    }
};

// One death: one event, the death camera live, the animator and mover off, the bones physical so
// that they fall, and the push of the bullet form moving the bone nearest to the hit.
TEST_F(CharacterWorld, DieOnceThenRagdoll) {
    auto* counter = GameObject::Create("Counter")->AddComponent<DieCounter>();
    auto* mode = GameObject::Create("GameMode")->AddComponent<GameMode>();
    mode->player = player;
    mode->SetEnabled(false); // registered, but places nobody: the character stays where it is
    DeathCameras cameras(mode);
    t.Frames(5);
    ASSERT_EQ(cameras.brain->activeCamera(), cameras.third);
    ASSERT_FALSE(player->ragdollBodies.empty());
    Rigidbody* head = nullptr; // the highest bone
    for (auto& body : player->ragdollBodies)
        if (!head || body->worldCenterOfMass().y > head->worldCenterOfMass().y) head = body.get();
    const float headHeight = head->worldCenterOfMass().y;

    player->Die();
    EXPECT_EQ(counter->deaths, 1);
    EXPECT_TRUE(player->isDead);
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(player->GetComponent<CharacterController>()->enabled());
    for (auto& body : player->ragdollBodies) EXPECT_FALSE(body->isKinematic());
    t.Frames(1);
    EXPECT_EQ(cameras.brain->activeCamera(), cameras.death);

    // A second bullet: no second death, but its push moves the bone nearest to where it hit.
    const Vector3 hit = head->worldCenterOfMass() + Vector3(0, 0.05f, 0);
    std::vector<Vector3> before;
    for (auto& body : player->ragdollBodies) before.push_back(body->velocity());
    player->Die(Vector3(0, 0, 50), hit);
    EXPECT_EQ(counter->deaths, 1);
    for (size_t i = 0; i < player->ragdollBodies.size(); ++i) {
        Rigidbody* body = player->ragdollBodies[i].get();
        const float pushed = body->velocity().z - before[i].z;
        EXPECT_NEAR(pushed, body == head ? 50.0f / head->mass : 0.0f, 1e-3f) << body->name();
    }

    t.Seconds(2.0); // the body falls
    EXPECT_LT(head->worldCenterOfMass().y, headHeight - 0.6f);
    EXPECT_EQ(cameras.brain->activeCamera(), cameras.death);
}

// A won match stays won: neither bullet form kills the winner, nor pushes its bones.
TEST_F(CharacterWorld, NothingKillsTheCharacterAfterAWin) {
    auto* counter = GameObject::Create("Counter")->AddComponent<DieCounter>();
    auto* mode = GameObject::Create("GameMode")->AddComponent<GameMode>();
    mode->player = player;
    t.Frames(5);
    mode->PlayerWin();
    player->Die();
    player->Die(Vector3(0, 0, 50), player->transform()->position());
    EXPECT_EQ(counter->deaths, 0);
    EXPECT_FALSE(player->isDead);
    for (auto& body : player->ragdollBodies) EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(animator->enabled());
}

TEST_F(CharacterWorld, AWinInAPoseClearsThePoseBeforeVictoryAndRaisesNoModeChange) {
    auto* mode = GameObject::Create("GameMode")->AddComponent<GameMode>();
    mode->player = player;
    mode->SetEnabled(false);
    t.Frames(2);
    mode->ChangeToPlacementMode();
    player->OnHidePose(2);
    t.Seconds(1.0);
    ASSERT_TRUE(animator->IsInState("Pose2"));
    // Listening from here on: the win itself must raise no mode change.
    struct ModeListener : Component {
        int changes = 0;
        void OnEnable() override { GameEvents::onModeChange.Subscribe(this, &ModeListener::Seen); }
        void OnDisable() override { GameEvents::onModeChange.Unsubscribe(this, &ModeListener::Seen); }
        void Seen(ModeType) { ++changes; }
    };
    auto* listener = GameObject::Create("Listener")->AddComponent<ModeListener>();
    t.Frames(1);
    mode->PlayerWin();
    EXPECT_EQ(listener->changes, 0);
    EXPECT_EQ(mode->modeType, ModeType::CharController);
    EXPECT_TRUE(player->gameEnded());
    EXPECT_FALSE(animator->GetBool("HidePose"));
    EXPECT_TRUE(animator->GetBool("Victory"));
    // The pose was cleared before the trigger fired: the character celebrates and stays so, where
    // a pose still set would pull it back into the pose.
    t.Seconds(1.5);
    EXPECT_TRUE(animator->IsInState("Victory")) << animator->currentStateName();
    EXPECT_EQ(listener->changes, 0);
}

} // namespace
} // namespace hideout
