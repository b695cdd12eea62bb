/*
 * Static front door to the physics world of the current engine. Each query looks the world up
 * afresh and forwards to its Bullet side, with overloads that take a Ray unpacking it into origin
 * and direction first. Output pointers select the kind of answer: a single hit, a full list, or
 * just yes or no when both are null. The layer matrix and gravity are held by the world, so they
 * apply to the current engine's world only.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace hideout {

namespace {
// Don't cache this reference: it follows whichever engine is current at the call.
BulletWorld& World() { return PhysicsWorld::Current().bullet(); }
} // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QTI query) {
    // The null last argument means no list is wanted, just the one hit.
    return World().Raycast(origin, direction, maxDistance, layerMask, query, &hit, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask, QTI query) {
    return World().Raycast(origin, direction, maxDistance, layerMask, query, nullptr, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, QTI query) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, query);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, QTI query) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, query);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask, QTI query) {
    std::vector<RaycastHit> hits;
    // The return value is not needed, since an empty list already says that nothing was hit.
    World().Raycast(origin, direction, maxDistance, layerMask, query, nullptr, &hits);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, QTI query) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, query);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QTI query) {
    return World().SphereCast(origin, radius, direction, maxDistance, layerMask, query, hit);
}

bool Physics::CheckSphere(const Vector3& position, float radius, uint32_t layerMask, QTI query) {
    // Same test as OverlapSphere, but the null list asks only whether something overlaps.
    return World().OverlapSphere(position, radius, layerMask, query, nullptr);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, uint32_t layerMask, QTI query) {
    std::vector<Collider*> out;
    World().OverlapSphere(position, radius, layerMask, query, &out);
    return out;
}

uint64_t Physics::QueryVersion(uint32_t layerMask) { return World().QueryVersion(layerMask); }

// Goes through the collider itself, so it uses the world the collider was enabled in and also
// works on one that is not registered.
Vector3 Physics::ClosestPoint(const Vector3& point, Collider& collider) { return collider.ClosestPoint(point); }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) { World().IgnoreLayerCollision(layerA, layerB, ignore); }

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) { return World().GetIgnoreLayerCollision(layerA, layerB); }

void Physics::SyncTransforms() { World().Sync(); }

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity; }

// Writes the world's public field directly, with no check of the value and no call that wakes
// sleeping bodies.
void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Current().gravity = gravity; }

} // namespace hideout
