/*
 * Gives the physics world a box's scaled shape and a snapshot of its raw fields, which is compared
 * to notice edits.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/physics/ShapeDesc.h"

namespace hideout {

void BoxCollider::Describe(const Vector3& s, ShapeDesc& desc) const {
    desc.kind = ShapeKind::Box;
    desc.center = Vector3::Scale(center, s);
    // Absolute values keep the extents positive under a mirroring scale: size 2 at scale -3 gives
    // 3.
    desc.halfExtents = Vector3(std::fabs(size.x * s.x), std::fabs(size.y * s.y), std::fabs(size.z * s.z)) * 0.5f;
}

void BoxCollider::Fields(ColliderFields& k) const {
    k.f[0] = center.x, k.f[1] = center.y, k.f[2] = center.z;
    k.f[3] = size.x, k.f[4] = size.y, k.f[5] = size.z;
    k.ref = nullptr;
    k.version = 0;
}

} // namespace hideout
