#pragma once
#include <cstdint>

#include "platform/physics/Collider.h"

namespace hideout {

// Capsule mover without a rigid body: Move sweeps the capsule through the world and slides
// along what it meets. It climbs ledges up to stepOffset and slopes up to slopeLimit; steeper
// slopes act as walls. The capsule is upright and stops skinWidth (along its motion) short of
// what it meets.
// It is a collider for queries and triggers (on its object's layer), blocks bodies like a
// kinematic body, and never collides with colliders of its own hierarchy. Setting the
// transform between moves teleports it. Disabled, it neither moves nor is seen by queries.
class CharacterController final : public Collider {
public:
    enum CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };

    CharacterController();

    Vector3 center() const { return center_; } // local space
    void SetCenter(const Vector3& center) { Set(center_, center); }
    float radius() const { return radius_; }
    void SetRadius(float radius) { Set(radius_, radius); }
    float height() const { return height_; }
    void SetHeight(float height) { Set(height_, height); }
    float slopeLimit = 45.0f; // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    CollisionFlags Move(const Vector3& motion);
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // Displacement of the last Move divided by that frame's delta time.
    Vector3 velocity() const { return velocity_; }

protected:
    void Describe(const Vector3& lossyScale, ShapeDesc& desc) const override;
    void Fields(ColliderFields& fields) const override;

private:
    Vector3 center_ = Vector3::zero();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool grounded_ = false;
    CollisionFlags flags_ = None;
    Vector3 velocity_;
};

} // namespace hideout
