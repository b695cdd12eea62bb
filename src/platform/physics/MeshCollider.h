#pragma once
#include "platform/physics/Collider.h"
#include "platform/mesh/Mesh.h"

namespace hideout {

// A triangle mesh, or its convex hull when `convex`. Without a mesh of its own it takes the
// MeshFilter's when enabled. A non-convex mesh on a rigid body is moved with the body but does
// not add to its mass. Editing the mesh takes effect once Mesh::MarkChanged bumps its version.
class MeshCollider final : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(MeshPtr mesh, bool convex = false) : mesh(std::move(mesh)), convex(convex) {}

    MeshPtr mesh;
    bool convex = false;

protected:
    void OnEnable() override;
    void Describe(const Vector3& lossyScale, ShapeDesc& desc) const override;
    void Fields(ColliderFields& fields) const override;
};

} // namespace hideout
