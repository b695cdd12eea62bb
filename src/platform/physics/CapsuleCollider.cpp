/*
 * Turns a capsule's settings into a scaled shape description, and lists the same settings for the
 * sync to compare.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ShapeDesc.h"

namespace hideout {

void CapsuleCollider::Describe(const Vector3& s, ShapeDesc& desc) const {
    const int axis = std::clamp(direction_, 0, 2);
    const float scale[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    desc.kind = ShapeKind::Capsule;
    desc.axis = axis;
    desc.center = Vector3::Scale(center_, s);
    desc.radius = std::fabs(radius_) * across;
    // The caps come off the height. Radius 0.5 and height 2 along y with scale (1, 2, 3) give a
    // radius of 1.5 and a half segment of 2 - 1.5 = 0.5.
    desc.halfSegment = std::max(0.0f, 0.5f * std::fabs(height_) * scale[axis] - desc.radius);
}

void CapsuleCollider::Fields(ColliderFields& k) const {
    k.f[0] = center_.x, k.f[1] = center_.y, k.f[2] = center_.z;
    k.f[3] = radius_, k.f[4] = height_, k.f[5] = static_cast<float>(direction_);
    k.ref = nullptr;
    k.version = 0;
}

} // namespace hideout
