/*
 * Answers raycasts, sphere casts and sphere overlaps. Each query rejects bad input before it pays
 * for a sync, then walks the broadphase or a Bullet sweep with a callback that filters by the
 * object's layer bits first and by each collider's layer and trigger flag after. Overlaps test the
 * collider's own ShapeInstance, while sphere casts rely on Bullet's convex sweep; the closest hit
 * of either cast is reported through FillHit. DescribeDetached stands apart: it builds a shape and
 * pose from a collider without touching the world.
 */
#include "platform/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/BulletWorldShared.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace hideout {

namespace {

// An infinite maxDistance is accepted and cut to this, which keeps the end point of the ray
// finite.
constexpr float kMaxQueryDistance = 1e5f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Queries.

bool BulletWorld::ResolveTriggers(QueryTriggerInteraction q) {
    // Read at each query, so a change of the global setting applies from the next one.
    if (q == QueryTriggerInteraction::UseGlobal) return Physics::queriesHitTriggers;
    return q == QueryTriggerInteraction::Collide;
}

void BulletWorld::FillHit(ColliderSlot& slot, const btTransform& pose, const btVector3& point, const btVector3& normal,
                          float distance, int triangle, RaycastHit& hit) {
    hit.point = FromBt(point);
    // A zero normal is passed on as it is, since normalizing it would divide by zero.
    hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.collider = slot.collider;
    hit.rigidbody = slot.body ? slot.body->rb : nullptr;
    hit.triangleIndex = triangle;
    // Texture coordinates are looked up in the shape's own frame, so `pose` must be the pose the
    // hit was found with. A triangle of -1 means there is none to look up.
    hit.textureCoord = triangle >= 0 ? slot.shape.TextureCoord(triangle, pose.invXform(point)) : Vector2();
}

bool BulletWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask,
                          QueryTriggerInteraction q, RaycastHit* closest, std::vector<RaycastHit>* all) {
    // Written as a negated comparison so that a NaN distance fails too.
    if (!Finite(origin) || !Finite(direction) || !(maxDistance >= 0.0f)) return false;
    const float length = direction.magnitude();
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    SyncForQuery();
    // With a unit direction, distances along the ray are world units: a direction of (0, 0, 2)
    // becomes (0, 0, 1), and a hit 5 units away reports 5, not 2.5.
    const btVector3 from = ToBt(origin), dir = ToBt(direction / length);
    const float reach = std::min(maxDistance, kMaxQueryDistance);
    RayQuery query(from, dir, reach, mask, ResolveTriggers(q));
    query.all = all;
    broadphase_->rayTest(from, from + dir * reach, query);
    if (all) {
        // The broadphase visits objects in tree order, not by distance, so the list has to be
        // sorted afterwards.
        std::sort(all->begin(), all->end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        return !all->empty();
    }
    if (!query.best) return false;
    // The caller may pass no `closest` when only yes or no matters.
    if (closest)
        FillHit(*query.best, query.bestPose, from + dir * query.bestDistance, query.bestNormal, query.bestDistance,
                query.bestTriangle, *closest);
    return true;
}

namespace {

struct SphereQuery : btCollisionWorld::ConvexResultCallback {
    SphereQuery(uint32_t mask, bool triggers) : mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectEntry* e = EntryOf(proxy);
        return e && (e->layerBits & mask) && (triggers || e->anySolid);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // A fraction of 0 means the sphere already touches the collider at the start. Such hits
        // are skipped, and the sweep can still report something farther on.
        if (r.m_hitFraction <= 0.0f || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        ColliderSlot* s = SlotOfResult(r);
        if (!s || !((1u << s->layer) & mask) || (s->trigger && !triggers)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best = s;
        // Despite its name, Bullet gives this point in world space for convex sweeps; only the
        // normal may need rotating.
        point = r.m_hitPointLocal;
        normal =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
    uint32_t mask;
    bool triggers;
    ColliderSlot* best = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
};

} // namespace

bool BulletWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, uint32_t mask,
                             QueryTriggerInteraction q, RaycastHit& hit) {
    if (!(radius >= 0.0f) || !std::isfinite(radius)) return false;
    // A sphere of no size is a ray, which also gives the hit its triangle and texture coordinate.
    if (radius == 0.0f) return Raycast(origin, direction, maxDistance, mask, q, &hit, nullptr);
    if (!Finite(origin) || !Finite(direction) || !(maxDistance >= 0.0f)) return false;
    const float length = direction.magnitude();
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    SyncForQuery();
    const btVector3 from = ToBt(origin), dir = ToBt(direction / length);
    float reach = std::min(maxDistance, kMaxQueryDistance);
    // Long sweeps lose precision: stop where the world's shapes end.
    btVector3 mn, mx;
    broadphase_->getBroadphaseAabb(mn, mx);
    // The box is grown by the radius so that the sphere can be treated as a point, its centre, in
    // the clipping below.
    const btVector3 grow(radius, radius, radius);
    mn -= grow;
    mx += grow;
    float t0 = 0, t1 = reach;
    for (int i = 0; i < 3; ++i) {
        // Motion parallel to this pair of faces never crosses them: the centre is between them for
        // the whole way or the cast misses everything. Skipping the axis also avoids a division by
        // almost zero.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (from[i] < mn[i] || from[i] > mx[i]) return false;
            continue;
        }
        // Distances at which the centre crosses the two faces of this axis, swapped when the
        // direction is negative. Shapes that end at x = 10 and a radius of 1 put the far face at
        // 11, so a cast from x = 0 along +x is cut to 11.
        float a = (mn[i] - from[i]) / dir[i], b = (mx[i] - from[i]) / dir[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    // Only the far end is shortened. The sweep still starts at the origin, so fraction times reach
    // is the distance from there; t0 serves only to detect a miss.
    reach = std::min(reach, t1);
    if (reach <= 0.0f) return false;
    btSphereShape sphere(radius);
    SphereQuery query(mask, ResolveTriggers(q));
    world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), from + dir * reach), query, 0);
    if (!query.best) return false;
    FillHit(*query.best, query.best->WorldPose(), query.point, query.normal, query.m_closestHitFraction * reach, -1, hit);
    return true;
}

