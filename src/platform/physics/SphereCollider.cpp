/*
 * Turns the sphere's fields into a scaled shape description and a raw record for noticing edits.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ShapeDesc.h"

namespace hideout {

void SphereCollider::Describe(const Vector3& s, ShapeDesc& desc) const {
    desc.kind = ShapeKind::Sphere;
    desc.center = Vector3::Scale(center_, s);
    // Radius 0.5 at scale (1, -3, 2) gives 1.5.
    desc.radius = std::fabs(radius_) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void SphereCollider::Fields(ColliderFields& k) const {
    k.f[0] = center_.x, k.f[1] = center_.y, k.f[2] = center_.z;
    // ColliderFields has no defaults and compares all six floats, so the unused ones are set too.
    k.f[3] = radius_, k.f[4] = 0, k.f[5] = 0;
    k.ref = nullptr;
    k.version = 0;
}

} // namespace hideout
