#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshBuildSource.h"

namespace hideout {

class NavMeshAgent;
class NavMeshObstacle;

struct NavMeshHit {
    Vector3 position;
    float distance = 0.0f;
    bool hit = false;
};

struct NavMeshPath {
    enum Status { Complete, Partial, Invalid };
    std::vector<Vector3> corners;
    Status status = Invalid;
    // Sum of the corner-to-corner distances.
    float Length() const;
};

// The engine's navigation mesh: baked from level geometry, queried by agents and game code.
// Every baked polygon is of area 0 ("Walkable"); area masks select areas by bit.
// Moves the enabled agents in FramePhase::Navigation; they keep clear of each other and of the
// enabled obstacles.
class NavMesh final : public EngineService {
public:
    explicit NavMesh(Engine& engine);
    ~NavMesh() override;

    // Replaces the mesh on success; on failure logs an error, gives the reason in `error` and keeps
    // the previous mesh. The settings' cell size is the finest: geometry that would need more cells
    // at it than the settings' bounds is baked with larger cells (see NavMeshBuildSettings).
    bool Bake(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings = {},
              std::string* error = nullptr);
    void Clear();
    bool HasMesh() const;
    // The cell size the current mesh was baked with (0 without a mesh).
    float cellSize() const;
    // Changes with every bake and clear (agents re-find their polygon).
    int generation() const { return generation_; }
    const NavMeshBuildSettings& settings() const { return settings_; }

    // Queries on the current engine's mesh; false when there is none.
    // Nearest mesh point; a point farther than maxDistance (3D) is a failure.
    static bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask = -1);
    // Corners from the mesh points nearest `from` and `to`. True for a complete or partial path.
    static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path, int areaMask = -1);
    // Walks a straight line over the mesh from `from` towards `to`. True when an edge stops it before
    // `to`; the hit is then where it stopped, else the end point.
    static bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit, int areaMask = -1);

    // The current engine's mesh service, or null when no engine runs.
    static NavMesh* Current();

    // Low-level surface queries for agents (poly reference 0 means none).
    struct Location {
        uint64_t poly = 0;
        Vector3 position;
    };
    // Nearest polygon inside a box of the given half extents around the point.
    Location FindNearest(const Vector3& point, const Vector3& halfExtents, int areaMask = -1) const;
    // Slides from `from` towards `to` along the surface; the result lies on the mesh.
    Location MoveAlongSurface(const Location& from, const Vector3& to, int areaMask = -1) const;
    bool IsValid(uint64_t poly) const;
    bool Path(const Location& from, const Location& to, NavMeshPath& path, int areaMask = -1) const;

    // Search box used to put points that should be on the mesh onto it.
    static constexpr Vector3 kSnapExtents{1.0f, 2.0f, 1.0f};

    // Where `agent`, stepping flat from `from` towards `to`, may go without coming closer to another
    // enabled agent or obstacle than their clearance: the part of the step into one is dropped, and a
    // step straight into one turns to its right so that two agents meeting head on pass each other.
    Vector3 KeepClear(const NavMeshAgent& agent, const Vector3& from, const Vector3& to) const;
    // Whether that step ends closer to another agent or an obstacle than its clearance (or, for one
    // already that close, closer than it was).
    bool Intrudes(const NavMeshAgent& agent, const Vector3& from, const Vector3& to) const;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    struct Data;
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    void Register(NavMeshObstacle* obstacle);
    void Unregister(NavMeshObstacle* obstacle);
    void StepAgents();

    Engine& engine_;
    std::unique_ptr<Data> data_;
    NavMeshBuildSettings settings_;
    int generation_ = 0;
    int hook_ = 0;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
};

} // namespace hideout
