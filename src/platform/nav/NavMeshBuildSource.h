#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace hideout {

class Mesh;

// Triangles of the level's static geometry in world space. Non-walkable sources still block.
struct NavMeshBuildSource {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices; // three per triangle, front faces clockwise seen from outside
    bool walkable = true;
};

// How the walkable area is cut into regions: watershed gives the best polygons, monotone bakes
// faster but makes long thin ones (paths may bend a little more).
enum class NavMeshPartition { Watershed, Monotone };

// Agent size and voxel resolution of a bake, in metres and degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.35f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.15f; // the finest: see the bounds below
    float cellHeight = 0.1f;
    NavMeshPartition partition = NavMeshPartition::Watershed;
    // The cells a bake may spend: in its grid (region building and the detail mesh grow faster
    // than the grid), and covered by its triangles seen from above when they are rasterised.
    // Geometry that needs more at `cellSize` is baked with cells as much larger as keeps it within
    // both, so that any bake ends in bounded time.
    double maxGridCells = 500'000;
    double maxRasterCells = 20'000'000;
};

// The mesh's triangles moved into world space.
NavMeshBuildSource FromMesh(const Mesh& mesh, const Matrix4x4& localToWorld, bool walkable = true);

} // namespace hideout
