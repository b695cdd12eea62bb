/*
 * Mirrors colliders, rigid bodies and joints into a Bullet world and writes simulated poses back
 * to their transforms. Solid convex colliders below a body become children of its compound shape;
 * triggers, non-convex shapes and colliders without a body get a collision object of their own.
 * Edits are found by comparing recorded snapshots in Bring, which syncs bodies, then colliders,
 * then rebuilds dirty bodies, then joints, since each stage relies on the one before. Step syncs,
 * simulates, sweeps fast triggers, writes back and last gathers contacts. Slots refer to each
 * other by raw pointer, so whatever removes one must first unhook it from the others.
 */
#include "platform/physics/BulletWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/mesh/Mesh.h"
#include "platform/physics/BulletWorldShared.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"

namespace hideout {

namespace {

// DampingFor is worked out for this step length, while Step uses the length it is given; with
// another length the drag formula is matched only approximately.
constexpr float kFixedStep = 0.02f;
constexpr float kDegToRad = 0.0174532925f;

// Our drag takes v to v / (1 + drag * dt) each step; Bullet's damping d takes it to v * (1 - d)^dt.
float DampingFor(float drag) {
    // The negated comparison also catches NaN. Zero, negative and infinite drag all mean no
    // damping.
    if (!(drag > 0.0f) || !std::isfinite(drag)) return 0.0f;
    // Drag 1 gives 1 - (1 / 1.02)^50, about 0.628; over one 0.02 s step Bullet then scales the
    // velocity by 0.372^0.02, about 0.980, which is 1 / 1.02 again.
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + kFixedStep * drag), 1.0f / kFixedStep), 0.0f, 1.0f);
}

// Both w = 1 and w = -1 stand for no rotation, hence the inner fabs. The origin may be off by
// about 0.00001 units.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-10f && std::fabs(std::fabs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

// Counts the ancestors, 0 for a root. Step sorts by it so that parents are written before their
// children.
int DepthOf(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

// Orthonormal frame whose x is `x` and whose z is as close to `z` as possible.
btMatrix3x3 FrameFromAxes(btVector3 x, btVector3 z) {
    if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
    x.normalize();
    // Removes the part of z that runs along x, so x keeps its direction exactly and z gives way.
    z = z - x * z.dot(x);
    // Nothing is left when z was zero or parallel to x; any perpendicular direction then serves.
    if (z.length2() < 1e-12f) {
        btVector3 y;
        btPlaneSpace1(x, y, z);
    }
    z.normalize();
    const btVector3 y = z.cross(x);
    // The constructor takes its numbers row by row, so the three axes end up as the columns.
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

} // namespace

// The centre in `desc` already carries the scale, so it is only rotated and moved here. With
// `upright` the centre still turns with the object but the shape itself stays unrotated, as
// character controllers need.
btTransform ShapePose(const Collider& c, const ShapeDesc& desc, bool upright) {
    const Transform* t = c.transform();
    const Quaternion rot = t->rotation();
    const Vector3 center = t->position() + rot * desc.center;
    return btTransform(upright ? btQuaternion::getIdentity() : ToBt(rot), ToBt(center));
}

// ---------------------------------------------------------------------------------------------
// Entries and slots.

void ObjectEntry::Refresh() {
    // Everything is recomputed from the slots, because the colliders of one compound may differ in
    // layer. Call it after the collider list, or the layer or trigger flag of a slot in it,
    // changes.
    layerBits = 0;
    anySolid = anyTrigger = false;
    for (const ColliderSlot* s : colliders) {
        layerBits |= 1u << (s->layer & 31);
        (s->trigger ? anyTrigger : anySolid) = true;
    }
}

// A compound child answers with its body's shared entry, other colliders with their own. The
// result is null when no collision object exists, as for an unusable shape.
ObjectEntry* ColliderSlot::entry() {
    if (inCompound) return body ? &body->entry : nullptr;
    return own ? &ownEntry : nullptr;
}

// Prefers the pose Bullet holds and falls back to the transform while the body waits for its
// rebuild or the collider has no object.
btTransform ColliderSlot::WorldPose() const {
    if (inCompound && body && body->body) return body->body->getWorldTransform() * local;
    if (own) return own->getWorldTransform();
    return PoseFromTransform();
}

btTransform ColliderSlot::PoseFromTransform() const { return ShapePose(*collider, shape.desc, controller != nullptr); }

// A compound child is placed relative to its body, so its chain ends at the body's transform:
// moves above that point are the body's concern. For the others null lets the chain run on to the
// root.
const Transform* ColliderSlot::chainStop() const { return inCompound && body ? body->rb->transform() : nullptr; }

ColliderSlot* BulletWorld::SlotOf(const ObjectEntry& e, int childIndex) {
    if (e.colliders.empty()) return nullptr;
    // With one collider the child index is not needed, and there may be no compound to give one.
    if (e.kind != ObjectEntry::Kind::Body || e.colliders.size() == 1) return e.colliders.front();
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < e.colliders.size())
        return e.colliders[static_cast<size_t>(childIndex)];
    // A body with several colliders and an index outside the list cannot be resolved; callers must
    // expect null.
    return nullptr;
}

// Proxies without an entry never pair up.
bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const ObjectEntry* a = EntryOf(p0);
    const ObjectEntry* b = EntryOf(p1);
    return a && b && world->PairAllowed(*a, *b);
}

