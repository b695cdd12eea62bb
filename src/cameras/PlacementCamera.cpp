/*
 * Moves the target by pointer drags while placement mode is on and sets the camera behind it. In
 * Update, ReadDrag gives the pointer movement, which becomes a world step; a snapped target then
 * goes through SlideAlongWall, a free one through TrySnap or, failing that, AvoidWalls. The leash
 * around homePosition and PlaceCamera come last, so the camera follows the final position. The
 * snap flag, wall collider and wall normal form one state: TrySnap sets them together and Unsnap
 * clears them together.
 */
#include "cameras/PlacementCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "match/GameEvents.h"
#include "match/GameMode.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace hideout {

namespace {

using QTI = QueryTriggerInteraction;
// Compared with squared lengths, so steps up to 0.01 long count as too short to need a cast.
constexpr float kMinStepSqr = 1e-4f;
// Kept between the blocking sphere and a wall it runs into, so that the next cast still sees it.
constexpr float kContactGap = 0.01f;

// The step without its part along the horizontal of `normal`.
Vector3 RemoveAlong(const Vector3& step, Vector3 normal) {
    // Flattening the normal keeps the vertical part of a step untouched: (1, 1, 0) against the
    // normal (-1, 0, 0) becomes (0, 1, 0). The normal of a level floor flattens to nothing and the
    // step comes back whole.
    normal.y = 0.0f;
    if (normal.sqrMagnitude() < Mathf::Epsilon) return step;
    return Vector3::ProjectOnPlane(step, normal);
}

// The normal points out of the wall, so it is negated to look into it. It needs a horizontal part,
// which both callers check first, because a zero vector gives no direction.
Quaternion FacingWall(const Vector3& normal) {
    return Quaternion::LookRotation(Vector3(-normal.x, 0.0f, -normal.z), Vector3::up());
}

} // namespace

void PlacementCamera::OnEnable() { GameEvents::onModeChange.Subscribe(this, &PlacementCamera::OnModeChange); }

void PlacementCamera::OnDisable() { GameEvents::onModeChange.Unsubscribe(this, &PlacementCamera::OnModeChange); }

void PlacementCamera::Start() { Init(); }

// Called from Start and from OnModeChange, as a mode change may arrive first. Only the first call
// counts, so the camera's local position is read before placement has moved it.
void PlacementCamera::Init() {
    if (initialised_) return;
    initialised_ = true;
    cam = GetComponent<VirtualCamera>();
    if (VirtualCamera* c = cam.get()) originalCamLocalPos = c->transform()->localPosition();
}

void PlacementCamera::OnModeChange(ModeType type) {
    Init();
    activate = type == ModeType::CharPlacement;
    if (activate) {
        // The centre of the leash is taken anew at each entry, so the allowed distance counts from
        // where the target stands now.
        if (Transform* target = cameraTarget.get()) homePosition = target->position();
        return;
    }
    // A drag held while the mode is left would otherwise resume from a stale pointer position.
    if (_isDragging) EndDrag("mode_left");
    if (VirtualCamera* c = cam.get()) c->transform()->SetLocalPosition(originalCamLocalPos);
    Unsnap();
}

void PlacementCamera::Unsnap() {
    const bool wasSnapped = isSnappedToWall;
    isSnappedToWall = false;
    wallCollider.reset();
    wallNormal = Vector3::zero();
    // The wall is usually still within snapping distance here. Without the cooldown the next
    // Update would snap the target straight back to it.
    unsnapTimer = unsnapCooldown;
    if (wasSnapped) Trace::Emit("placement", {{"what", "unsnap"}});
}

// Raises the placement event with true, and EndDrag raises it with false. Callers of EndDrag check
// _isDragging first, so listeners get the false only after a drag has begun. The flag changes
// before the event is raised, so a listener that asks isDragging sees the new state.
void PlacementCamera::BeginDrag(const Vector2& at) {
    _isDragging = true;
    _lastInputPosition = at;
    nlohmann::ordered_json fields = {{"what", "drag_start"}};
    if (Transform* target = cameraTarget.get()) fields["position"] = Trace::Position(target->position());
    Trace::Emit("placement", fields);
    GameEvents::onPlacementStart.Raise(true);
}

void PlacementCamera::EndDrag(const char* reason) {
    _isDragging = false;
    nlohmann::ordered_json fields = {{"what", "drag_end"}};
    if (Transform* target = cameraTarget.get()) fields["position"] = Trace::Position(target->position());
    // A plain release passes null and leaves the field out; a reason is given when the mode or the
    // match ends the drag.
    if (reason) fields["reason"] = reason;
    Trace::Emit("placement", fields);
    GameEvents::onPlacementStart.Raise(false);
}

