/*
 * Leads from what Bullet reports back to the engine's own records, and holds the ray callback.
 * Bullet objects carry an ObjectEntry in their user pointer, and the lookups go from proxy to
 * object to entry to collider slot. The ray callback uses the broadphase only to find candidates
 * and intersects each collider's shape itself.
 */
#pragma once
// What the BulletWorld sources share. Included by this module's sources only.
#include "platform/physics/BulletWorld.h"

namespace hideout {

struct ShapeDesc;

// The cast is unchecked, so a collision object's user pointer must be either null or an
// ObjectEntry.
inline ObjectEntry* EntryOf(const btCollisionObject* o) { return o ? static_cast<ObjectEntry*>(o->getUserPointer()) : nullptr; }

inline ObjectEntry* EntryOf(const btBroadphaseProxy* p) {
    return p ? EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// The collider a cast result names: compound results carry the child index.
inline ColliderSlot* SlotOfResult(const btCollisionWorld::LocalConvexResult& r) {
    const ObjectEntry* e = EntryOf(r.m_hitCollisionObject);
    return e ? BulletWorld::SlotOf(*e, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1) : nullptr;
}

// Where the collider's transform puts its shape; `upright` keeps the shape unrotated.
btTransform ShapePose(const Collider& c, const ShapeDesc& desc, bool upright);

// The closest (or every) collider a ray meets, shape by shape.
struct RayQuery : btBroadphaseRayCallback {
    // dir must have unit length, as ray parameters are used directly as distances.
    RayQuery(const btVector3& from, const btVector3& dir, float maxDistance, uint32_t mask, bool triggers)
        : from(from), dir(dir), maxDistance(maxDistance), mask(mask), triggers(triggers) {
        for (int i = 0; i < 3; ++i) {
            // Bullet's box test multiplies by the inverse, so a zero component becomes a huge
            // number instead of a division by zero. Straight down, (0,-1,0), gives -1 for y and
            // the large value for x and z, with only the y sign set.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = maxDistance;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const ObjectEntry* e = EntryOf(proxy);
        if (!e || !(e->layerBits & mask) || (!triggers && !e->anySolid)) return true;
        for (ColliderSlot* s : e->colliders) {
            if (!((1u << s->layer) & mask) || (s->trigger && !triggers)) continue;
            const btTransform pose = s->WorldPose();
            float t;
            btVector3 n;
            int tri;
            if (!s->shape.Ray(pose, from, dir, maxDistance, t, n, tri)) continue;
            if (all) {
                RaycastHit h;
                BulletWorld::FillHit(*s, pose, from + dir * t, n, t, tri, h);
                all->push_back(h);
            } else if (t < bestDistance) {
                bestDistance = t;
                best = s;
                // Kept so that FillHit can later work with the same pose the ray was tested
                // against.
                bestPose = pose;
                bestNormal = n;
                bestTriangle = tri;
            }
        }
        return true;
    }
    btVector3 from, dir;
    float maxDistance;
    uint32_t mask;
    bool triggers;
    // Owned by the caller. While it is set, best stays null and the other best fields keep their
    // defaults.
    std::vector<RaycastHit>* all = nullptr;
    ColliderSlot* best = nullptr;
    // Starts far beyond the reach of a query, so the first hit replaces it.
    float bestDistance = 1e30f;
    btTransform bestPose;
    btVector3 bestNormal;
    int bestTriangle = -1;
};

} // namespace hideout
