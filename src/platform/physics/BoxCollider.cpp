/*
 * Supplies a box's local centre and size as a scaled shape description and as a raw field
 * snapshot.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/physics/ShapeDesc.h"

namespace hideout {

void BoxCollider::Describe(const Vector3& s, ShapeDesc& desc) const {
    desc.kind = ShapeKind::Box;
    desc.center = Vector3::Scale(center_, s);
    // Absolute values keep mirrored scales valid: size 2 at scale -3 gives half extent 3.
    desc.halfExtents = Vector3(std::fabs(size_.x * s.x), std::fabs(size_.y * s.y), std::fabs(size_.z * s.z)) * 0.5f;
}

void BoxCollider::Fields(ColliderFields& k) const {
    k.f[0] = center_.x, k.f[1] = center_.y, k.f[2] = center_.z;
    k.f[3] = size_.x, k.f[4] = size_.y, k.f[5] = size_.z;
    k.ref = nullptr;
    k.version = 0;
}

} // namespace hideout
