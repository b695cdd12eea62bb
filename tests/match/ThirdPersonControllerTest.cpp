#include <gtest/gtest.h>

#include "match/GameEvents.h"
#include "match/GameMode.h"
#include "match/ThirdPersonController.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ThirdPersonInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/GameLayers.h"
#include "scenes/PlayerRig.h"
#include "scenes/Ragdoll.h"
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
        InputSystem::Instance().Reset();
        t.engine().AddHook(FramePhase::Input, [] { InputSystem::Instance().NewFrame(Time::unscaledDeltaTime()); });
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(GameLayers::Ground);
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>(Vector3(40, 1, 40));

        Engine::BuildScope scope;
        GameObject* rig = BuildPlayerRig(nullptr);
        auto* mover = rig->AddComponent<CharacterController>();
        mover->center = Vector3(0, 0.9f, 0);
        mover->radius = 0.3f;
        mover->height = 1.8f;
        input = rig->AddComponent<ThirdPersonInput>();
        player = rig->AddComponent<ThirdPersonController>();
        player->GroundLayers.value = 1u << GameLayers::Ground;
        if (auto* ragdoll = rig->GetComponent<Ragdoll>()) {
            player->ragdollBodies = ragdoll->bodies();
            player->ragdollColliders = ragdoll->colliders();
        }
        animator = rig->GetComponent<Animator>();
    }
    void TearDown() override { InputSystem::Instance().Reset(); }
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

TEST_F(CharacterWorld, DieOnceThenRagdoll) {
    auto* counter = GameObject::Create("Counter")->AddComponent<DieCounter>();
    t.Frames(5);
    player->Die();
    player->Die(Vector3(0, 0, 50), player->transform()->position());
    EXPECT_EQ(counter->deaths, 1);
    EXPECT_TRUE(player->isDead);
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(player->GetComponent<CharacterController>()->enabled());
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
    t.Frames(2);
    mode->ChangeToPlacementMode();
    player->OnHidePose(2);
    EXPECT_TRUE(animator->GetBool("HidePose"));
    mode->PlayerWin();
    EXPECT_FALSE(animator->GetBool("HidePose"));
    EXPECT_TRUE(animator->GetBool("Victory"));
    EXPECT_EQ(mode->modeType, ModeType::CharController);
    EXPECT_TRUE(player->gameEnded());
}

} // namespace
} // namespace hideout
