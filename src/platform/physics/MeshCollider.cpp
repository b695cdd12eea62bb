/*
 * Hands a mesh to the physics world as a hull or a triangle surface.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/mesh/MeshFilter.h"
#include "platform/physics/ShapeDesc.h"

namespace hideout {

void MeshCollider::OnEnable() {
    if (!mesh)
        if (auto* filter = GetComponent<MeshFilter>()) mesh = filter->mesh;
    // Comes last, so the collider is added with its mesh already chosen.
    Collider::OnEnable();
}

void MeshCollider::Describe(const Vector3& s, ShapeDesc& desc) const {
    desc.kind = convex ? ShapeKind::ConvexMesh : ShapeKind::TriangleMesh;
    desc.mesh = mesh.get();
    desc.meshVersion = mesh ? mesh->version() : 0;
    desc.meshScale = s;
}

void MeshCollider::Fields(ColliderFields& k) const {
    k.f[0] = convex ? 1.0f : 0.0f, k.f[1] = k.f[2] = k.f[3] = k.f[4] = k.f[5] = 0;
    // Pointer and version stand in for the vertices, which are not compared.
    k.ref = mesh.get();
    k.version = mesh ? mesh->version() : 0;
}

} // namespace hideout
