/*
 * Keeps one collider registered with its physics world and answers geometric questions about it
 * alone. Enabling stores the current world and adds the collider there; every later call uses that
 * stored world, and setters reach it through Edited, which marks it stale. Bounds, nearest point
 * and ray test share WithShape, which passes a callback either the registered shape, after a sync,
 * or one described on the spot. The two that return geometry set a fallback first, because the
 * callback may not run.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hideout {

namespace {

constexpr float kMaxDistance = 1e5f;

// Calls fn(shape, pose) with the collider's current geometry; false when it has none.
template <class Fn>
bool WithShape(const Collider& c, ColliderSlot* slot, PhysicsWorld* world, Fn&& fn) {
    // The sync comes first so that validity and pose are read after pending edits and transform
    // changes are in.
    if (slot && world) {
        world->bullet().SyncForQuery();
        if (!c.isActiveAndEnabled() || !slot->valid) return false;
        fn(slot->shape, slot->WorldPose());
        return true;
    }
    // Without a slot the shape lives only on this stack frame, so fn must not keep references to
    // it.
    ShapeInstance shape;
    btTransform pose;
    if (!BulletWorld::DescribeDetached(c, shape, pose)) return false;
    fn(shape, pose);
    return true;
}

} // namespace

Collider::Collider() { receivesFrameSteps_ = false; }

void Collider::Edited() {
    if (slot_ && world_) world_->bullet().MarkStale();
}

Collider::~Collider() {
    if (slot_ && world_) world_->bullet().RemoveCollider(*this);
}

void Collider::OnEnable() {
    world_ = &PhysicsWorld::Current();
    world_->bullet().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->bullet().RemoveCollider(*this);
}

Bounds Collider::bounds() const {
    // Stays a zero-size box at the object's position when there is no shape.
    Bounds out(transform()->position(), Vector3::zero());
    WithShape(*this, slot_, world_, [&](const ShapeInstance& shape, const btTransform& pose) {
        btVector3 mn, mx;
        shape.Aabb(pose, mn, mx);
        out = Bounds::MinMax(FromBt(mn), FromBt(mx));
    });
    return out;
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
    Vector3 out = point;
    WithShape(*this, slot_, world_, [&](const ShapeInstance& shape, const btTransform& pose) {
        bool inside;
        out = FromBt(shape.ClosestPoint(pose, ToBt(point), inside));
    });
    return out;
}

Rigidbody* Collider::attachedRigidbody() const {
    // A registered collider reports the body its slot is tied to; the hierarchy is searched only
    // when there is no slot.
    if (slot_) return slot_->body ? slot_->body->rb : nullptr;
    if (dynamic_cast<const CharacterController*>(this)) return nullptr;
    return GetComponentInParent<Rigidbody>(true);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const Vector3 o = ray.origin, d = ray.direction;
    // The negated comparison also rejects a NaN distance, while infinity passes and is capped
    // below.
    if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.z) || !(maxDistance >= 0.0f)) return false;
    const float length = d.magnitude();
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    // A unit direction makes t a world distance: with direction (0,0,5) and t = 3 the hit lies 3
    // units away, not 15.
    const btVector3 from = ToBt(o), dir = ToBt(d / length);
    bool found = false;
    WithShape(*this, slot_, world_, [&](const ShapeInstance& shape, const btTransform& pose) {
        float t;
        btVector3 n;
        int tri;
        if (!shape.Ray(pose, from, dir, std::min(maxDistance, kMaxDistance), t, n, tri)) return;
        found = true;
        const btVector3 p = from + dir * t;
        hit.point = FromBt(p);
        hit.normal = FromBt(n.normalized());
        hit.distance = t;
        hit.collider = const_cast<Collider*>(this);
        hit.rigidbody = attachedRigidbody();
        hit.triangleIndex = tri;
        // The hit point goes back into the shape's local space for the uv lookup; a negative
        // triangle index means there is no uv.
        hit.textureCoord = tri >= 0 ? shape.TextureCoord(tri, pose.invXform(p)) : Vector2();
    });
    return found;
}

} // namespace hideout
