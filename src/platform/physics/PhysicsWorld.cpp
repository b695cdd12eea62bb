/*
 * Owns the Bullet world of one engine and steps it from a hook in the engine's physics phase; the
 * other calls forward to it.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Time.h"
#include "platform/physics/BulletWorld.h"

namespace hideout {

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), bullet_(std::make_unique<BulletWorld>(*this)) {
    hookId_ = engine_.AddHook(FramePhase::Physics, [this] { Step(Time::fixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
    // The hook captures this, so it must go before the Bullet world it steps.
    engine_.RemoveHook(hookId_);
    // Explicit reset destroys the Bullet world while the other members, which it can reach through
    // its reference to this object, still exist.
    bullet_.reset();
}

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().Service<PhysicsWorld>(); }

void PhysicsWorld::Step(float seconds) { bullet_->Step(seconds); }
void PhysicsWorld::SyncTransforms() { bullet_->Sync(); }
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) { bullet_->IgnoreLayerCollision(a, b, ignore); }
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return bullet_->GetIgnoreLayerCollision(a, b); }
size_t PhysicsWorld::colliderCount() const { return bullet_->colliderCount(); }
size_t PhysicsWorld::bodyCount() const { return bullet_->bodyCount(); }
PhysicsWorld::SyncCounts PhysicsWorld::syncCounts() const { return {bullet_->askedSyncs(), bullet_->fullSyncs()}; }

} // namespace hideout
