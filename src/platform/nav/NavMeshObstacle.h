#pragma once
#include "platform/core/Component.h"

namespace hideout {

class NavMesh;

// A round obstacle that the engine's nav agents walk around and never step into: while enabled,
// no agent comes closer to its object than radius + the agent's radius + the agent's
// avoidancePadding (measured flat). Agents already that close may move away, not closer.
class NavMeshObstacle final : public Component {
public:
    NavMeshObstacle();
    ~NavMeshObstacle() override;

    float radius = 0.5f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;
    NavMesh* mesh_ = nullptr;
};

} // namespace hideout
