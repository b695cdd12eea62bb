#pragma once
#include <utility>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/mesh/Mesh.h"
#include "scenes/levels/LevelData.h"

namespace hideout {

// How a prop takes part in the level: what is drawn, what collides and what the nav mesh sees.
// Everything is in the prop's own space: origin at the centre of its footprint on the floor, +z
// its front, before the yaw.
struct PropModel {
    PropModel() = default;
    PropModel(MeshPtr drawn, std::vector<Bounds> colliders) : mesh(std::move(drawn)), boxes(std::move(colliders)) {}

    MeshPtr mesh;              // vertex-coloured; null for invisible props
    std::vector<Bounds> boxes; // box colliders
    MeshPtr convexCollider;    // convex mesh collider for round props (then no boxes)
    bool walkable = false;     // a surface to walk on rather than an obstacle
    bool navigation = true;    // seen by the nav mesh bake at all
    bool castShadows = true;
    float smoothness = 0.15f;
};

// Builds props of the fixed vocabulary from primitives, sized and coloured as the level says.
class PropFactory {
public:
    static PropModel Build(const PropData& prop);
    // The floor: a slab of the level's size with its top at y = 0, checkered when tiled.
    static PropModel Floor(const FloorData& floor);
};

} // namespace hideout
