#include "seekers/EnemyWeapon.h"

#include <cmath>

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

namespace {

nlohmann::ordered_json Rounded(const Vector3& v) {
    auto r = [](float f) { return std::round(static_cast<double>(f) * 1000.0) / 1000.0; };
    return {r(v.x), r(v.y), r(v.z)};
}

} // namespace

void EnemyWeapon::Update() {
    if (_isFiring && Time::time() >= _nextFireTime) Fire();
}

void EnemyWeapon::Fire() {
    Transform* from = muzzle.get();
    Transform* to = target.get();
    BulletPool* pool = BulletPool::Instance();
    if (!from || !to || !pool) return;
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
    flight->Launch(direction, bulletLifetime);

    if (!Trace::enabled()) return;
    const EnemyAI* seeker = GetComponentInParent<EnemyAI>(true);
    Trace::Emit("shot",
                {{"seeker", seeker ? seeker->name() : name()}, {"from", Rounded(start)}, {"direction", Rounded(direction)}});
}

} // namespace hideout