bool BulletWorld::PairAllowed(const ObjectEntry& a, const ObjectEntry& b) const {
    if (&a == &b || a.phantom || b.phantom) return false;
    // Two entries that do not move can have nothing new to report to each other.
    if (!a.moving() && !b.moving()) return false;
    // Parts of one body ignore each other, including a trigger that has its own object below that
    // body.
    if (a.body && a.body == b.body) return false;
    bool layers = false;
    // Visits the set bits from the lowest up: layer bits 10010 test layers 1 and 4. One colliding
    // pair of layers is enough for the whole entry, so code that needs an answer for a single
    // collider must check its layer again, as AllHits does.
    for (uint32_t bits = a.layerBits; bits && !layers; bits &= bits - 1)
        layers = (collide_[__builtin_ctz(bits)] & b.layerBits) != 0;
    if (!layers) return false;
    // A character controller does not collide with entries that hang below its own transform; the
    // next line is the same test with the roles swapped.
    if (a.controller && b.transform && b.transform->IsChildOf(a.controller->transform())) return false;
    if (b.controller && a.transform && a.transform->IsChildOf(b.controller->transform())) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// World.

BulletWorld::BulletWorld(PhysicsWorld& owner) : owner_(owner) {
    // Bullet's pools of contact manifolds and pair algorithms come at 4096 each (3.5 MB); a level
    // needs a few dozen, and past the pool Bullet takes them from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(btVector3(0, 0, 0)); // per body, see ApplyParams
    // Bullet then refreshes the bounding boxes of active objects only, so code here that moves an
    // object calls updateSingleAabb itself.
    world_->setForceUpdateAllAabbs(false);
    filter_.world = this;
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    // At first all 32 layers collide with each other. Word a holds one bit for each layer b, and
    // both halves of the matrix are kept equal.
    std::fill(std::begin(collide_), std::end(collide_), 0xffffffffu);
}

BulletWorld::~BulletWorld() {
    // Normally empty: components leave before the engine's services go.
    for (auto& j : joints_) {
        // Constraints refer to bodies and bodies to collider shapes, so they go in that order.
        // Clearing slot_ and world_ keeps components that outlive the world from pointing at freed
        // slots.
        RemoveConstraint(*j);
        j->joint->slot_ = nullptr;
        j->joint->world_ = nullptr;
    }
    for (auto& b : bodies_) {
        Unbuild(*b);
        b->rb->slot_ = nullptr;
        b->rb->world_ = nullptr;
    }
    for (auto& s : colliders_) {
        DestroyOwn(*s);
        s->collider->slot_ = nullptr;
        s->collider->world_ = nullptr;
    }
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
}

// Finds the nearest registered body, starting at the collider's own object and walking up. Bodies
// without a slot in this world are passed over, and a character controller never belongs to a
// body.
BodySlot* BulletWorld::FindBody(const Collider& c) const {
    if (dynamic_cast<const CharacterController*>(&c)) return nullptr;
    for (GameObject* go = c.gameObject(); go; go = go->parentObject())
        if (Rigidbody* rb = go->GetComponent<Rigidbody>(); rb && rb->slot_ && rb->world_ == &owner_) return rb->slot_;
    return nullptr;
}

void BulletWorld::AddCollider(Collider& c) {
    if (c.slot_) return;
    auto owned = std::make_unique<ColliderSlot>();
    ColliderSlot& s = *owned;
    s.collider = &c;
    s.controller = dynamic_cast<CharacterController*>(&c);
    s.transform = c.transform();
    s.object = c.gameObject();
    s.id = c.instanceId();
    s.index = colliders_.size();
    s.layer = c.gameObject()->layer();
    // A controller counts as solid whatever its trigger flag says.
    s.trigger = !s.controller && c.isTrigger();
    s.scale = c.transform()->lossyScale();
    ShapeDesc desc;
    c.Describe(s.scale, desc);
    c.Fields(s.fields);
    // A collider without a usable shape keeps its slot but gets no collision object; SyncCollider
    // builds it again once its description changes.
    s.valid = s.shape.Build(desc);
    if (!s.valid) Log::Warning("Collider without a usable shape on " + c.gameObject()->name());
    c.slot_ = &s;
    c.transform()->AddWatch();
    colliders_.push_back(std::move(owned));
    // watch_ runs parallel to colliders_: both must grow, shrink and swap together, as Bring reads
    // them with the same index.
    watch_.emplace_back();
    Attach(s);
}

void BulletWorld::RemoveCollider(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    DropContactsOf(s->id);
    // The body's list and the Bullet object hold pointers into this slot, so they are released
    // before it is freed.
    Detach(*s);
    c.slot_ = nullptr;
    c.transform()->RemoveWatch();
    stale_ = true;
    // The last slot fills the gap: removing index 1 of 4 moves slot 3 to 1, and its stored index
    // must follow. This changes the order of the list, so indices must not be kept elsewhere.
    const size_t i = s->index;
    if (i + 1 != colliders_.size()) {
        colliders_[i] = std::move(colliders_.back());
        colliders_[i]->index = i;
        watch_[i] = watch_.back();
    }
    colliders_.pop_back();
    watch_.pop_back();
}

// Decides where a collider lives from its body, shape, trigger flag and validity, which must all
// be set by now. Its own object is created at once, whereas a compound child appears only when the
// body is next rebuilt.
void BulletWorld::Attach(ColliderSlot& s) {
    s.body = FindBody(*s.collider);
    if (s.body) s.body->attached.push_back(&s);
    if (s.body && s.valid && !s.trigger && s.shape.isConvex()) {
        s.inCompound = true;
        MarkDirty(*s.body);
    } else {
        s.inCompound = false;
        if (s.valid) CreateOwn(s);
    }
    // Comes after inCompound is set, since chainStop depends on it. The recorded chain is the
    // baseline for later comparisons.
    s.chain.Record(s.collider->transform(), s.chainStop());
    Unwatch(s);
}

// Undoes Attach and leaves the slot registered without body or object, ready to be attached again
// or freed.
void BulletWorld::Detach(ColliderSlot& s) {
    DestroyOwn(s);
    if (s.body) {
        auto& list = s.body->attached;
        list.erase(std::remove(list.begin(), list.end(), &s), list.end());
        // Drops the body's compound now, because it points at this collider's shape, which the
        // caller may replace next.
        if (s.inCompound) MarkDirty(*s.body);
    }
    s.body = nullptr;
    s.inCompound = false;
    // The slot has already left the attached list, so Unbuild did not reset its index.
    s.childIndex = -1;
}

void BulletWorld::CreateOwn(ColliderSlot& s) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.shape.shape.get());
    obj->setWorldTransform(s.PoseFromTransform());
    ObjectEntry& e = s.ownEntry;
    // Starts from a blank entry so that nothing of an earlier object remains; the fields below
    // must be filled before moving() and Refresh() are asked.
    e = ObjectEntry{};
    e.kind = s.controller ? ObjectEntry::Kind::Controller : ObjectEntry::Kind::Collider;
    e.object = obj.get();
    e.colliders = {&s};
    e.body = s.body;
    e.controller = s.controller;
    e.transform = s.collider->transform();
    e.Refresh();
    // The entry sits in a slot allocated on its own, so this pointer stays valid when colliders_
    // is reordered.
    obj->setUserPointer(&e);
    int flags = 0;
    // An entry that can move is kinematic and kept awake, so Bullet goes on updating its box. The
    // others are static and start asleep.
    if (e.moving()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        obj->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        obj->setActivationState(ISLAND_SLEEPING);
    }
    // Overlaps are still found, but the solver does not push anything apart.
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    s.own = std::move(obj);
    Touched(e.layerBits);
    // Adding the object can run the pair filter at once, so its entry and user pointer are
    // complete before this call.
    world_->addCollisionObject(s.own.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void BulletWorld::DestroyOwn(ColliderSlot& s) {
    if (s.own) {
        // Read the layers before the entry is blanked below, or the change would be reported for
        // no layer.
        Touched(s.ownEntry.layerBits);
        world_->removeCollisionObject(s.own.get());
        s.own.reset();
    }
    s.ownEntry = ObjectEntry{};
}

void BulletWorld::MoveSlot(ColliderSlot& s) {
    Touched(BitOf(s.layer));
    if (s.inCompound) {
        BodySlot& b = *s.body;
        // Rebuild places all children anew, so a body waiting for it needs nothing here.
        if (!b.body || s.childIndex < 0) return; // rebuilt later
        // The child pose is relative to Bullet's body frame, whose origin is the centre of mass
        // and not the object's origin.
        s.local = b.body->getWorldTransform().inverse() * s.PoseFromTransform();
        if (!b.compound) {
            MarkDirty(b); // a lone shape moved off the centre of mass
            return;
        }
        // Only the child moves: centre of mass and inertia stay as the last Rebuild computed them.
        b.compound->updateChildTransform(s.childIndex, s.local, true);
        world_->updateSingleAabb(b.body.get());
    } else if (s.own) {
        s.own->setWorldTransform(s.PoseFromTransform());
        world_->updateSingleAabb(s.own.get());
    }
}

void BulletWorld::AddBody(Rigidbody& rb) {
    if (rb.slot_) return;
    auto owned = std::make_unique<BodySlot>();
    BodySlot& b = *owned;
    b.rb = &rb;
    b.id = rb.instanceId();
    b.index = bodies_.size();
    b.entry.kind = ObjectEntry::Kind::Body;
    b.entry.body = &b;
    b.entry.transform = rb.transform();
    b.applied = ReadParams(b);
    b.chain.Record(rb.transform(), nullptr);
    b.scale = rb.transform()->lossyScale();
    // FindBody recognises a body by its slot, so this must be set before the colliders below are
    // looked up.
    rb.slot_ = &b;
    rb.transform()->AddWatch();
    bodies_.push_back(std::move(owned));
    // Makes each joint look up its own body again at the next sync.
    ++bodyGeneration_;
    // Colliders below now belong to this body.
    for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>(true)) {
        if (!c->slot_ || c->world_ != &owner_) continue;
        ColliderSlot& s = *c->slot_;
        // A collider nearer to another registered body keeps that one; the rest leave their former
        // body, if any, and join this one.
        if (FindBody(*c) != s.body) {
            Detach(s);
            Attach(s);
        }
    }
    // Set even when no collider joined, so that a body without shapes is built too.
    b.dirty = true;
    stale_ = true;
}

