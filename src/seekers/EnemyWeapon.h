#pragma once
#include <algorithm>

#include "platform/core/Component.h"

namespace hideout {

class AudioSource;
class ParticleSystem;
class Transform;

// A seeker's gun: while switched on, fires a pooled bullet every fireRate seconds of game time
// from the muzzle straight at the target. While switched on, the gun points at the target.
class EnemyWeapon : public Component {
public:
    float fireRate = 0.5f;
    Ref<Transform> muzzle;
    Ref<Transform> target;
    float bulletLifetime = 3.0f;
    Ref<ParticleSystem> muzzleFlash;
    Ref<AudioSource> audioSource;

    void StartFiring() {
        _isFiring = true;
        _blockedShots = 0;
    }
    void StopFiring() { _isFiring = false; }
    // No shot before game time `time` (a later hold or shot keeps its own time).
    void HoldFireUntil(float time) { _nextFireTime = std::max(_nextFireTime, time); }
    bool isFiring() const { return _isFiring; }
    float nextFireTime() const { return _nextFireTime; }
    // Shots in a row, since the switch went on, that ended on something other than the player.
    int blockedShots() const { return _blockedShots; }
    // What a bullet of this gun ended on: cover, or the player character.
    void ShotBlocked() { ++_blockedShots; }
    void ShotReachedPlayer() { _blockedShots = 0; }
    // One shot; nothing without a muzzle, a target or a bullet pool.
    void Fire();
    // Turns the gun (this object) so that its barrel (+z) points at the target; only while firing.
    void AimAtTarget();

protected:
    void Update() override;
    void LateUpdate() override; // after the animation moved the hand

private:
    float _nextFireTime = 0.0f;
    bool _isFiring = false;
    int _blockedShots = 0;
};

} // namespace hideout
