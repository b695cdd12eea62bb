#pragma once
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hideout {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a ray or sphere cast touched. Valid for the frame it was made in.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f; // along the cast, from its origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's attached body, if any
    int triangleIndex = -1;         // MeshCollider hits only
    Vector2 textureCoord;           // from the mesh's uv on MeshCollider hits, else zero

    // The rigid body's transform when the collider has one, else the collider's.
    Transform* transform() const;
    // The collider's own object.
    GameObject* gameObject() const;
};

} // namespace hideout
