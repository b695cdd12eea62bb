#pragma once
#include "platform/core/Component.h"
#include "platform/mesh/Mesh.h"

namespace hideout {

// Holds the mesh of an object, drawn by its MeshRenderer and usable by colliders.
class MeshFilter final : public Component {
public:
    MeshFilter() { receivesFrameSteps_ = false; }
    explicit MeshFilter(MeshPtr m) : mesh(std::move(m)) { receivesFrameSteps_ = false; }
    MeshPtr mesh;
};

} // namespace hideout
