/*
 * Ties the obstacle to the NavMesh service: enabling registers it, and disabling or destruction
 * takes it off again, with mesh_ non-null just while it is registered.
 */
#include "platform/nav/NavMeshObstacle.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"

namespace hideout {

NavMeshObstacle::NavMeshObstacle() { receivesFrameSteps_ = false; }

NavMeshObstacle::~NavMeshObstacle() {
    if (mesh_) mesh_->Unregister(this);
}

void NavMeshObstacle::OnEnable() {
    mesh_ = &Engine::Current().Service<NavMesh>();
    mesh_->Register(this);
}

void NavMeshObstacle::OnDisable() {
    if (mesh_) mesh_->Unregister(this);
    mesh_ = nullptr;
}

} // namespace hideout
