#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ShapeSpec.h"

namespace hideout {

void SphereCollider::Describe(const Vector3& s, ShapeSpec& spec) const {
    spec.kind = ShapeKind::Sphere;
    spec.center = Vector3::Scale(center, s);
    spec.radius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void SphereCollider::Fields(ColliderFields& k) const {
    k.f[0] = center.x, k.f[1] = center.y, k.f[2] = center.z;
    k.f[3] = radius;
}

} // namespace hideout
