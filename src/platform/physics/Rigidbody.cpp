/*
 * Script-side handle of a rigid body whose Bullet counterpart may not exist yet. Enabling
 * registers it with the current world, which gives it a slot; the Bullet body inside that slot can
 * come later. Until then velocities are kept in the component's own fields, and forces and torques
 * wait in the slot. Once the body is built, getters read it live and setters write to both places.
 * Kinematic bodies ignore forces, and move targets are left in the slot for the world to pick up.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"

namespace hideout {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Null covers both cases, no slot and a slot whose Bullet body is not built, so callers need one
// test.
btRigidBody* Built(BodySlot* slot) { return slot ? slot->body.get() : nullptr; }

} // namespace

Rigidbody::Rigidbody() { receivesFrameSteps_ = false; }

Rigidbody::~Rigidbody() {
    if (slot_ && world_) world_->bullet().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    world_ = &PhysicsWorld::Current();
    world_->bullet().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->bullet().RemoveBody(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again must not mark the body dirty.
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // Forces given before the next sync must act on the body as it now is.
    if (slot_ && world_) world_->bullet().MarkDirty(*slot_);
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = Built(slot_)) return FromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Finite(v)) return;
    // Stored even when no dynamic body can take it now, so the value is not lost before the build.
    velocity_ = v;
    if (btRigidBody* b = Built(slot_); b && !kinematic_) {
        // The linear factor blanks locked axes: with factor (1,0,1), a velocity of (3,4,5) becomes
        // (3,0,5).
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
        // Bullet does not move a sleeping body, so a new velocity needs a wake-up to show.
        b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Built(slot_)) return FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Finite(w)) return;
    angularVelocity_ = w;
    if (btRigidBody* b = Built(slot_); b && !kinematic_) {
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        b->activate(true);
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (kinematic_ || !Finite(force)) return;
    // A zero, negative or non-finite mass counts as 1, which keeps the division below finite. With
    // mass 2, an impulse of 10 adds a velocity of 5.
    const float m = mass > 0.0f && std::isfinite(mass) ? mass : 1.0f;
    btRigidBody* b = Built(slot_);
    if (!b) {
        switch (mode) {
            case ForceMode::Impulse:
                velocity_ += force / m;
                break;
            case ForceMode::VelocityChange:
                velocity_ += force;
                break;
            case ForceMode::Force:
                // Force needs a time step to become velocity, so it is summed in the slot; without
                // a slot there is nowhere to keep it and it is dropped.
                if (slot_) slot_->pendingForce += ToBt(force);
                break;
            case ForceMode::Acceleration:
                // Multiplying by mass turns acceleration into force: 3 at mass 2 is stored as 6.
                if (slot_) slot_->pendingForce += ToBt(force * m);
                break;
        }
        return;
    }
    // Force and acceleration add to Bullet's force total and act during the step; impulse and
    // velocity change alter the velocity at once.
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(ToBt(force * m));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(force) * b->getLinearFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (kinematic_ || !Finite(torque)) return;
    btRigidBody* b = Built(slot_);
    if (!b) {
        if (slot_ && (mode == ForceMode::Force || mode == ForceMode::Acceleration)) slot_->pendingTorque += ToBt(torque);
        return;
    }
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
            // Bullet stores the inverse inertia, so inverting it gives the inertia that turns
            // angular acceleration into torque: inertia 2 and acceleration 3 give 6.
            b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Sync before looking for the Bullet body, so that its position matches the current transform.
    if (world_ && slot_) world_->bullet().SyncForQuery();
    if (btRigidBody* b = Built(slot_)) return FromBt(b->getCenterOfMassPosition());
    const Transform* t = transform();
    // The slot's centre of mass is an offset in the object's axes, so it is rotated before being
    // added; no scale is applied here.
    return slot_ ? t->position() + t->rotation() * FromBt(slot_->com) : t->position();
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!Finite(position)) return;
    if (!slot_) {
        transform()->SetPosition(position);
        return;
    }
    // Only the latest target is kept: a second call before it is used replaces the first. The
    // transform itself does not change here.
    slot_->hasMovePosition = true;
    slot_->movePosition = ToBt(position);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    const Quaternion q = rotation.normalized();
    if (!slot_) {
        transform()->SetRotation(q);
        return;
    }
    slot_->hasMoveRotation = true;
    slot_->moveRotation = ToBt(q);
}

void Rigidbody::Sleep() {
    // Clearing the stored values too keeps an unbuilt body from holding on to its old motion.
    velocity_ = angularVelocity_ = Vector3::zero();
    if (btRigidBody* b = Built(slot_); b && !kinematic_) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Built(slot_)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Built(slot_);
    // An unbuilt or kinematic body is reported as awake.
    return b && !kinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}

} // namespace hideout
