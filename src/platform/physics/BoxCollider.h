/*
 * Stores a box collider's local centre and size; both setters go through the base's Set, and the
 * two overrides hand the values to the physics code as a scaled shape and as plain fields.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace hideout {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vector3& size, const Vector3& center = Vector3::zero()) : center_(center), size_(size) {}

    Vector3 center() const { return center_; } // local space
    void SetCenter(const Vector3& center) { Set(center_, center); }
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size) { Set(size_, size); }

protected:
    void Describe(const Vector3& lossyScale, ShapeDesc& desc) const override;
    void Fields(ColliderFields& fields) const override;

private:
    Vector3 center_ = Vector3::zero();
    Vector3 size_ = Vector3::one();
};

} // namespace hideout
