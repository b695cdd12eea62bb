/*
 * Aims and fires a seeker's gun while it is switched on. Update turns it to the target and shoots
 * when the next shot is due; LateUpdate aims again after the animation. Fire places a pooled
 * bullet at the muzzle and names this gun as its shooter, so that the bullet can report what it
 * hit.
 */
#include "seekers/EnemyWeapon.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ParticleSystem.h"
#include "seekers/BulletPool.h"
#include "seekers/EnemyAI.h"
#include "seekers/PooledBullet.h"

namespace hideout {

void EnemyWeapon::Update() {
    if (!_isFiring) return;
    AimAtTarget();
    if (Time::time() >= _nextFireTime) Fire();
}

void EnemyWeapon::LateUpdate() { AimAtTarget(); }

void EnemyWeapon::AimAtTarget() {
    Transform* to = target.get();
    if (!_isFiring || !to) return;
    Transform* gun = transform();
    const Vector3 d = to->position() - gun->position();
    // Within a thousandth of a unit there is no dependable direction, so the gun keeps its
    // rotation.
    if (d.sqrMagnitude() < 1e-6f) return;
    const Transform* socket = gun->parent();
    // The socket's up direction makes the gun's top follow the hand.
    gun->SetRotation(Quaternion::LookRotation(d.normalized(), socket ? socket->up() : Vector3::up()));
}

void EnemyWeapon::Fire() {
    Transform* from = muzzle.get();
    Transform* to = target.get();
    BulletPool* pool = BulletPool::Instance();
    if (!from || !to || !pool) return;
    // Counted from now, so a late frame causes no catch-up shots: due at 10.0 but fired at 10.1,
    // the next comes at 10.6.
    _nextFireTime = Time::time() + fireRate;

    const Vector3 start = from->position();
    const Vector3 direction = (to->position() - start).normalized();
    GameObject* bullet = pool->GetBullet();
    if (!bullet) return;
    Transform* bt = bullet->transform();
    bt->SetPositionAndRotation(start, direction.sqrMagnitude() > 0.0f ? Quaternion::LookRotation(direction) : bt->rotation());
    auto* flight = bullet->GetComponent<PooledBullet>();
    if (!flight) return;
    if (ParticleSystem* flash = muzzleFlash.get()) flash->Play();
    if (AudioSource* sound = audioSource.get()) sound->Play();
    flight->shooter = Ref<EnemyWeapon>(this);
    flight->Launch(direction, bulletLifetime);

    if (!Trace::enabled()) return;
    const EnemyAI* seeker = GetComponentInParent<EnemyAI>(true);
    Trace::Emit("shot", {{"seeker", seeker ? seeker->name() : name()},
                         {"from", Trace::Position(start)},
                         {"direction", Trace::Position(direction)}});
}

} // namespace hideout
