#include "seekers/PooledBullet.h"

#include "match/GameMode.h"
#include "match/ThirdPersonController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "seekers/BulletPool.h"
#include "seekers/EnemyWeapon.h"

namespace hideout {

void PooledBullet::OnCreate() {
    rb = GetComponent<Rigidbody>();
    if (Rigidbody* body = rb.get()) body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
}

void PooledBullet::OnEnable() { returned_ = false; }

void PooledBullet::Launch(const Vector3& direction, float life) {
    timer = 0.0f;
    lifeTime = life;
    returned_ = false;
    const Vector3 d = direction.normalized();
    if (d.sqrMagnitude() > 0.0f) transform()->SetRotation(Quaternion::LookRotation(d));
    sweepMask_ = SweepMask();
    if (Rigidbody* body = rb.get()) body->SetVelocity(d * bulletSpeed);
}

uint32_t PooledBullet::SweepMask() const {
    const int own = gameObject()->layer();
    uint32_t mask = 0;
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer)
        if (hitLayers.Contains(layer) && !Physics::GetIgnoreLayerCollision(own, layer)) mask |= 1u << layer;
    return mask;
}

bool PooledBullet::IsOwn(const Collider& c) const {
    return c.gameObject() == gameObject() || (rb && c.attachedRigidbody() == rb.get());
}

void PooledBullet::FixedUpdate() {
    if (returned_ || test || sweepMask_ == 0) return;
    Rigidbody* body = rb.get();
    if (!body) return;
    // The stretch the coming physics step moves the bullet along, nearest contact first, so that
    // neither a fast step nor a thin capsule lets it through and nothing behind a wall is hit.
    // What already touches the bullet's start is left to its trigger.
    const Vector3 velocity = body->velocity();
    const float reach = velocity.magnitude() * Time::deltaTime();
    if (!(reach > 0.0f)) return;
    RaycastHit hit;
    if (Physics::SphereCast(transform()->position(), radius, velocity, hit, reach, sweepMask_, QueryTriggerInteraction::Ignore) &&
        hit.collider && !IsOwn(*hit.collider))
        Hit(*hit.collider);
}

void PooledBullet::Update() {
    if (returned_) return;
    timer += Time::deltaTime();
    if (timer >= lifeTime) ReturnToPool();
}

void PooledBullet::OnTriggerEnter(Collider& other) { Hit(other); }

void PooledBullet::Hit(Collider& other) {
    if (test || returned_) return;
    Log::Info("collided with: " + other.gameObject()->name());
    auto* character = other.GetComponentInParent<ThirdPersonController>(true);
    if (character) {
        const GameMode* mode = GameMode::Instance();
        // A bullet still flying when the match is won harms no one.
        if (!character->isDead && !(mode && mode->gameEnd)) character->Die();
    }
    if (EnemyWeapon* gun = shooter.get()) {
        if (character)
            gun->ShotReachedPlayer();
        else
            gun->ShotBlocked();
    }
    ReturnToPool();
}

void PooledBullet::ReturnToPool() {
    // A flight ends once, whether by two contacts in one step or a contact and the lifetime.
    if (returned_) return;
    returned_ = true;
    if (Rigidbody* body = rb.get()) body->SetVelocity(Vector3::zero());
    if (BulletPool* pool = BulletPool::Instance())
        pool->ReturnBullet(gameObject());
    else
        gameObject()->SetActive(false);
}

} // namespace hideout
