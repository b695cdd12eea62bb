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
    explicit MeshCollider(MeshPtr mesh, bool convex = false) : mesh_(std::move(mesh)), convex_(convex) {}

    const MeshPtr& mesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh) { Set(mesh_, mesh); }
    bool convex() const { return convex_; }
    void SetConvex(bool convex) { Set(convex_, convex); }

protected:
    void OnEnable() override;
    void Describe(const Vector3& lossyScale, ShapeDesc& desc) const override;
    void Fields(ColliderFields& fields) const override;

private:
    MeshPtr mesh_;
    bool convex_ = false;
};

} // namespace hideout