void BulletWorld::RemoveBody(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b) return;
    Unbuild(*b);
    // Cleared before the colliders are attached again, so that FindBody passes this body over and
    // finds the next one up, or none.
    rb.slot_ = nullptr;
    rb.transform()->RemoveWatch();
    stale_ = true;
    ++bodyGeneration_;
    // Detach erases from the body's own list, so the loop walks a copy.
    const auto attached = b->attached;
    for (ColliderSlot* s : attached) {
        Detach(*s);
        Attach(*s);
    }
    // Unbuild has removed the constraints; these pointers would otherwise outlive the slot, and a
    // later slot at the same address could pass for the old one.
    for (auto& j : joints_) {
        if (j->a == b) j->a = nullptr;
        if (j->b == b) j->b = nullptr;
    }
    const size_t i = b->index;
    if (i + 1 != bodies_.size()) {
        bodies_[i] = std::move(bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
}

// Takes the Bullet body out at once and leaves the rebuild to the next Bring, so several edits
// between two syncs cost a single rebuild.
void BulletWorld::MarkDirty(BodySlot& b) {
    Unbuild(b);
    b.dirty = true;
    stale_ = true;
}

void BulletWorld::Unbuild(BodySlot& b) {
    if (!b.body) return;
    // A constraint holds references to its bodies, so it has to leave the world before they do.
    RemoveConstraintsOf(b);
    Touched(b.entry.layerBits);
    // The velocities are kept in the component while there is no Bullet body; Rebuild starts a
    // dynamic body with them.
    b.rb->velocity_ = FromBt(b.body->getLinearVelocity());
    b.rb->angularVelocity_ = FromBt(b.body->getAngularVelocity());
    world_->removeRigidBody(b.body.get());
    // The body goes before the compound or empty shape it uses.
    b.body.reset();
    b.compound.reset();
    b.empty.reset();
    b.entry.object = nullptr;
    b.entry.colliders.clear();
    for (ColliderSlot* s : b.attached) s->childIndex = -1;
}

// Takes a snapshot for SyncBody to compare with the applied one. Gravity is part of it, so a
// change of the world's gravity reaches each body as a changed setting.
BodySlot::Params BulletWorld::ReadParams(const BodySlot& b) const {
    const Rigidbody& rb = *b.rb;
    BodySlot::Params p;
    p.mass = rb.mass;
    p.drag = rb.drag;
    p.angularDrag = rb.angularDrag;
    p.useGravity = rb.useGravity;
    p.kinematic = rb.kinematic_;
    p.constraints = rb.constraints;
    p.mode = rb.collisionDetectionMode;
    p.gravity = owner_.gravity;
    return p;
}

// Gives the pose of Bullet's body frame, the object's pose shifted by the centre of mass. An
// unrotated object at (5, 0, 0) with its centre of mass at (0, 1, 0) gives (5, 1, 0).
btTransform BulletWorld::ObjectFrame(const BodySlot& b) const {
    const Transform* t = b.rb->transform();
    return btTransform(ToBt(t->rotation()), ToBt(t->position())) * btTransform(btQuaternion::getIdentity(), b.com);
}

void BulletWorld::Rebuild(BodySlot& b) {
    Unbuild(b);
    Rigidbody& rb = *b.rb;
    Transform* t = rb.transform();
    const BodySlot::Params p = ReadParams(b);
    b.scale = t->lossyScale();
    const btTransform object(ToBt(t->rotation()), ToBt(t->position()));

    // Centre of mass: volume-weighted centre of the solid colliders (of the triggers when
    // there are only triggers).
    btVector3 sum(0, 0, 0);
    float volume = 0;
    // The second pass runs only when the first found no solid collider; it counts the triggers
    // instead.
    for (int pass = 0; pass < 2 && volume == 0; ++pass) {
        for (ColliderSlot* s : b.attached) {
            if (!s->valid || !s->shape.isConvex() || s->trigger != (pass == 1)) continue;
            // The floor lets a shape without volume still count, so a body made of such shapes
            // does not fall back to the object's origin.
            const float v = std::max(s->shape.Volume(), 1e-9f);
            sum += object.invXform(s->PoseFromTransform().getOrigin()) * v;
            volume += v;
        }
    }
    // Volumes 1 at x = 0 and 3 at x = 2 put the centre at 6 / 4 = 1.5.
    b.com = volume > 0 ? sum / volume : btVector3(0, 0, 0);
    const btTransform frame = object * btTransform(btQuaternion::getIdentity(), b.com);
    const btTransform inv = frame.inverse();

    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.attached.size()));
    b.entry.colliders.clear();
    for (ColliderSlot* s : b.attached) {
        if (!s->inCompound) continue;
        s->local = inv * s->PoseFromTransform();
        // Child number and position in entry.colliders must stay equal, since SlotOf uses one to
        // look up the other.
        s->childIndex = b.compound->getNumChildShapes();
        b.compound->addChildShape(s->local, s->shape.shape.get());
        b.entry.colliders.push_back(s);
        s->chain.Record(s->collider->transform(), t);
        Unwatch(*s);
    }
    // A body with no solid convex collider still needs a Bullet body to move, but PairAllowed
    // refuses it all pairs.
    b.entry.phantom = b.entry.colliders.empty();
    btCollisionShape* shape = b.compound.get();
    if (b.entry.phantom) {
        b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    } else if (b.entry.colliders.size() == 1 && IsIdentity(b.entry.colliders.front()->local)) {
        // One collider at the centre of mass: its own shape, which Bullet's swept (continuous)
        // integration needs.
        shape = b.entry.colliders.front()->shape.shape.get();
        // MoveSlot takes a missing compound as the sign that the lone shape cannot be shifted in
        // place and asks for a rebuild.
        b.compound.reset();
    }
    // Bullet treats mass 0 as immovable, which suits kinematic bodies alone. A dynamic body gets
    // at least 0.0001, so mass -5 becomes 0.0001, and a mass that is not finite becomes 1.
    const float mass = p.kinematic ? 0.0f : std::max(std::isfinite(p.mass) ? p.mass : 1.0f, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!p.kinematic) {
        // An empty shape has no inertia to compute, so the body turns like a solid sphere of
        // radius 0.1: mass 2 gives 0.4 * 2 * 0.01 = 0.008 on each axis.
        if (b.entry.phantom)
            inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.01f);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = frame;
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    b.body = std::make_unique<btRigidBody>(info);
    b.entry.object = b.body.get();
    b.body->setUserPointer(&b.entry);
    int flags = b.body->getCollisionFlags();
    if (p.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.entry.phantom) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.body->setCollisionFlags(flags);
    // Without this flag, adding the body would overwrite its gravity with the world's, which is
    // zero; ApplyParams sets it for each body.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (p.kinematic) b.body->setActivationState(DISABLE_DEACTIVATION);
    world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.entry.Refresh();
    Touched(b.entry.layerBits);
    ApplyParams(b, p);
    if (!p.kinematic) {
        // Multiplying by the factor drops velocity along frozen axes; ApplyParams must have set
        // the factors first.
        b.body->setLinearVelocity(ToBt(rb.velocity_) * b.body->getLinearFactor());
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_) * b.body->getAngularFactor());
        if (!b.pendingForce.isZero()) b.body->applyCentralForce(b.pendingForce);
        if (!b.pendingTorque.isZero()) b.body->applyTorque(b.pendingTorque);
    }
    // Cleared for kinematic bodies as well, which drop the waiting force and torque without using
    // them.
    b.pendingForce.setZero();
    b.pendingTorque.setZero();
    b.dirty = false;
    // Tells SyncJoint that a constraint made for the previous Bullet body, or its centre of mass,
    // no longer fits.
    ++b.generation;
    b.depth = DepthOf(t);
    b.chain.Record(t, nullptr);
}

