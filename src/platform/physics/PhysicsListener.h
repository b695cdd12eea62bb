#pragma once
#include "platform/physics/Collision.h"

namespace hideout {

class Collider;

// Mix-in for components that want contact notices. They are delivered after the physics step
// to enabled listener components on the collider's object and on its rigid body's object.
class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
};

} // namespace hideout
