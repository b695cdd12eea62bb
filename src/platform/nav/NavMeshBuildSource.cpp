/*
 * Turns a mesh into bake input by moving its vertices into world space and copying its triangles,
 * swapping two indices of each when the matrix mirrors.
 */
#include "platform/nav/NavMeshBuildSource.h"

#include <utility>

#include "platform/mesh/Mesh.h"

namespace hideout {

NavMeshBuildSource FromMesh(const Mesh& mesh, const Matrix4x4& localToWorld, bool walkable) {
    NavMeshBuildSource source;
    source.walkable = walkable;
    source.vertices.reserve(mesh.vertices.size());
    for (const Vector3& v : mesh.vertices) source.vertices.push_back(localToWorld.MultiplyPoint3x4(v));
    // The indices still fit because the vertices were appended in mesh order.
    source.indices = mesh.indices;
    // A mirroring matrix turns the faces inside out: restore their winding.
    if (localToWorld.determinant() < 0.0f)
        for (size_t i = 0; i + 2 < source.indices.size(); i += 3) std::swap(source.indices[i + 1], source.indices[i + 2]);
    return source;
}

} // namespace hideout
