/*
 * Keeps a capsule's settings in local units, unscaled and unchecked; signs, limits and the
 * object's scale are dealt with in Describe.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace hideout {

// A capsule along a local axis; `height` includes both caps.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1, const Vector3& center = Vector3::zero())
        : center_(center), radius_(radius), height_(height), direction_(direction) {}

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center) { Set(center_, center); }
    float radius() const { return radius_; }
    void SetRadius(float radius) { Set(radius_, radius); }
    // Once the scaled height is below twice the scaled radius, the shape is a sphere of that
    // radius, taller than the height asked for.
    float height() const { return height_; }
    void SetHeight(float height) { Set(height_, height); }
    // Kept as given and clamped in Describe, so 5 acts as z.
    int direction() const { return direction_; } // 0 x, 1 y, 2 z
    void SetDirection(int direction) { Set(direction_, direction); }

protected:
    void Describe(const Vector3& lossyScale, ShapeDesc& desc) const override;
    void Fields(ColliderFields& fields) const override;

private:
    Vector3 center_ = Vector3::zero();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace hideout