void BulletWorld::ApplyParams(BodySlot& b, const BodySlot::Params& p) {
    // Recorded even without a Bullet body, so the next comparison starts from the latest settings.
    b.applied = p;
    if (!b.body) return;
    btRigidBody& body = *b.body;
    body.setDamping(DampingFor(p.drag), DampingFor(p.angularDrag));
    body.setGravity(p.useGravity && !p.kinematic ? ToBt(p.gravity) : btVector3(0, 0, 0));
    namespace RC = RigidbodyConstraints;
    // A factor of 0 blocks motion along or about an axis and 1 leaves it free.
    auto open = [c = p.constraints](uint32_t frozen) { return (c & frozen) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(open(RC::FreezePositionX), open(RC::FreezePositionY), open(RC::FreezePositionZ)));
    body.setAngularFactor(btVector3(open(RC::FreezeRotationX), open(RC::FreezeRotationY), open(RC::FreezeRotationZ)));
    float radius = 0;
    // Takes the largest inscribed sphere among the colliders as the swept sphere.
    for (const ColliderSlot* s : b.entry.colliders) radius = std::max(radius, s->shape.InscribedRadius());
    if (b.continuous() && !b.entry.phantom && radius > 0) {
        // With radius 0.5, Bullet sweeps the body once it moves more than 0.25 in a step.
        body.setCcdMotionThreshold(0.5f * radius);
        body.setCcdSweptSphereRadius(radius);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    // A sleeping body would not react to new gravity or freed axes until something else woke it.
    if (!p.kinematic) body.activate(true);
}

// ---------------------------------------------------------------------------------------------
// Sync: transforms and fields into Bullet.

bool BulletWorld::UpToDate() const {
    return !stale_ && seenMoves_ == Transform::watchedMoves() && seenLayers_ == GameObject::layerChanges() &&
           seenMeshes_ == Mesh::changes();
}

void BulletWorld::Sync(bool beforeStep) {
    ++askedSyncs_;
    Bring(beforeStep, true);
}

// Equal results for the same mask mean that no reported change touched those layers in between:
// since the counters never fall, an unchanged sum means each one is unchanged. Results for
// different masks cannot be compared.
uint64_t BulletWorld::QueryVersion(uint32_t layerMask) {
    SyncForQuery();
    uint64_t sum = 0; // of counters that only rise
    for (; layerMask; layerMask &= layerMask - 1) sum += layerChanges_[__builtin_ctz(layerMask)];
    return sum;
}

void BulletWorld::SyncForQuery() {
    // A query needs the shapes where they are and as they are set: nothing to do while no watched
    // transform moved, no layer or mesh changed and no collider was added, removed or edited. The
    // settings of rigid bodies and the joints, which only the simulation reads, come in before each step.
    ++askedSyncs_;
    if (!UpToDate()) Bring(false, false);
}

void BulletWorld::Bring(bool beforeStep, bool joints) {
    // Up to date, only what a query does not see can have changed: the settings and pending moves
    // of rigid bodies, and joints. The colliders are as the last sync left them.
    const bool settled = UpToDate();
    if (!settled) ++fullSyncs_;
    // Read before the work starts, so a change made while syncing still differs from the stored
    // numbers and is picked up next time.
    const uint64_t moves = Transform::watchedMoves(), layers = GameObject::layerChanges(), meshes = Mesh::changes();
    // While no setting changed, a collider can only have moved.
    const bool sameSettings = !settingsEdited_ && layers == seenLayers_ && meshes == seenMeshes_;
    if (matrixDirty_) {
        matrixDirty_ = false;
        auto& objects = world_->getCollisionObjectArray();
        // Bullet keeps pairs it has already accepted, so each proxy is refreshed to put them
        // through the new matrix.
        for (int i = 0; i < objects.size(); ++i) world_->refreshBroadphaseProxy(objects[i]);
        Touched(~0u);
    }
    // Bodies come first, as a changed scale makes their colliders due for a look in the loop
    // below.
    for (auto& b : bodies_) SyncBody(*b, beforeStep);
    for (size_t i = 0; i < colliders_.size() && !settled; ++i) {
        const Watch& w = watch_[i];
        if (w.simple) {
            // A collider on the body's own transform moves with the body, so a new version there
            // does not count as a move of its own.
            const bool samePose = w.onBody || w.t->worldVersion() == w.version;
            if (samePose && sameSettings) continue;
            // Some setting changed somewhere; comparing this collider's own layer, flag and fields
            // avoids a full SyncCollider for those not concerned.
            if (samePose && w.object->layer() == w.layer && w.collider->isTrigger() == w.triggerField) {
                ColliderFields fields;
                w.collider->Fields(fields);
                if (fields == w.fields) continue;
            }
        }
        SyncCollider(*colliders_[i]);
        Rewatch(i);
    }
    // Runs after the colliders, so that all reasons for a rebuild are gathered, and before the
    // joints, which need the finished bodies.
    for (auto& b : bodies_)
        if (b->dirty) Rebuild(*b);
    if (joints)
        for (auto& j : joints_) SyncJoint(*j);
    // What the sync itself marked (bodies rebuilt, colliders to look at again) is settled.
    stale_ = false;
    settingsEdited_ = false;
    seenMoves_ = moves;
    seenLayers_ = layers;
    seenMeshes_ = meshes;
}

void BulletWorld::SyncBody(BodySlot& b, bool beforeStep) {
    Transform* t = b.rb->transform();
    const BodySlot::Params p = ReadParams(b);
    if (!b.dirty) {
        // Mass and the kinematic switch affect inertia and collision flags, so they need a new
        // body; the other settings can be changed in place.
        if (p.kinematic != b.applied.kinematic || p.mass != b.applied.mass)
            MarkDirty(b);
        else if (!(p == b.applied))
            ApplyParams(b, p);
    }
    // Nothing on the chain was written while the version reads the same.
    const uint64_t version = t->worldVersion();
    // WriteBack raises the version but records the chain as well, so the comparison finds no
    // change and a simulated pose is not mistaken for a move from outside.
    const auto change = version == b.version ? TransformChain::Change::None : b.chain.Compare(t, nullptr);
    b.version = version;
    if (change != TransformChain::Change::None) {
        b.chain.Record(t, nullptr);
        const Vector3 scale = t->lossyScale();
        // The scale is baked into the shapes, so the attached colliders must be described again
        // even if their own transforms are untouched.
        if (!scale.Equals(b.scale)) {
            b.scale = scale;
            for (ColliderSlot* s : b.attached) {
                s->scaleStale = true;
                Unwatch(*s);
            }
        }
        if (change == TransformChain::Change::Structure) b.depth = DepthOf(t);
        if (b.body) {
            const btTransform frame = ObjectFrame(b);
            b.body->setWorldTransform(frame);
            Touched(b.entry.layerBits);
            // A dynamic body jumps without a trace. A kinematic one keeps its old interpolation
            // pose, because Bullet derives its velocity from the difference to the new one.
            if (!b.applied.kinematic) {
                b.body->setInterpolationWorldTransform(frame);
                b.body->activate(true);
            }
            world_->updateSingleAabb(b.body.get());
        }
    }
    if (beforeStep && b.body && (b.hasMovePosition || b.hasMoveRotation)) {
        const btTransform f = b.body->getWorldTransform();
        // Goes back from the centre of mass to the object's origin, so that a move of position
        // alone or rotation alone keeps the other part as it was.
        btVector3 pos = f.getOrigin() - f.getBasis() * b.com;
        btQuaternion rot = f.getRotation();
        if (b.hasMovePosition) pos = b.movePosition;
        if (b.hasMoveRotation) rot = b.moveRotation;
        const btTransform target = btTransform(rot, pos) * btTransform(btQuaternion::getIdentity(), b.com);
        b.body->setWorldTransform(target);
        Touched(b.entry.layerBits);
        if (!b.applied.kinematic) {
            b.body->setInterpolationWorldTransform(target);
            b.body->activate(true);
        }
        world_->updateSingleAabb(b.body.get());
        b.hasMovePosition = b.hasMoveRotation = false;
        // Makes Step write this pose to the transform even for a kinematic body, which it
        // otherwise leaves out.
        b.moved = true;
    }
}

void BulletWorld::SyncCollider(ColliderSlot& s) {
    Collider& c = *s.collider;
    const Transform* t = s.transform;
    const Transform* stop = s.chainStop();
    const auto change = s.chain.Compare(t, stop);
    ColliderFields fields;
    c.Fields(fields);
    const int layer = s.object->layer();
    const bool trigger = !s.controller && c.isTrigger();
    if (change == TransformChain::Change::None && !s.scaleStale && fields == s.fields && layer == s.layer && trigger == s.trigger)
        return;

    // The owning body is looked up only when the hierarchy changed; AddBody and RemoveBody
    // reattach colliders themselves.
    const bool reattach = change == TransformChain::Change::Structure && FindBody(c) != s.body;
    if (change != TransformChain::Change::None || s.scaleStale) {
        s.scale = t->lossyScale();
        s.scaleStale = false;
    }
    s.fields = fields;
    ShapeDesc desc;
    c.Describe(s.scale, desc);
    const bool reshape = desc != s.shape.desc;
    // A trigger switch can move the collider between compound and own object, so it takes the same
    // route as a new shape or body. Detach must come before Build, while the old shape still
    // exists, and the new layer and flag must be set before Attach reads them.
    if (reattach || reshape || trigger != s.trigger) {
        Detach(s);
        s.layer = layer;
        s.trigger = trigger;
        if (reshape) {
            s.valid = s.shape.Build(desc);
            if (!s.valid) Log::Warning("Collider without a usable shape on " + s.object->name());
        }
        Attach(s);
        return;
    }
    if (layer != s.layer) {
        // Both layers count as changed: the collider vanishes from one and appears in the other.
        Touched(BitOf(s.layer) | BitOf(layer));
        s.layer = layer;
        if (ObjectEntry* e = s.entry()) {
            e->Refresh();
            // The new proxy is filtered afresh, which drops pairs the new layer forbids and finds
            // those it allows.
            if (e->object) world_->refreshBroadphaseProxy(e->object);
        }
    }
    if (change != TransformChain::Change::None) {
        s.chain.Record(t, stop);
        MoveSlot(s);
    }
}

// Stores what Bring compares to skip this collider next time. Call it after SyncCollider, as it
// copies the slot's synced values.
void BulletWorld::Rewatch(size_t index) {
    const ColliderSlot& s = *colliders_[index];
    Watch& w = watch_[index];
    w.t = s.transform;
    w.version = s.transform->worldVersion();
    w.object = s.object;
    w.collider = s.collider;
    w.fields = s.fields;
    w.layer = s.layer;
    // Keeps the raw flag and not s.trigger, which is false for controllers, because Bring compares
    // it with isTrigger().
    w.triggerField = s.collider->isTrigger();
    w.onBody = s.inCompound && s.transform == s.chainStop();
    w.simple = !s.scaleStale;
}

// ---------------------------------------------------------------------------------------------
// Joints.

void BulletWorld::AddJoint(Joint& j) {
    if (j.slot_) return;
    auto owned = std::make_unique<JointSlot>();
    owned->joint = &j;
    owned->index = joints_.size();
    j.slot_ = owned.get();
    joints_.push_back(std::move(owned));
    // The constraint itself is made by SyncJoint once the bodies it needs are built.
    stale_ = true;
}

void BulletWorld::RemoveJoint(Joint& j) {
    JointSlot* s = j.slot_;
    if (!s) return;
    RemoveConstraint(*s);
    j.slot_ = nullptr;
    stale_ = true;
    const size_t i = s->index;
    if (i + 1 != joints_.size()) {
        joints_[i] = std::move(joints_.back());
        joints_[i]->index = i;
    }
    joints_.pop_back();
}

void BulletWorld::RemoveConstraint(JointSlot& j) {
    if (!j.constraint) return;
    world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
}

void BulletWorld::RemoveConstraintsOf(const BodySlot& b) {
    for (auto& j : joints_)
        if (j->constraint && (j->a == &b || j->b == &b)) RemoveConstraint(*j);
}

void BulletWorld::SyncJoint(JointSlot& j) {
    Joint& joint = *j.joint;
    // The lookup can only change when a body comes or goes, or the one found is being destroyed.
    Rigidbody* own = j.own.get();
    if (j.ownLookup != bodyGeneration_ || (j.ownFound && (!own || own->IsDestroyPending()))) {
        own = joint.GetComponent<Rigidbody>();
        j.own = own;
        j.ownFound = own != nullptr;
        j.ownLookup = bodyGeneration_;
    }
    BodySlot* a = own ? own->slot_ : nullptr;
    Rigidbody* other = joint.connectedBody.get();
    BodySlot* b = other ? other->slot_ : nullptr;
    const bool toWorld = !other;
    // A constraint refers to particular Bullet bodies, so it goes when either body was exchanged
    // or rebuilt, or when the joint switched between a body and the world.
    if (j.constraint &&
        (a != j.a || b != j.b || toWorld != j.toWorld || !a || a->generation != j.genA || (b && b->generation != j.genB)))
        RemoveConstraint(j);
    j.a = a;
    j.b = b;
    j.toWorld = toWorld;
    // Waits until the bodies involved are built. A joint that would link a body to itself gets no
    // constraint.
    if (j.constraint || !a || !a->body || (!toWorld && (!b || !b->body)) || a == b) return;

    const Transform* ta = own->transform();
    // The frames are taken once, in object space, and reused for later constraints; taking them
    // again after a rebuild would make the bent pose of that moment the new rest pose.
    if (!j.framesKnown) {
        const btVector3 anchor = ToBt(ta->TransformPoint(joint.anchor));
        const btVector3 axis = ToBt(ta->TransformDirection(joint.axis));
        btMatrix3x3 basis;
        if (auto* cj = dynamic_cast<CharacterJoint*>(&joint))
            basis = FrameFromAxes(axis, ToBt(ta->TransformDirection(cj->swingAxis)));
        else {
            // Hinges turn about the frame's z.
            btVector3 x, y, z = axis.length2() > 1e-12f ? axis.normalized() : btVector3(1, 0, 0);
            btPlaneSpace1(z, x, y);
            basis = FrameFromAxes(x, z);
        }
        const btTransform world(basis, anchor);
        const btTransform objectA(ToBt(ta->rotation()), ToBt(ta->position()));
        j.frameA = objectA.inverse() * world;
        if (toWorld) {
            j.frameB = world;
        } else {
            const Transform* tb = other->transform();
            j.frameB = btTransform(ToBt(tb->rotation()), ToBt(tb->position())).inverse() * world;
        }
        j.framesKnown = true;
    }
    // Bullet measures frames from the centre of mass, which a rebuild may shift, so the offset is
    // applied here and not stored.
    btTransform fa = btTransform(btQuaternion::getIdentity(), -a->com) * j.frameA;
    const btTransform fb = toWorld ? j.frameB : btTransform(btQuaternion::getIdentity(), -b->com) * j.frameB;
    btRigidBody& bodyB = toWorld ? btTypedConstraint::getFixedBody() : *b->body;
    if (auto* cj = dynamic_cast<CharacterJoint*>(&joint)) {
        // Limits of -20 and 70 degrees turn frame A by 25 and leave a span of 45 to either side.
        const float low = cj->lowTwistLimit * kDegToRad, high = cj->highTwistLimit * kDegToRad;
        // Bullet's twist range is symmetric: turn frame A to the middle of ours.
        fa.setBasis(fa.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), 0.5f * (low + high))));
        auto c = std::make_unique<btConeTwistConstraint>(*a->body, bodyB, fa, fb);
        c->setLimit(std::max(0.0f, cj->swing1Limit) * kDegToRad, std::max(0.0f, cj->swing2Limit) * kDegToRad,
                    std::max(0.0f, 0.5f * (high - low)));
        j.constraint = std::move(c);
    } else {
        auto c = std::make_unique<btHingeConstraint>(*a->body, bodyB, fa, fb);
        // Without useLimits the hinge keeps Bullet's default and turns freely.
        if (auto* hj = dynamic_cast<HingeJoint*>(&joint); hj && hj->useLimits)
            c->setLimit(hj->limits.min * kDegToRad, hj->limits.max * kDegToRad);
        j.constraint = std::move(c);
    }
    // The true argument stops the two linked bodies from colliding with each other.
    world_->addConstraint(j.constraint.get(), true);
    j.genA = a->generation;
    j.genB = b ? b->generation : 0;
}

