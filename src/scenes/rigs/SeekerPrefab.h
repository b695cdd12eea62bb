#pragma once
#include "platform/core/Engine.h"

namespace hideout {

class BulletPool;
class EnemyAI;
class GameObject;
class HideScore;
class Transform;

// What a seeker of a match is wired to.
struct SeekerWiring {
    Transform* player = nullptr; // the player character's root
    HideScore* hideScore = nullptr;
    Transform* route = nullptr; // its roam points, one child each
};

// The bullet the pool copies: a small glowing slug on layer "Bullet" with a gravity-free rigid
// body, a trigger sphere and a PooledBullet that sweeps its path against the level and the player.
Prefab BulletPrefab();

// The level's bullet pool under `parent` with `poolSize` bullets made when it wakes.
BulletPool* BuildBulletPool(Transform* parent, int poolSize = 50);

// Turns the seeker object `seeker` with its rig `body` (BuildSeekerRig) into a full seeker: a nav
// agent and EnemyAI on `seeker`, the gun's EnemyWeapon with its shot sound and muzzle flash, the
// three gun sockets, footsteps, the rig's animator and its events, the player, the hide score and
// the route's points as roam points. The weapon aims at a point on the player's chest.
EnemyAI* MakeSeeker(GameObject* seeker, GameObject* body, const SeekerWiring& wiring);

} // namespace hideout
