/*
 * Supplies a mesh, its version and its scale as a collision shape, and borrows the MeshFilter's
 * mesh on enabling if none was set.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/mesh/MeshFilter.h"
#include "platform/physics/ShapeDesc.h"

namespace hideout {

void MeshCollider::OnEnable() {
    if (!mesh_)
        if (auto* filter = GetComponent<MeshFilter>()) mesh_ = filter->mesh;
    Collider::OnEnable();
}

void MeshCollider::Describe(const Vector3& s, ShapeDesc& desc) const {
    desc.kind = convex_ ? ShapeKind::ConvexMesh : ShapeKind::TriangleMesh;
    desc.mesh = mesh_.get();
    desc.meshVersion = mesh_ ? mesh_->version() : 0;
    desc.meshScale = s;
}

void MeshCollider::Fields(ColliderFields& k) const {
    // The version stands beside the pointer so that an edit inside the same mesh still counts as a
    // change.
    k.f[0] = convex_ ? 1.0f : 0.0f, k.f[1] = k.f[2] = k.f[3] = k.f[4] = k.f[5] = 0;
    k.ref = mesh_.get();
    k.version = mesh_ ? mesh_->version() : 0;
}

} // namespace hideout
