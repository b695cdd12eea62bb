#pragma once
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsListener.h"

namespace hideout {

class Collider;
class EnemyWeapon;
class Rigidbody;

// One pooled bullet: flies at bulletSpeed, ends its flight after its lifetime or at the first thing
// it touches, and kills a living player character it touches while the match is not won.
// Besides its trigger, it sweeps the stretch of each fixed step against `hitLayers` before the
// step, nearest first, so it can neither tunnel through the player's capsule nor hit what stands
// behind a wall. Its flight ends once, however many contacts or expiries come after.
class PooledBullet : public Component, public PhysicsListener {
public:
    float lifeTime = 0.0f;
    float timer = 0.0f;
    Ref<Rigidbody> rb;
    float bulletSpeed = 50.0f;
    bool test = false;
    // Layers the path sweep looks at; those that the physics matrix keeps from the bullet's own
    // layer are left out.
    LayerMask hitLayers{0xffffffffu & ~(1u << 2)};
    float radius = 0.05f; // of the path sweep
    Ref<EnemyWeapon> shooter; // told what the flight ended on

    void Launch(const Vector3& direction, float life);
    void ReturnToPool();
    // A contact with `other`: kills the player character it belongs to, then ends the flight.
    void Hit(Collider& other);
    void OnTriggerEnter(Collider& other) override;

    // Active and not yet given back.
    bool inFlight() const { return !returned_ && gameObject()->activeInHierarchy(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    uint32_t SweepMask() const;
    bool IsOwn(const Collider& c) const;

    bool returned_ = false; // given back since it was last taken out
    uint32_t sweepMask_ = 0;
};

} // namespace hideout