// ---------------------------------------------------------------------------------------------
// Step.

void BulletWorld::Step(float seconds) {
    // Refuses a nested call as well as zero, negative and NaN lengths.
    if (stepping_ || !(seconds > 0.0f)) return;
    stepping_ = true;
    Sync(true);
    for (auto& b : bodies_) {
        if (!b->body) continue;
        // Taken after the sync, so that moves made from outside are not part of the step's own
        // motion; SweepTriggers measures from this pose.
        b->before = b->body->getWorldTransform();
        b->velocityBefore = b->body->getLinearVelocity();
    }
    // With 0 substeps Bullet takes a single step of exactly this length and carries no time over.
    world_->stepSimulation(seconds, 0);

    std::vector<std::pair<ColliderSlot*, ColliderSlot*>> swept;
    // Must run before WriteBack, while the triggers' own objects still stand where the step began.
    for (auto& b : bodies_)
        if (b->body && b->continuous()) SweepTriggers(*b, swept);

    std::vector<BodySlot*> order;
    for (auto& b : bodies_)
        if (b->body && (!b->applied.kinematic || b->moved)) order.push_back(b.get());
    // Writing a parent's transform carries its children along, so a child written first would be
    // dragged off its simulated pose.
    std::stable_sort(order.begin(), order.end(), [](BodySlot* x, BodySlot* y) { return x->depth < y->depth; });
    for (BodySlot* b : order) WriteBack(*b);
    world_->updateAabbs();
    stepping_ = false;
    GatherContacts(swept);
}

