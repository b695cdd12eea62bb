/*
 * Assembles armed seekers and the bullets of a match from code. MakeSeeker takes a bare object and
 * a finished rig, adds navigation and EnemyAI to the object, then looks up sockets, gun and muzzle
 * in the rig by name and wires what it finds. Parts that are not found are skipped, so the result
 * may be a seeker without a weapon or flash. BuildBulletPool hands BulletPrefab to the pool as the
 * template for its copies.
 */
#include "scenes/rigs/SeekerPrefab.h"

#include <memory>
#include <string>

#include "match/HideScore.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "scenes/AssetPath.h"
#include "scenes/GameLayers.h"
#include "scenes/rigs/HumanoidRig.h"
#include "scenes/rigs/SeekerRig.h"
#include "seekers/AnimationEventRelay.h"
#include "seekers/BulletPool.h"
#include "seekers/EnemyAI.h"
#include "seekers/EnemyWeapon.h"
#include "seekers/PooledBullet.h"

namespace hideout {

namespace {

constexpr const char* kAimPoint = "SeekerAimPoint";
constexpr float kAimHeight = 1.1f; // chest height on the player's 1.8 m capsule
// Used for both the trigger sphere and the flight's sweep, so that the two agree on the bullet's
// size.
constexpr float kBulletRadius = 0.05f;

// Turns a layer index into its mask bit: layer 3 gives 8. The index must be between 0 and 31.
uint32_t Bit(int layer) { return 1u << layer; }

std::shared_ptr<AudioClip> Sound(const std::string& file) {
    auto path = AssetPath("sounds/" + file);
    return path ? AudioClip::Load(*path) : nullptr;
}

// Finds or creates the aim point under the player. The first seeker creates it and later ones find
// it by name, so all share one point, which moves with the player as its child. Without a player
// the weapon gets a null target.
Transform* AimPoint(Transform* player) {
    if (!player) return nullptr;
    if (Transform* existing = player->Find(kAimPoint)) return existing;
    GameObject* aim = GameObject::Create(kAimPoint, player);
    aim->transform()->SetLocalPosition(Vector3(0.0f, kAimHeight, 0.0f));
    return aim->transform();
}

// With an emission rate of 0, particles come only from the burst: ten at the start of each play.
// The cap of 32 leaves room for three bursts at once.
ParticleSystem* MuzzleFlash(GameObject* muzzle) {
    auto* flash = muzzle->AddComponent<ParticleSystem>();
    flash->duration = 0.05f;
    flash->emissionRate = 0.0f;
    flash->bursts = {{0.0f, 10}};
    flash->startLifetime = ParticleRange(0.05f, 0.09f);
    flash->startSpeed = ParticleRange(0.3f, 1.5f);
    flash->startSize = ParticleRange(0.12f, 0.24f);
    flash->coneAngle = 18.0f;
    flash->endSizeMultiplier = 0.3f;
    flash->blend = ParticleBlend::Additive;
    flash->startColors = {Color(1.0f, 0.85f, 0.4f, 1), Color(1.0f, 0.6f, 0.2f, 1)};
    flash->maxParticles = 32;
    return flash;
}

} // namespace

// Builds the mesh and material once; the returned callable holds shared pointers to them and
// creates a new object at each call. The quarter turn about x lays the capsule along z, the
// forward axis.
Prefab BulletPrefab() {
    // One mesh and material shared by every copy.
    MeshPtr mesh = Primitives::Transformed(*Primitives::Capsule(0.025f, 0.18f, 8, Color(1.0f, 0.85f, 0.35f, 1)),
                                           Matrix4x4::TRS(Vector3::zero(), Quaternion::Euler(90, 0, 0), Vector3::one()));
    auto material = std::make_shared<Material>();
    material->name = "Bullet";
    material->emission = Color(1.0f, 0.75f, 0.3f, 1);
    material->unlit = true;
    return [mesh, material]() -> GameObject* {
        GameObject* bullet = GameObject::Create("Bullet");
        bullet->SetLayer(GameLayers::Bullet);
        auto* body = bullet->AddComponent<Rigidbody>();
        body->mass = 0.02f;
        body->useGravity = false;
        // A body this small can pass a thin wall between two physics steps; continuous detection
        // checks the path in between.
        body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
        auto* trigger = bullet->AddComponent<SphereCollider>(kBulletRadius);
        trigger->SetIsTrigger(true);
        bullet->AddComponent<MeshFilter>(mesh);
        auto* renderer = bullet->AddComponent<MeshRenderer>(material);
        renderer->castShadows = false;
        renderer->receiveShadows = false;
        auto* flight = bullet->AddComponent<PooledBullet>();
        flight->radius = kBulletRadius;
        // The bullets' own layer is left out of the mask, so the sweep does not stop at other
        // bullets.
        flight->hitLayers.value = Bit(GameLayers::Default) | Bit(GameLayers::Ground) | Bit(GameLayers::Wall) |
                                  Bit(GameLayers::HidingObjects) | Bit(GameLayers::Player) | Bit(GameLayers::Ragdoll) |
                                  Bit(GameLayers::MovementBlock);
        return bullet;
    };
}

BulletPool* BuildBulletPool(Transform* parent, int poolSize) {
    auto* pool = GameObject::Create("BulletPool", parent)->AddComponent<BulletPool>();
    pool->bulletTemplate = BulletPrefab();
    pool->poolSize = poolSize;
    return pool;
}

// Returns null without a seeker object. Without a body the seeker still gets its agent, player,
// route and sounds, but no sockets, animator or weapon. Call it once per seeker, since it adds
// components without looking for existing ones.
EnemyAI* MakeSeeker(GameObject* seeker, GameObject* body, const SeekerWiring& wiring) {
    if (!seeker) return nullptr;
    Transform* rig = body ? body->transform() : nullptr;

    auto* agent = seeker->AddComponent<NavMeshAgent>();
    agent->radius = 0.3f;
    agent->height = 1.8f;
    agent->acceleration = 8.0f;
    agent->angularSpeed = 360.0f;

    auto* ai = seeker->AddComponent<EnemyAI>();
    ai->player = wiring.player;
    ai->hideScore = wiring.hideScore;
    // Key L is the desktop's placement key; the seekers' debug fire would answer it too.
    ai->enableDebugFire = false;
    // Stores the points' positions, not the objects, so moving the route later does not change the
    // patrol. No route leaves the list as it was.
    if (wiring.route)
        for (Transform* point : wiring.route->children()) ai->roamPoints.push_back(point->position());
    // Clips that cannot be loaded are skipped, so the footstep list holds no null entries; the
    // landing clip may be null.
    for (const char* step : {"footstep1.wav", "footstep2.wav", "footstep3.wav"})
        if (auto clip = Sound(step)) ai->footstepAudioClips.push_back(clip);
    ai->landingAudioClip = Sound("land.wav");

    if (rig) {
        ai->idleSocket = FindBone(rig, SeekerRigNames::kIdleSocket);
        ai->walkSocket = FindBone(rig, SeekerRigNames::kBackSocket);
        ai->fireSocket = FindBone(rig, SeekerRigNames::kHandSocket);
        // The Animator is on the body but EnemyAI is on the seeker object, so a relay beside the
        // Animator passes its events across.
        if (auto* animator = body->GetComponent<Animator>()) {
            ai->_animator = animator;
            body->AddComponent<AnimationEventRelay>()->target = ai;
        }
    }

    Transform* gun = rig ? FindBone(rig, SeekerRigNames::kGun) : nullptr;
    if (gun) {
        ai->weapon = gun->gameObject();
        auto* weapon = gun->gameObject()->AddComponent<EnemyWeapon>();
        weapon->target = AimPoint(wiring.player);
        auto* shot = gun->gameObject()->AddComponent<AudioSource>();
        shot->clip = Sound("gunshot.wav");
        shot->playOnAwake = false;
        // Fully positional sound, at full volume within 3 units of the gun and fading beyond.
        shot->spatialBlend = 1.0f;
        shot->minDistance = 3.0f;
        weapon->audioSource = shot;
        // Searched below the gun, not the whole rig. Without a muzzle the weapon keeps its sound
        // and target but has no flash.
        if (Transform* muzzle = FindBone(gun, SeekerRigNames::kMuzzle)) {
            weapon->muzzle = muzzle;
            weapon->muzzleFlash = MuzzleFlash(muzzle->gameObject());
        }
        ai->enemyWeapon = weapon;
    }
    return ai;
}

} // namespace hideout
