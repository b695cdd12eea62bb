#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace hideout {

class Collider;

// Whether a query sees trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Every layer but 2 ("Ignore Raycast").
constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
constexpr uint32_t kAllLayers = 0xffffffffu;

// Queries on the current engine's physics world. Directions need not be normalised; a zero
// direction, a negative or NaN distance or radius, or a non-finite origin gives no hit.
// Casts do not report colliders that contain (ray) or overlap (sphere) their start.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    using QTI = QueryTriggerInteraction;

    static inline bool queriesHitTriggers = true;

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers, QTI query = QTI::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers, QTI query = QTI::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers, QTI query = QTI::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QTI query = QTI::UseGlobal);
    // One hit per collider, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers, QTI query = QTI::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers, QTI query = QTI::UseGlobal);
    // hit.distance is how far the sphere's centre travelled; hit.point lies on the surface touched.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers, QTI query = QTI::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius, uint32_t layerMask = kDefaultRaycastLayers,
                            QTI query = QTI::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, uint32_t layerMask = kAllLayers,
                                                QTI query = QTI::UseGlobal);
    // The point of the collider nearest to `point`; `point` itself when it is inside.
    static Vector3 ClosestPoint(const Vector3& point, Collider& collider);

    // Collision matrix of the current world; layers that ignore each other never touch.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // A number that changes whenever what a query of these layers can meet may have changed (a
    // shape on one of them placed, moved, reshaped, added or removed). While it and a query's
    // arguments read the same, the query answers as it did.
    static uint64_t QueryVersion(uint32_t layerMask);
    // Moves the physics shapes to their transforms now (queries and steps do this themselves).
    static void SyncTransforms();
    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
};

} // namespace hideout