// Returns the movement since the last reading in drag units, and zero in the frames of press and
// release. A move of 40 pixels gives 2. While there is any touch the first one alone is read and
// the mouse is ignored.
Vector2 PlacementCamera::ReadDrag() {
    Vector2 delta;
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        switch (touch.phase) {
            case TouchPhase::Began:
                BeginDrag(touch.position);
                break;
            case TouchPhase::Moved:
                if (_isDragging) {
                    delta = (touch.position - _lastInputPosition) * kDragScale;
                    _lastInputPosition = touch.position;
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (_isDragging) EndDrag(nullptr);
                break;
            case TouchPhase::Stationary:
                break;
        }
        return delta;
    }
    const Vector2 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        BeginDrag(pointer);
    } else if (Input::GetMouseButtonUp(0)) {
        if (_isDragging) EndDrag(nullptr);
    } else if (Input::GetMouseButton(0) && _isDragging) {
        delta = (pointer - _lastInputPosition) * kDragScale;
        _lastInputPosition = pointer;
    }
    return delta;
}

void PlacementCamera::Update() {
    if (!activate) return;
    // Neither a dead nor a winning character is dragged around.
    if (const GameMode* mode = GameMode::Instance(); mode && mode->MatchOver()) {
        // Ending the drag here still gives listeners their closing event; later frames find no
        // drag and just return.
        if (_isDragging) EndDrag("match_over");
        return;
    }
    const float dt = Time::deltaTime();
    if (unsnapTimer > 0.0f) unsnapTimer -= dt;

    const Vector2 delta = ReadDrag();
    Transform* target = cameraTarget.get();
    VirtualCamera* c = cam.get();
    if (!target || !c) return;

    // Levelled so that a sideways drag does not change the height. If the camera's right is almost
    // vertical, it becomes zero and only the up and down part of the drag remains.
    Vector3 right = c->transform()->right();
    right.y = 0.0f;
    right = right.magnitude() > 1e-5f ? right.normalized() : Vector3::zero();

    if (isSnappedToWall && Input::GetKeyDown(KeyCode::Escape)) {
        Unsnap();
        // The movement read in this frame is dropped, so the target stays where it was let go.
        return;
    }

    const Vector3 position = target->position();
    // With a delta of 2, a speed of 5 and a dt of 0.02 the step is 0.2.
    Vector3 step = (right * delta.x + Vector3::up() * delta.y) * (moveSpeed * dt);

    // Tested at the destination; an overlap cancels the whole step, for snapped and free targets
    // alike, instead of shortening it.
    if (!Physics::OverlapSphere(position + step, collisionRadius, movementBlockLayer.value, QTI::Ignore).empty())
        step = Vector3::zero();

    // The ray starts 0.1 above the position and is longer by the same 0.1, so ground level with
    // the target is still found. Only the downward part is cut and sideways movement goes on.
    if (delta.y < 0.0f && Physics::Raycast(position + Vector3::up() * 0.1f, Vector3::down(), groundCheckDistance + 0.1f,
                                           groundLayer.value, QTI::Ignore))
        step.y = std::max(step.y, 0.0f);

    if (isSnappedToWall) {
        SlideAlongWall(*target, step);
    } else {
        // A successful TrySnap has already moved the target, so the step is not applied as well.
        // During the cooldown no wall is looked for.
        const bool snapped = unsnapTimer <= 0.0f && TrySnap(*target);
        if (!snapped) target->SetPosition(position + AvoidWalls(position, step));
    }

    const Vector3 away = target->position() - homePosition;
    // A target 4 away from home is brought back to 3 along the same line, whichever branch moved
    // it.
    if (away.magnitude() > maxMoveDistance) target->SetPosition(homePosition + away.normalized() * maxMoveDistance);

    PlaceCamera(*target);
}

void PlacementCamera::SlideAlongWall(Transform& target, Vector3 step) {
    Collider* wall = wallCollider.get();
    // Movement towards or away from the wall is removed, so dragging alone cannot pull the target
    // off.
    step = RemoveAlong(step, wallNormal);
    Vector3 position = target.position();
    if (step.sqrMagnitude() > kMinStepSqr) {
        RaycastHit hit;
        // Another wall ahead, as in an inner corner, takes away the part of the step that runs
        // into it. The wall being slid along is left out, since it is always close.
        if (Physics::Raycast(position, step, hit, collisionRadius + step.magnitude(), wallLayer.value, QTI::Ignore) &&
            hit.collider != wall)
            step = RemoveAlong(step, hit.normal);
    }
    const float reach = wallSnapDistance + wallOffset;
    RaycastHit a;
    // The target moves only if a ray back along the normal still meets the same wall; otherwise it
    // keeps its position this frame.
    if (wall && Physics::Raycast(position, -wallNormal, a, reach, wallLayer.value, QTI::Ignore) && a.collider == wall) {
        // Set from the hit point, not the old position, so errors in the distance do not add up.
        // The second ray does the same at the far end of the step.
        position = a.point + wallNormal * wallOffset + step;
        target.SetPosition(position);
        RaycastHit b;
        if (Physics::Raycast(position, -wallNormal, b, reach, wallLayer.value, QTI::Ignore) && b.collider == wall)
            target.SetPosition(b.point + wallNormal * wallOffset);
        else
            target.SetPosition(position - step); // the step would leave the wall's edge
    }
    if (wallNormal.x * wallNormal.x + wallNormal.z * wallNormal.z > 0.001f) target.SetRotation(FacingWall(wallNormal));
}