void BulletWorld::WriteBack(BodySlot& b) {
    b.moved = false;
    Touched(b.entry.layerBits); // moved by the step
    const btTransform& f = b.body->getWorldTransform();
    Transform* t = b.rb->transform();
    // Bullet's origin is the centre of mass; the rotated offset is taken off to get the object's
    // position.
    t->SetPositionAndRotation(FromBt(f.getOrigin() - f.getBasis() * b.com), FromBt(f.getRotation()).normalized());
    // Without this the next SyncBody would see the write as a move from outside, place the body
    // again and wake it.
    b.chain.Record(t, nullptr);
    for (ColliderSlot* s : b.attached) {
        // Compound children move with the body; colliders with their own object have to be brought
        // along by hand.
        if (!s->own) continue;
        Touched(BitOf(s->layer));
        s->own->setWorldTransform(s->PoseFromTransform());
        world_->updateSingleAabb(s->own.get());
        s->chain.Record(s->collider->transform(), nullptr);
        Unwatch(*s);
    }
}

namespace {

// Every collider a swept trigger crosses.
struct AllHits : btCollisionWorld::ConvexResultCallback {
    AllHits(const BulletWorld& w, const ObjectEntry& self, const ColliderSlot& selfSlot)
        : world(w), self(self), selfSlot(selfSlot) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectEntry* e = EntryOf(proxy);
        return e && world.PairAllowed(self, *e);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        ColliderSlot* s = SlotOfResult(r);
        // PairAllowed judged the whole entry, so the layer of the collider actually hit is checked
        // here. One collider can be reported several times but is listed once.
        if (s && s != &selfSlot && world.LayersCollide(selfSlot.layer, s->layer) &&
            std::find(hits.begin(), hits.end(), s) == hits.end())
            hits.push_back(s);
        // The unchanged fraction keeps the sweep at full length, so colliders behind the first hit
        // are reported too.
        return m_closestHitFraction;
    }
    const BulletWorld& world;
    const ObjectEntry& self;
    const ColliderSlot& selfSlot;
    std::vector<ColliderSlot*> hits;
};

} // namespace

