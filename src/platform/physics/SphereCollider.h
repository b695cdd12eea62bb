/*
 * Keeps a sphere's centre and radius unscaled, and hands them on through two overrides: scaled for
 * building the shape, raw for noticing edits.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace hideout {

// The radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vector3& center = Vector3::zero()) : center_(center), radius_(radius) {}

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center) { Set(center_, center); }
    float radius() const { return radius_; }
    void SetRadius(float radius) { Set(radius_, radius); }

protected:
    void Describe(const Vector3& lossyScale, ShapeDesc& desc) const override;
    void Fields(ColliderFields& fields) const override;

private:
    Vector3 center_ = Vector3::zero();
    // Before scaling; Describe takes the absolute value, so a negative radius gives the same size.
    float radius_ = 0.5f;
};

} // namespace hideout
