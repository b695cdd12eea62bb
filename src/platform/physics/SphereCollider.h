#pragma once
#include "platform/physics/Collider.h"

namespace hideout {

// The radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vector3& center = Vector3::zero()) : center(center), radius(radius) {}

    Vector3 center = Vector3::zero();
    float radius = 0.5f;

protected:
    void Describe(const Vector3& lossyScale, ShapeDesc& desc) const override;
    void Fields(ColliderFields& fields) const override;
};

} // namespace hideout
