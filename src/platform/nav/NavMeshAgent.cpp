/*
 * Moves one agent over the navigation mesh: a polygon reference and a surface position form the
 * simulated state, and the transform is written from them. SetDestination, SetNextPosition and
 * Step first call SyncWithMesh, which finds the polygon again after a bake or an outside change of
 * the transform and then recomputes the path. Step walks the stored corners, has the mesh service
 * check the move against other agents and obstacles, and derives velocity and facing from the
 * ground really covered. corner_ must be rewound whenever a move is undone.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace hideout {

namespace {

constexpr float kArrived = 1e-3f; // closer than this to the end counts as there
// A step that would pass more corners than this drops the rest of its distance.
constexpr int kMaxSegmentsPerStep = 8;

Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

} // namespace

NavMeshAgent::NavMeshAgent() { receivesFrameSteps_ = false; }

NavMeshAgent::~NavMeshAgent() {
    if (mesh_) mesh_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
    mesh_ = &Engine::Current().Service<NavMesh>();
    mesh_->Register(this);
    // Makes SyncWithMesh start from the transform instead of the position held before a disable; a
    // path kept through the disable is then recomputed.
    placed_ = false;
    generation_ = -1;
    SyncWithMesh();
}

void NavMeshAgent::OnDisable() {
    if (mesh_) mesh_->Unregister(this);
    mesh_ = nullptr;
}

// On failure only poly_ is cleared; position_ and the transform stay as they were.
bool NavMeshAgent::Locate(const Vector3& surfacePoint) {
    NavMesh* nav = mesh_ ? mesh_ : NavMesh::Current();
    const NavMesh::Location loc = nav ? nav->FindNearest(surfacePoint, NavMesh::kSnapExtents, areaMask) : NavMesh::Location{};
    if (loc.poly == 0) {
        poly_ = 0;
        return false;
    }
    poly_ = loc.poly;
    position_ = loc.position;
    placed_ = true;
    WriteTransform();
    return true;
}

bool NavMeshAgent::SyncWithMesh() {
    NavMesh* nav = mesh_ ? mesh_ : NavMesh::Current();
    if (!nav || !nav->HasMesh()) {
        poly_ = 0;
        return false;
    }
    const Vector3 offset(0.0f, baseOffset, 0.0f);
    const bool moved = updatePosition && placed_ && transform()->position() != written_;
    if (generation_ != nav->generation() || !nav->IsValid(poly_) || moved) {
        const Vector3 from = (!placed_ || moved) ? transform()->position() - offset : position_;
        // Stored before Repath, which re-enters SyncWithMesh through SetDestination: with
        // generation, polygon and written_ already current, the nested call passes straight
        // through instead of recursing.
        generation_ = nav->generation();
        if (!Locate(from)) return false;
        Repath();
    }
    return true;
}

void NavMeshAgent::WriteTransform() {
    if (!updatePosition) return;
    transform()->SetPosition(position_ + Vector3(0.0f, baseOffset, 0.0f));
    // Read back rather than copied, so a value the transform rounds is not mistaken for an outside
    // move.
    written_ = transform()->position();
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!SyncWithMesh()) return false;
    NavMesh* nav = mesh_ ? mesh_ : NavMesh::Current();
    const NavMesh::Location end = nav->FindNearest(target, NavMesh::kSnapExtents, areaMask);
    if (end.poly == 0) return false;
    // Filled locally so that a failed search leaves the previous path untouched.
    NavMeshPath path;
    if (!nav->Path({poly_, position_}, end, path, areaMask)) return false;
    path_ = std::move(path);
    destination_ = end.position;
    hasPath_ = true;
    corner_ = 0;
    AdvanceCorner();
    return true;
}

// Unlike a failed SetDestination alone, a failure here drops the path, since its corners may
// belong to a replaced mesh.
void NavMeshAgent::Repath() {
    if (!hasPath_) return;
    const Vector3 target = destination_;
    if (!SetDestination(target)) ResetPath();
}

// velocity_ is left alone, so Step lets the agent coast to a halt.
void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    path_ = NavMeshPath{};
    corner_ = 0;
    desiredVelocity_ = Vector3::zero();
}

// Compares in plan only, and stops at the last corner so that corner_ remains a valid index.
void NavMeshAgent::AdvanceCorner() {
    while (corner_ + 1 < path_.corners.size() && Flat(path_.corners[corner_] - position_).magnitude() < kArrived) ++corner_;
}

// Measured in 3D: 1 m to the next corner followed by legs of 3 and 4 m gives 8.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || path_.corners.empty()) return 0.0f;
    float d = Vector3::Distance(position_, path_.corners[corner_]);
    for (size_t i = corner_ + 1; i < path_.corners.size(); ++i) d += Vector3::Distance(path_.corners[i - 1], path_.corners[i]);
    return d;
}

void NavMeshAgent::SetVelocity(const Vector3& v) {
    if (!Mathf::IsFinite(v)) return;
    velocity_ = v;
}

// Skips SyncWithMesh, so an agent that is off the mesh can still be placed on it.
bool NavMeshAgent::Warp(const Vector3& p) {
    NavMesh* nav = mesh_ ? mesh_ : NavMesh::Current();
    if (!nav || !nav->HasMesh()) return false;
    generation_ = nav->generation();
    const uint64_t oldPoly = poly_;
    const Vector3 oldPosition = position_;
    if (!Locate(p - Vector3(0.0f, baseOffset, 0.0f))) {
        poly_ = oldPoly;
        position_ = oldPosition;
        return false;
    }
    ResetPath();
    velocity_ = Vector3::zero();
    return true;
}

// Changes nothing, so it reads false after a bake until the next sync.
bool NavMeshAgent::isOnNavMesh() const {
    const NavMesh* nav = mesh_ ? mesh_ : NavMesh::Current();
    return nav && generation_ == nav->generation() && nav->IsValid(poly_);
}

void NavMeshAgent::SetNextPosition(const Vector3& p) {
    if (!SyncWithMesh()) return;
    NavMesh* nav = mesh_ ? mesh_ : NavMesh::Current();
    const NavMesh::Location loc = nav->MoveAlongSurface({poly_, position_}, p - Vector3(0.0f, baseOffset, 0.0f), areaMask);
    poly_ = loc.poly;
    position_ = loc.position;
    WriteTransform();
}

void NavMeshAgent::Step(float dt) {
    if (!SyncWithMesh()) {
        velocity_ = desiredVelocity_ = Vector3::zero();
        return;
    }
    if (dt <= 0.0f) return;
    NavMesh* nav = mesh_;

    const float remaining = remainingDistance();
    const float toStop = remaining - stoppingDistance;
    // With a negative stoppingDistance toStop stays positive at the path's end; the test on
    // remaining ends the walk there.
    const bool following = hasPath_ && !isStopped_ && toStop > kArrived && remaining > kArrived;
    float currentSpeed = Flat(velocity_).magnitude();
    const Vector3 start = position_;
    const uint64_t startPoly = poly_;
    const size_t startCorner = corner_;
    desiredVelocity_ = Vector3::zero();

    if (following) {
        float wanted = speed;
        // Highest speed that can still brake to zero over toStop: at 8 m/s^2, 0.25 m left allows 2
        // m/s.
        if (autoBraking) wanted = std::min(wanted, std::sqrt(2.0f * acceleration * toStop));
        wanted = std::max(wanted, 0.0f);
        // Slowing takes effect at once, while speeding up is limited by acceleration.
        currentSpeed = wanted < currentSpeed ? wanted : std::min(currentSpeed + acceleration * dt, wanted);
        const Vector3 toCorner = Flat(path_.corners[corner_] - position_);
        if (toCorner.sqrMagnitude() > 0.0f) desiredVelocity_ = toCorner.normalized() * wanted;

        // Walk the budget along the corners, one surface move per straight piece.
        // A hair past the stopping distance, so that "arrived" (remaining <= stoppingDistance) holds.
        float budget = std::min(currentSpeed * dt, toStop + kArrived);
        for (int seg = 0; seg < kMaxSegmentsPerStep && budget > 0.0f; ++seg) {
            const Vector3 corner = path_.corners[corner_];
            const Vector3 offset = Flat(corner - position_);
            const float d = offset.magnitude();
            const bool reach = d <= budget;
            const Vector3 target = reach ? Vector3(corner.x, position_.y, corner.z) : position_ + offset * (budget / d);
            const NavMesh::Location loc = nav->MoveAlongSurface({poly_, position_}, target, areaMask);
            const float moved = Flat(loc.position - position_).magnitude();
            poly_ = loc.poly;
            position_ = loc.position;
            // A reached corner costs at least its full distance even if an edge cut the move
            // short; otherwise the whole budget is spent.
            budget -= std::max(moved, reach ? d : budget);
            if (!reach || corner_ + 1 >= path_.corners.size()) break;
            ++corner_;
        }
        AdvanceCorner();
        // At the end: land exactly on it so the remaining distance reads 0.
        if (corner_ + 1 == path_.corners.size() && Vector3::Distance(position_, path_.corners.back()) < kArrived)
            position_ = path_.corners.back();
    } else if (currentSpeed > 0.0f) {
        // Coasting to a halt: stopped, arrived or without a path.
        const bool arrived = hasPath_ && !isStopped_;
        // Arrival stops dead; otherwise 3 m/s at 8 m/s^2 over 0.1 s drops to 2.2.
        currentSpeed = arrived ? 0.0f : std::max(0.0f, currentSpeed - acceleration * dt);
        if (currentSpeed > 0.0f) {
            const Vector3 target = position_ + Flat(velocity_).normalized() * (currentSpeed * dt);
            const NavMesh::Location loc = nav->MoveAlongSurface({poly_, position_}, target, areaMask);
            poly_ = loc.poly;
            position_ = loc.position;
        }
    }

    // Keep clear of the other agents and the obstacles: redo the step towards where it may go.
    // A slide along a wall may still end too close: then it stays where it was.
    if (position_ != start) {
        const Vector3 clear = nav->KeepClear(*this, start, position_);
        if (Flat(clear - position_).sqrMagnitude() > 1e-10f) {
            const NavMesh::Location loc = nav->MoveAlongSurface({startPoly, start}, clear, areaMask);
            poly_ = loc.poly;
            position_ = loc.position;
            // The discarded move may have passed corners that the shortened one does not reach.
            corner_ = startCorner;
            AdvanceCorner();
        }
        if (nav->Intrudes(*this, start, position_)) {
            poly_ = startPoly;
            position_ = start;
            corner_ = startCorner;
        }
    }

    const Vector3 delta = position_ - start;
    if (currentSpeed <= 0.0f || delta.sqrMagnitude() == 0.0f) {
        velocity_ = Vector3::zero();
    } else {
        // Uses actual displacement, so a blocked agent speeds up again from what it managed: 0.05
        // m in 0.1 s gives 0.5 m/s.
        velocity_ = delta / dt;
    }

    if (updateRotation) {
        const Vector3 facing = Flat(velocity_);
        // Below about 1 mm/s the heading is too uncertain, so the old rotation is kept.
        if (facing.sqrMagnitude() > 1e-6f) {
            const Quaternion target = Quaternion::LookRotation(facing.normalized());
            transform()->SetRotation(Quaternion::RotateTowards(transform()->rotation(), target, angularSpeed * dt));
        }
    }
    WriteTransform();
}

} // namespace hideout
