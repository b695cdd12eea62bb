/*
 * Assembles the player's character: a humanoid in the default look, an animator with its state
 * machine, and a ragdoll. Game code steers the machine through its parameters alone. Standing and
 * moving are the hub from which jumps, falls, placement and shots start and to which they return,
 * while hide poses and victory can cut in from any state.
 */
#include "scenes/rigs/PlayerRig.h"

#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "scenes/GameLayers.h"
#include "scenes/rigs/HumanoidClips.h"
#include "scenes/rigs/HumanoidRig.h"
#include "scenes/rigs/Ragdoll.h"

namespace hideout {

namespace {

constexpr float kWalkSpeed = 2.0f;
constexpr float kRunSpeed = 5.335f;
// Both directions between Idle and Locomotion use this threshold with strict comparisons, so a
// speed of exactly 0.05 changes nothing.
constexpr float kMoving = 0.05f;

} // namespace

AnimatorControllerPtr PlayerAnimatorController() {
    using M = AnimatorConditionMode;
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Speed").AddFloat("MotionSpeed", 1.0f).AddBool("Grounded", true).AddBool("Jump").AddBool("FreeFall");
    c->AddBool("HidePose").AddFloat("PoseIndex").AddTrigger("Victory").AddBool("InPlacement").AddTrigger("Shoot");

    auto idle = HumanoidClips::Idle();
    auto locomotion = std::make_shared<BlendTree1D>();
    locomotion->parameter = "Speed";
    // Speeds between two entries mix their clips: 1 m/s is half idle, half walk. Sharing the idle
    // clip keeps the switch from Idle smooth, since at 0.05 m/s the walk weighs only 2.5%.
    locomotion->Add(idle, 0.0f).Add(HumanoidClips::Walk(), kWalkSpeed).Add(HumanoidClips::Run(), kRunSpeed);
    c->AddState("Idle", idle);
    c->AddState("Locomotion", locomotion).speedParameter = "MotionSpeed";
    c->AddState("JumpStart", HumanoidClips::Jump());
    c->AddState("InAir", HumanoidClips::FreeFall());
    c->AddState("Land", HumanoidClips::Land());
    for (int i = 1; i <= HumanoidClips::kHidePoseCount; ++i) c->AddState("Pose" + std::to_string(i), HumanoidClips::HidePose(i));
    c->AddState("Placement", HumanoidClips::Placement());
    c->AddState("Victory", HumanoidClips::Victory());
    c->AddState("Shoot", HumanoidClips::Shoot());
    c->defaultState = "Idle";

    c->AddAnyStateTransition("Victory", 0.25f).When(M::If, "Victory");
    // A pose is struck from wherever the character is, and switched to another directly.
    for (int i = 1; i <= HumanoidClips::kHidePoseCount; ++i)
        c->AddAnyStateTransition("Pose" + std::to_string(i), 0.3f)
            .When(M::If, "HidePose")
            .When(M::Greater, "PoseIndex", i - 0.5f)
            .When(M::Less, "PoseIndex", i + 0.5f);
    for (int i = 1; i <= HumanoidClips::kHidePoseCount; ++i)
        c->AddTransition("Pose" + std::to_string(i), "Idle", 0.3f).When(M::IfNot, "HidePose");

    c->AddTransition("Idle", "Locomotion", 0.15f).When(M::Greater, "Speed", kMoving);
    c->AddTransition("Locomotion", "Idle", 0.2f).When(M::Less, "Speed", kMoving);
    for (const char* ground : {"Idle", "Locomotion"}) {
        c->AddTransition(ground, "JumpStart", 0.1f).When(M::If, "Jump");
        c->AddTransition(ground, "InAir", 0.2f).When(M::If, "FreeFall");
        c->AddTransition(ground, "Placement", 0.25f).When(M::If, "InPlacement");
        c->AddTransition(ground, "Shoot", 0.1f).When(M::If, "Shoot");
    }
    // The exit time keeps a jump from being cut to Land while "Grounded" is still true at
    // take-off. If the clip plays out without landing, the next transition goes on to InAir.
    c->AddTransition("JumpStart", "Land", 0.1f).When(M::If, "Grounded").ExitTime(0.5f);
    c->AddTransition("JumpStart", "InAir", 0.15f).ExitTime(1.0f);
    c->AddTransition("InAir", "Land", 0.1f).When(M::If, "Grounded");
    c->AddTransition("Land", "Locomotion", 0.2f).When(M::Greater, "Speed", kMoving).ExitTime(0.5f);
    c->AddTransition("Land", "Idle", 0.2f).ExitTime(0.8f);
    c->AddTransition("Placement", "Idle", 0.25f).When(M::IfNot, "InPlacement");
    c->AddTransition("Shoot", "Idle", 0.15f).ExitTime(0.95f);
    return c;
}

GameObject* BuildPlayerRig(Transform* parent) {
    Engine::BuildScope scope; // wakes once every part is set up
    GameObject* root = BuildHumanoid("PlayerRig", parent, HumanoidLook{});
    // Must follow BuildHumanoid, so that the bones and body parts exist and get the layer too.
    root->SetLayerRecursively(GameLayers::Player);
    root->AddComponent<Animator>(PlayerAnimatorController());
    Ragdoll::Build(root);
    return root;
}

} // namespace hideout
