/*
 * Builds the look of a seeker: a coloured humanoid, a gun merged from simple solids, three sockets
 * to hold it and an Animator with its state machine. BuildSeekerRig puts the gun in the idle
 * socket, and EnemyAI later moves it between sockets by changing its parent. The socket rotations
 * therefore define the gun's poses, and the gun itself carries no offset. The controller's
 * parameter and trigger names must match the strings EnemyAI hashes.
 */
#include "scenes/rigs/SeekerRig.h"

#include <memory>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "scenes/GameLayers.h"
#include "scenes/rigs/HumanoidClips.h"
#include "scenes/rigs/HumanoidRig.h"

namespace hideout {

namespace {

// Thresholds on "Speed", which EnemyAI fills with the agent's actual velocity. At 3 the pose is
// half walk and half run, since 3 lies midway between 2 and 4.
constexpr float kWalkSpeed = 2.0f;
constexpr float kChaseSpeed = 4.0f;

HumanoidLook SeekerLook() {
    HumanoidLook look;
    look.skin = {0.84f, 0.64f, 0.5f, 1.0f};
    look.shirt = {0.2f, 0.24f, 0.3f, 1.0f};
    look.sleeves = {0.26f, 0.31f, 0.38f, 1.0f};
    look.pants = {0.17f, 0.2f, 0.25f, 1.0f};
    // Copies the trouser colour, so it has to follow the line that sets it.
    look.lowerLegs = look.pants;
    look.hands = {0.12f, 0.12f, 0.13f, 1.0f};
    look.shoes = {0.1f, 0.1f, 0.11f, 1.0f};
    look.soles = {0.05f, 0.05f, 0.05f, 1.0f};
    look.eyes = {0.08f, 0.08f, 0.1f, 1.0f};
    look.cheeks = {0.8f, 0.55f, 0.45f, 1.0f};
    look.cap = true;
    look.capColor = {0.14f, 0.17f, 0.22f, 1.0f};
    look.belt = true;
    look.beltColor = {0.08f, 0.08f, 0.08f, 1.0f};
    look.sternBrows = true;
    return look;
}

// A compact carbine along +z with its grip at the origin.
MeshPtr GunMesh() {
    const Color metal(0.16f, 0.17f, 0.19f, 1.0f), dark(0.08f, 0.08f, 0.09f, 1.0f), grip(0.3f, 0.25f, 0.2f, 1.0f);
    auto gun = std::make_shared<Mesh>();
    // Bakes each part into one mesh at its place and angle, so the whole gun needs a single
    // renderer and moves as one object.
    auto add = [&](const MeshPtr& part, const Vector3& at, const Vector3& euler = Vector3::zero()) {
        Primitives::AppendTransformed(*gun, *part, Matrix4x4::TRS(at, Quaternion::Euler(euler), Vector3::one()));
    };
    add(Primitives::RoundedBox({0.05f, 0.075f, 0.32f}, 0.012f, 1, metal), {0, 0.045f, 0.09f});
    // Cylinders stand along y, so 90 degrees about x lays them along the barrel. This one runs
    // from z 0.24 to 0.40 and starts inside the body, which ends at 0.25, so no gap shows.
    add(Primitives::Cylinder(0.013f, 0.16f, 10, dark), {0, 0.06f, 0.32f}, {90, 0, 0});
    add(Primitives::Cylinder(0.02f, 0.04f, 10, dark), {0, 0.06f, 0.39f}, {90, 0, 0});
    add(Primitives::RoundedBox({0.038f, 0.11f, 0.05f}, 0.01f, 1, grip), {0, -0.03f, -0.005f}, {-12, 0, 0});
    add(Primitives::RoundedBox({0.032f, 0.13f, 0.045f}, 0.008f, 1, dark), {0, -0.04f, 0.13f}, {8, 0, 0});
    add(Primitives::RoundedBox({0.046f, 0.07f, 0.16f}, 0.012f, 1, grip), {0, 0.03f, -0.14f});
    add(Primitives::Box({0.014f, 0.025f, 0.05f}, dark), {0, 0.095f, 0.05f});
    gun->name = "Gun";
    gun->MarkChanged();
    return gun;
}

// The bone must not be null. The socket copies the bone's layer, so the bone's layer has to be set
// first.
Transform* Socket(Transform* bone, const char* name, const Vector3& position, const Quaternion& rotation) {
    GameObject* go = GameObject::Create(name, bone);
    go->SetLayer(bone->gameObject()->layer());
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalRotation(rotation);
    return go->transform();
}

} // namespace

// "Locomotion" blends standing, walking and running by speed, and the triggers move in and out of
// "Fire". The zero-length transition into "Fire" lets EnemyAI reach the raised pose by advancing
// the animator by zero seconds.
AnimatorControllerPtr SeekerAnimatorController() {
    using M = AnimatorConditionMode;
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Speed").AddFloat("MotionSpeed", 1.0f).AddBool("Grounded", true).AddBool("FreeFall");
    c->AddTrigger("Fire").AddTrigger("FireExit");
    auto locomotion = std::make_shared<BlendTree1D>();
    locomotion->parameter = "Speed";
    locomotion->Add(HumanoidClips::SeekerIdle(), 0.0f)
        .Add(HumanoidClips::Walk(), kWalkSpeed)
        .Add(HumanoidClips::Run(), kChaseSpeed);
    c->AddState("Locomotion", locomotion);
    c->AddState("Fire", HumanoidClips::Fire());
    c->defaultState = "Locomotion";
    // At once: the first shot leaves as the trigger is set, from a gun already raised.
    c->AddAnyStateTransition("Fire", 0.0f).When(M::If, "Fire");
    // Also taken from "Locomotion" itself, so a "FireExit" sent while not firing is used up
    // rather than cutting the next aim short.
    auto& exit = c->AddAnyStateTransition("Locomotion", 0.25f).When(M::If, "FireExit");
    // EnemyAI also sends "FireExit" when it gives up a search without having fired, so the trigger
    // does arrive in "Locomotion".
    exit.canTransitionToSelf = true;
    return c;
}

GameObject* BuildSeekerRig(Transform* parent) {
    Engine::BuildScope scope;
    GameObject* root = BuildHumanoid(SeekerRigNames::kRoot, parent, SeekerLook());
    // Done before the sockets exist, as they copy their layer from the bones. The gun and muzzle
    // are created later and set theirs themselves.
    root->SetLayerRecursively(GameLayers::Enemy);
    Transform* r = root->transform();
    Transform* hand = FindBone(r, "Hand.R");
    // In the hand the gun points along the fingers (the bone's -y) with its top on the back of the hand (+z).
    Socket(hand, SeekerRigNames::kHandSocket, {0, -0.07f, 0.01f}, Quaternion::LookRotation({0, -1, 0}, {0, 0, 1}));
    // Hangs behind the chest with the barrel pointing down and about 34 degrees to the side. The
    // gun's top faces -z, away from the back.
    Socket(FindBone(r, "Chest"), SeekerRigNames::kBackSocket, {0.02f, 0.12f, -0.15f},
           Quaternion::LookRotation(Vector3(0.55f, -0.83f, 0.0f), {0, 0, -1}));
    // Shares the hand socket's position and differs in angle alone. Turning 70 degrees about x
    // points +z along (0, -0.94, 0.34), 20 degrees off the line of the fingers.
    Transform* idle = Socket(hand, SeekerRigNames::kIdleSocket, {0, -0.07f, 0.01f}, Quaternion::Euler(70, 0, 0));

    GameObject* gun = GameObject::Create(SeekerRigNames::kGun, idle);
    gun->SetLayer(GameLayers::Enemy);
    gun->AddComponent<MeshFilter>(GunMesh());
    auto material = std::make_shared<Material>();
    material->name = "Gun";
    material->smoothness = 0.55f;
    gun->AddComponent<MeshRenderer>(material);
    GameObject* muzzle = GameObject::Create(SeekerRigNames::kMuzzle, gun->transform());
    muzzle->SetLayer(GameLayers::Enemy);
    // At the barrel's height and just past its front ring, which ends at z 0.41, so shots and
    // flash start outside the mesh.
    muzzle->transform()->SetLocalPosition({0, 0.06f, 0.415f});

    root->AddComponent<Animator>(SeekerAnimatorController());
    return root;
}

} // namespace hideout
