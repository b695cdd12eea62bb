#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hideout {

// Triangle geometry on the CPU side. Vertices are in the owner's local space (left-handed,
// clockwise front faces seen from outside, as the engine's maths expects). The renderer uploads
// it again whenever `version` changes.
class Mesh {
public:
    struct SubMesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;   // empty: RecalculateNormals
    std::vector<Vector2> uv;        // empty or one per vertex
    std::vector<Color> colors;      // empty (white) or one per vertex
    std::vector<uint32_t> indices;  // three per triangle
    std::vector<SubMesh> subMeshes; // empty: one sub-mesh of every index

    size_t triangleCount() const { return indices.size() / 3; }
    size_t subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh subMesh(size_t i) const {
        if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
        return subMeshes[i];
    }

    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    // True when sizes agree and every index is in range.
    bool IsValid() const;
    // Call after editing the arrays: recomputes the bounds and tells the renderer to upload again.
    void MarkChanged();
    uint64_t version() const { return version_; }
    // Counts the changes of every mesh, so a watcher can tell at a glance that none changed.
    static uint64_t changes();

    // Appends another mesh, its vertices moved by `offset` (for building props from parts). Costs the
    // size of `other` only: the bounds are widened by the new vertices, so arrays edited by hand
    // need MarkChanged before.
    void Append(const Mesh& other, const Vector3& offset = Vector3::zero());

private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace hideout
