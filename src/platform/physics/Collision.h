#pragma once
#include "platform/math/Vector3.h"

namespace hideout {

class Collider;
class GameObject;
class Rigidbody;

// A contact between two solid colliders, seen from one side: the fields describe the other side.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Vector3 point;
    Vector3 normal;           // points from the other collider towards this one
    Vector3 relativeVelocity; // this side's velocity minus the other's, before the step
};

} // namespace hideout