// Picks the nearest wall in reach, with the direction from its closest point to the target as the
// normal. For a closest point at x = 0 and a target at x = 0.4 on the same level, the normal is
// (1, 0, 0) and the target moves to x = 0.05.
bool PlacementCamera::TrySnap(Transform& target) {
    const Vector3 position = target.position();
    Collider* best = nullptr;
    Vector3 bestPoint;
    Vector3 bestDirection;
    float bestDistance = 0.0f;
    for (Collider* candidate : Physics::OverlapSphere(position, wallSnapDistance, wallLayer.value, QTI::Ignore)) {
        const Vector3 point = candidate->ClosestPoint(position);
        const Vector3 offset = position - point;
        const float distance = offset.magnitude();
        const Vector3 direction = distance > 1e-5f ? offset / distance : Vector3::zero();
        // 0.5 is the sine of 30 degrees, so a direction steeper than that is refused.
        if (std::fabs(direction.y) > 0.5f) continue; // floors, ceilings and tops are not walls
        // A wall whose snap point lies outside the leash would be pulled off again by it.
        Vector3 n(direction.x, 0.0f, direction.z);
        if (n.sqrMagnitude() > 0.001f) {
            const Vector3 glued = point + n.normalized() * wallOffset;
            if ((glued - homePosition).magnitude() > maxMoveDistance + 1e-4f) continue;
        }
        if (!best || distance < bestDistance) {
            best = candidate;
            bestPoint = point;
            bestDirection = direction;
            bestDistance = distance;
        }
    }
    if (!best) return false;
    Log::Info("Wall Found: " + best->gameObject()->name());
    Vector3 n(bestDirection.x, 0.0f, bestDirection.z);
    // Without a horizontal direction there is nothing to face, so the target stays free.
    if (n.x * n.x + n.z * n.z <= 0.001f) return false;
    n = n.normalized();
    target.SetPosition(bestPoint + n * wallOffset);
    target.SetRotation(FacingWall(n));
    wallCollider = best;
    isSnappedToWall = true;
    wallNormal = n;
    Trace::Emit("placement", {{"what", "snap"},
                              {"wall", best->gameObject()->name()},
                              {"position", Trace::Position(target.position())},
                              {"normal", Trace::Position(n)}});
    return true;
}

// The sphere already keeps the target collisionRadius off what it meets, so the casts reach only
// as far as the step, and the target advances up to a hair short of contact before sliding: with
// a further reach it would stop about a metre from every wall, outside the snap distance.
Vector3 PlacementCamera::AvoidWalls(const Vector3& from, const Vector3& step) const {
    if (step.sqrMagnitude() <= kMinStepSqr) return step;
    RaycastHit hit;
    const float length = step.magnitude();
    if (!Physics::SphereCast(from, collisionRadius, step, hit, length, wallLayer.value, QTI::Ignore)) return step;
    // A step of 0.2 that hits at 0.11 goes 0.1 up to the wall. The other 0.1 then loses its part
    // into the wall and slides on.
    const Vector3 contact = step * (std::max(hit.distance - kContactGap, 0.0f) / length);
    Vector3 rest = RemoveAlong(step - contact, hit.normal);
    // The slide gets its own cast, because it may run into a second wall. It is then dropped
    // entirely and the target stops at the first contact.
    if (rest.sqrMagnitude() > kMinStepSqr &&
        Physics::SphereCast(from + contact, collisionRadius, rest, hit, rest.magnitude(), wallLayer.value, QTI::Ignore))
        rest = Vector3::zero();
    return contact + rest;
}

void PlacementCamera::PlaceCamera(const Transform& target) {
    VirtualCamera* c = cam.get();
    if (!c) return;
    const Vector3 position = target.position();
    const Vector3 at = position - target.forward() * camDistance + Vector3::up() * camHeight;
    // Aims at half the camera's height, 0.75 above the target by default, so the view tilts down
    // only slightly.
    const Vector3 aim = position + Vector3::up() * (camHeight * 0.5f);
    Transform* t = c->transform();
    t->SetPosition(at);
    // With distance and height both zero the two points coincide and there is no direction to look
    // in, so the rotation is kept.
    if ((aim - at).sqrMagnitude() > 1e-8f) t->SetRotation(Quaternion::LookRotation(aim - at, Vector3::up()));
}

} // namespace hideout
