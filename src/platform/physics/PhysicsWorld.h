#pragma once
#include <cstddef>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace hideout {

class BulletWorld;

// The Bullet world of an engine. Steps once per fixed step (FramePhase::Physics). Before each
// step and each query, shapes whose transform chain, layer or collider fields changed are
// updated; after the step, non-kinematic bodies write their pose to their transforms and the
// contact notices are delivered.
class PhysicsWorld final : public EngineService {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // The current engine's world (made on first use).
    static PhysicsWorld& Current();

    Vector3 gravity{0.0f, -9.81f, 0.0f};

    // One simulation step of `seconds`; the frame hook calls it with the fixed step.
    void Step(float seconds);
    void SyncTransforms();
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    size_t colliderCount() const;
    size_t bodyCount() const;
    // Syncs asked for (by steps, queries and reads of shapes) and those that had something to do.
    struct SyncCounts {
        uint64_t asked = 0, full = 0;
    };
    SyncCounts syncCounts() const;
    BulletWorld& bullet() { return *bullet_; }

private:
    Engine& engine_;
    int hookId_ = 0;
    std::unique_ptr<BulletWorld> bullet_;
};

} // namespace hideout
