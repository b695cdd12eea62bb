/*
 * A box-shaped collider whose public centre and size can be edited at run time; the physics world
 * picks changes up when it syncs.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace hideout {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vector3& size, const Vector3& center = Vector3::zero()) : center(center), size(size) {}

    Vector3 center = Vector3::zero(); // local space
    Vector3 size = Vector3::one();

protected:
    void Describe(const Vector3& lossyScale, ShapeDesc& desc) const override;
    void Fields(ColliderFields& fields) const override;
};

} // namespace hideout
