#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMesh.h"

namespace hideout {

// Walks its object over the engine's navigation mesh in FramePhase::Navigation. Paths are computed
// synchronously inside SetDestination, so pathPending() is always false and remainingDistance() is
// valid as soon as SetDestination returns. Agents never step into each other or into a
// NavMeshObstacle (see NavMesh::KeepClear); one blocked short of its destination keeps its path.
class NavMeshAgent final : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;          // m/s
    float acceleration = 8.0f;   // m/s^2
    float angularSpeed = 120.0f; // deg/s
    float stoppingDistance = 0.0f;
    float radius = 0.5f;           // the mesh keeps the baked agent radius from walls; this one keeps agents apart
    float avoidancePadding = 0.2f; // extra gap kept to other agents and to obstacles
    float height = 2.0f;
    float baseOffset = 0.0f; // the transform sits this high above the mesh surface
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
    int areaMask = -1;

    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped) { isStopped_ = stopped; }

    // False without a mesh, when the agent is off the mesh or the target is farther than a small
    // search box from it; the previous path is kept then.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return destination_; }
    void ResetPath();
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    NavMeshPath::Status pathStatus() const { return path_.status; }
    const NavMeshPath& path() const { return path_; }
    // Along the rest of the path from the agent; 0 without a path.
    float remainingDistance() const;

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v);
    // What the agent steers towards this frame (zero when stopped or arrived).
    Vector3 desiredVelocity() const { return desiredVelocity_; }

    // Moves to the mesh point nearest `position`; clears the path. False (and no move) off the mesh.
    bool Warp(const Vector3& position);
    bool isOnNavMesh() const;
    // The simulated position on the surface (plus baseOffset); the transform follows it when updatePosition.
    Vector3 nextPosition() const { return position_ + Vector3(0.0f, baseOffset, 0.0f); }
    void SetNextPosition(const Vector3& p);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;
    void Step(float dt);
    bool Locate(const Vector3& surfacePoint);
    bool SyncWithMesh();
    void WriteTransform();
    void Repath();
    void AdvanceCorner();

    NavMesh* mesh_ = nullptr;
    int generation_ = -1;
    uint64_t poly_ = 0;
    Vector3 position_; // on the surface
    Vector3 written_;  // last transform position we wrote or read
    bool placed_ = false;
    bool isStopped_ = false;
    bool hasPath_ = false;
    Vector3 destination_;
    NavMeshPath path_;
    size_t corner_ = 0; // next corner to walk to
    Vector3 velocity_;
    Vector3 desiredVelocity_;
};

} // namespace hideout
