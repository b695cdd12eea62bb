#pragma once
#include "platform/physics/Collision.h"

namespace hideout {

class Collider;

// Mix-in for components that want contact notices. They are delivered after the physics step
// to enabled listener components on the collider's object and on its rigid body's object; both
// sides hear of it. Trigger notices need a rigid body (kinematic counts) or a character
// controller on at least one side; collision notices need a non-kinematic body on one side.
// A side destroyed by an earlier listener is skipped. Switching a collider off ends its
// contacts without an exit notice.
class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
};

} // namespace hideout
