/*
 * Moves a character's capsule through the Bullet world: sweeps it between two centres, measures
 * the push that frees it from overlaps, looks for walkable ground below a point and puts its
 * collision object where the transform is. The sweep, the contact test and the ground ray share
 * one ControllerFilter, which rejects whole objects first and single colliders after. None of
 * these methods syncs, so the caller brings the world up to date first, and calls PlaceController
 * once it has written the transform.
 */
#include "platform/physics/BulletWorld.h"

#include "platform/core/Transform.h"
#include "platform/physics/BulletWorldShared.h"
#include "platform/physics/Collider.h"

namespace hideout {

// ---------------------------------------------------------------------------------------------
// Character controller support.

namespace {

// Entry judges a whole object, Slot the one collider that was hit. A body's compound can mix
// layers, so an object that passes Entry may still produce a hit that Slot must drop.
struct ControllerFilter {
    const BulletWorld& world;
    const ColliderSlot& cc;
    bool Entry(const ObjectEntry* e) const { return e && e->anySolid && world.PairAllowed(cc.ownEntry, *e); }
    ColliderSlot* Slot(const ObjectEntry* e, int index) const {
        ColliderSlot* s = e ? BulletWorld::SlotOf(*e, index) : nullptr;
        return s && !s->trigger && world.LayersCollide(cc.layer, s->layer) ? s : nullptr;
    }
};

struct ControllerSweep : btCollisionWorld::ConvexResultCallback {
    ControllerSweep(const ControllerFilter& f, const btVector3& dir) : filter(f), dir(dir) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Entry(EntryOf(proxy)); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Returning the current fraction unchanged ignores a hit while the sweep goes on looking
        // for others.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // For a compound Bullet passes the child's index in the triangle field. Without shape info
        // the index is -1 and SlotOf has only the object to go by.
        ColliderSlot* s =
            filter.Slot(EntryOf(r.m_hitCollisionObject), r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!s) return m_closestHitFraction;
        btVector3 n =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() < 1e-12f) return m_closestHitFraction;
        n.normalize();
        // Touching surfaces the capsule slides along or leaves do not stop it.
        if (n.dot(dir) >= -1e-3f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        result.slot = s;
        result.fraction = r.m_hitFraction;
        result.point = r.m_hitPointLocal;
        result.normal = n;
        return m_closestHitFraction;
    }
    const ControllerFilter& filter;
    btVector3 dir;
    SweepResult result;
};

struct ControllerContacts : btCollisionWorld::ContactResultCallback {
    ControllerContacts(const ControllerFilter& f, const btCollisionObject* self) : filter(f), self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Entry(EntryOf(proxy)); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        if (!filter.Slot(EntryOf(other), selfFirst ? index1 : index0)) return 0;
        // Bullet's distance is negative while shapes overlap, so -0.05 means 0.05 deep. Separated
        // points come out negative here and never beat the starting 0.
        const float depth = -cp.getDistance();
        if (depth > deepest) {
            deepest = depth;
            // Bullet's normal points from B towards A. That is the way out when the capsule is A,
            // and must be flipped when it is B.
            push = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
    const ControllerFilter& filter;
    const btCollisionObject* self;
    float deepest = 0;
    btVector3 push{0, 0, 0};
};

} // namespace

bool BulletWorld::SweepController(ColliderSlot& cc, const btVector3& from, const btVector3& to, SweepResult& hit) {
    const btVector3 delta = to - from;
    // On every false return `hit` keeps what the caller had in it.
    if (delta.length2() < 1e-14f || !cc.own) return false;
    ControllerFilter filter{*this, cc};
    ControllerSweep sweep(filter, delta.normalized());
    const btQuaternion upright = btQuaternion::getIdentity();
    world_->convexSweepTest(static_cast<const btConvexShape*>(cc.shape.shape.get()), btTransform(upright, from),
                            btTransform(upright, to), sweep, 0);
    if (!sweep.result.slot) return false;
    hit = sweep.result;
    return true;
}

btVector3 BulletWorld::Depenetrate(ColliderSlot& cc, const btVector3& center) {
    btVector3 total(0, 0, 0);
    if (!cc.own) return total;
    ControllerFilter filter{*this, cc};
    // The passes below move the real collision object, so its layer counts as changed even though
    // the object ends at `center`.
    Touched(BitOf(cc.layer));
    // Each pass undoes only the deepest contact, so a capsule wedged in a corner needs several.
    // After four passes the sum so far is returned, even if some overlap is left.
    for (int pass = 0; pass < 4; ++pass) {
        cc.own->setWorldTransform(btTransform(btQuaternion::getIdentity(), center + total));
        ControllerContacts contacts(filter, cc.own.get());
        world_->contactTest(cc.own.get(), contacts);
        if (contacts.deepest <= 1e-4f || contacts.push.length2() < 1e-12f) break;
        // The extra 1e-3 leaves a small gap, so the next pass does not find the same surface
        // again: a depth of 0.05 gives a push of 0.051.
        total += contacts.push.normalized() * (contacts.deepest + 1e-3f);
    }
    // Only the offset is handed back; applying it is left to the caller.
    cc.own->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
    return total;
}

bool BulletWorld::ControllerGround(ColliderSlot& cc, const btVector3& from, float length, float minUp) {
    ControllerFilter filter{*this, cc};
    const btVector3 dir(0, -1, 0);
    // Serves as storage for the ray and its best hit. The mask and trigger arguments have no
    // effect here, because Filtered does its own checks.
    RayQuery query(from, dir, length, 0xffffffffu, false);
    // Same pass as a ray query, with the controller's filter.
    struct Filtered : btBroadphaseRayCallback {
        RayQuery& q;
        const ControllerFilter& f;
        // Bullet's tree walk reads these fields from the callback it is given, so they must be
        // copied from the prepared query.
        Filtered(RayQuery& q, const ControllerFilter& f) : q(q), f(f) {
            for (int i = 0; i < 3; ++i) {
                m_rayDirectionInverse[i] = q.m_rayDirectionInverse[i];
                m_signs[i] = q.m_signs[i];
            }
            m_lambda_max = q.m_lambda_max;
        }
        bool process(const btBroadphaseProxy* proxy) override {
            const ObjectEntry* e = EntryOf(proxy);
            if (!f.Entry(e)) return true;
            for (ColliderSlot* s : e->colliders) {
                if (s->trigger || !f.world.LayersCollide(f.cc.layer, s->layer)) continue;
                const btTransform pose = s->WorldPose();
                float t;
                btVector3 n;
                int tri;
                if (s->shape.Ray(pose, q.from, q.dir, q.maxDistance, t, n, tri) && t < q.bestDistance) {
                    q.bestDistance = t;
                    q.best = s;
                    q.bestNormal = n;
                }
            }
            return true;
        }
    } filtered(query, filter);
    broadphase_->rayTest(from, from + dir * length, filtered);
    // Only the nearest hit counts: a steep face above flat ground gives false.
    return query.best && query.bestNormal.normalized().y() >= minUp;
}

void BulletWorld::PlaceController(ColliderSlot& cc) {
    if (cc.own) {
        Touched(BitOf(cc.layer));
        cc.own->setWorldTransform(cc.PoseFromTransform());
        // The box is computed from the object's current pose, so this must follow
        // setWorldTransform. With the old box, broadphase queries would look for the capsule where
        // it used to be.
        world_->updateSingleAabb(cc.own.get());
    }
    cc.chain.Record(cc.collider->transform(), nullptr);
    // Clears the slot's quick check and marks the world stale, so the next sync looks at this
    // collider in full.
    Unwatch(cc);
}

} // namespace hideout
