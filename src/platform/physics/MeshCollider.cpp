#include "platform/physics/MeshCollider.h"

#include "platform/render/MeshFilter.h"
#include "platform/physics/ShapeSpec.h"

namespace hideout {

void MeshCollider::OnEnable() {
    if (!mesh)
        if (auto* filter = GetComponent<MeshFilter>()) mesh = filter->mesh;
    Collider::OnEnable();
}

void MeshCollider::Describe(const Vector3& s, ShapeSpec& spec) const {
    spec.kind = convex ? ShapeKind::ConvexMesh : ShapeKind::TriangleMesh;
    spec.mesh = mesh.get();
    spec.meshVersion = mesh ? mesh->version() : 0;
    spec.meshScale = s;
}

void MeshCollider::Fields(ColliderFields& k) const {
    k.ref = mesh.get();
    k.version = mesh ? mesh->version() : 0;
    k.f[0] = convex ? 1.0f : 0.0f;
}

} // namespace hideout