void BulletWorld::SweepTriggers(BodySlot& b, std::vector<std::pair<ColliderSlot*, ColliderSlot*>>& hits) {
    // The motion of the step as a world transform: applied to a pose from before the step, it
    // gives the pose after it.
    const btTransform delta = b.body->getWorldTransform() * b.before.inverse();
    for (ColliderSlot* s : b.attached) {
        if (!s->own || !s->trigger || !s->shape.isConvex()) continue;
        const btTransform from = s->own->getWorldTransform();
        const btTransform to = delta * from;
        // Moves shorter than 0.0001 units are skipped, and so is a turn that leaves the trigger's
        // centre in place.
        if ((to.getOrigin() - from.getOrigin()).length2() < 1e-8f) continue;
        AllHits cb(*this, s->ownEntry, *s);
        world_->convexSweepTest(static_cast<const btConvexShape*>(s->shape.shape.get()), from, to, cb, 0);
        for (ColliderSlot* other : cb.hits) hits.emplace_back(s, other);
    }
}

// ---------------------------------------------------------------------------------------------
// Matrix.

void BulletWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layer out of range");
        return;
    }
    // Both rows are changed, so the answer does not depend on which layer of a pair is asked
    // first.
    if (ignore) {
        collide_[a] &= ~(1u << b);
        collide_[b] &= ~(1u << a);
    } else {
        collide_[a] |= 1u << b;
        collide_[b] |= 1u << a;
    }
    // Pairs that already exist are filtered again at the next Bring, not here.
    matrixDirty_ = true;
    stale_ = true;
}

bool BulletWorld::GetIgnoreLayerCollision(int a, int b) const {
    // A layer outside 0 to 31 reads as not ignored, without an error.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !LayersCollide(a, b);
}

} // namespace hideout