namespace {

struct OverlapQuery : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        // Without a list one overlap settles the answer, so later objects are passed over before
        // any shape test.
        if (any && !out) return false;
        const ObjectEntry* e = EntryOf(proxy);
        if (!e || !(e->layerBits & mask) || (!triggers && !e->anySolid)) return true;
        for (ColliderSlot* s : e->colliders) {
            if (!((1u << s->layer) & mask) || (s->trigger && !triggers)) continue;
            // The broadphase only compares boxes, so the exact test is needed to drop shapes near
            // the sphere's corners.
            if (!s->shape.OverlapsSphere(s->WorldPose(), center, radius)) continue;
            any = true;
            if (!out) return false;
            // Hits are appended; entries already in the list stay.
            out->push_back(s->collider);
        }
        return true;
    }
    btVector3 center;
    float radius = 0;
    uint32_t mask = 0;
    bool triggers = true;
    bool any = false;
    std::vector<Collider*>* out = nullptr;
};

} // namespace

bool BulletWorld::OverlapSphere(const Vector3& center, float radius, uint32_t mask, QueryTriggerInteraction q,
                                std::vector<Collider*>* out) {
    if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return false;
    SyncForQuery();
    OverlapQuery query;
    query.center = ToBt(center);
    query.radius = radius;
    query.mask = mask;
    query.triggers = ResolveTriggers(q);
    query.out = out;
    const btVector3 e(radius, radius, radius);
    broadphase_->aabbTest(query.center - e, query.center + e, query);
    return query.any;
}

bool BulletWorld::DescribeDetached(const Collider& c, ShapeInstance& shape, btTransform& pose) {
    ShapeDesc desc;
    c.Describe(c.transform()->lossyScale(), desc);
    // On failure `pose` is left unwritten.
    if (!shape.Build(desc)) return false;
    // ShapePose has to be told whether this is a character controller, and the cast finds out from
    // the collider itself.
    pose = ShapePose(c, desc, dynamic_cast<const CharacterController*>(&c) != nullptr);
    return true;
}

} // namespace hideout
