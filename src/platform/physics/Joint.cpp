/*
 * Keeps the joint registered with the physics world while it is enabled, and removes it on disable
 * or destruction.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"

namespace hideout {

Joint::Joint() { receivesFrameSteps_ = false; }

Joint::~Joint() {
    if (slot_ && world_) world_->bullet().RemoveJoint(*this);
}

void Joint::OnEnable() {
    world_ = &PhysicsWorld::Current();
    world_->bullet().AddJoint(*this);
}

void Joint::OnDisable() {
    if (world_) world_->bullet().RemoveJoint(*this);
}

// An enabled joint can hold a slot before its constraint exists.
bool Joint::isBuilt() const { return slot_ && slot_->constraint; }

} // namespace hideout
