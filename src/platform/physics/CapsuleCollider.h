#pragma once
#include "platform/physics/Collider.h"

namespace hideout {

// A capsule along a local axis; `height` includes both caps.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1, const Vector3& center = Vector3::zero())
        : center(center), radius(radius), height(height), direction(direction) {}

    Vector3 center = Vector3::zero();
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1; // 0 x, 1 y, 2 z

protected:
    void Describe(const Vector3& lossyScale, ShapeDesc& desc) const override;
    void Fields(ColliderFields& fields) const override;
};

} // namespace hideout
