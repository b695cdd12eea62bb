#pragma once
#include "match/ModeType.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hideout {

class Collider;
class Transform;
class VirtualCamera;

// Placement mode: drags move the target in the plane of the camera's right and world up, keep it
// out of blocking volumes and off the ground, leash it around where placement began and snap it
// flat against walls it comes near. Drives the placement virtual camera behind the target.
class PlacementCamera : public Component {
public:
    // Taken from this object at first run.
    Ref<VirtualCamera> cam;
    Ref<Transform> cameraTarget;
    float moveSpeed = 5.0f;
    LayerMask groundLayer;
    float groundCheckDistance = 0.2f;
    float collisionRadius = 0.5f;
    LayerMask wallLayer;
    float wallSnapDistance = 0.6f;
    float wallOffset = 0.05f;
    float unsnapCooldown = 0.5f;
    float camDistance = 3.0f;
    float camHeight = 1.5f;
    float maxMoveDistance = 3.0f;
    LayerMask movementBlockLayer;

    bool activate = false;
    Vector3 originalCamLocalPos;
    bool isSnappedToWall = false;
    Vector3 wallNormal;
    Ref<Collider> wallCollider;
    float unsnapTimer = 0.0f;
    Vector3 homePosition;

    // Pixels of pointer travel to drag units.
    static constexpr float kDragScale = 0.05f;

    bool isDragging() const { return _isDragging; }

    void OnModeChange(ModeType type);
    void Unsnap();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void Init();
    Vector2 ReadDrag();
    void BeginDrag(const Vector2& at);
    void EndDrag(const char* reason);
    void SlideAlongWall(Transform& target, Vector3 step);
    // True when the target was snapped to a wall.
    bool TrySnap(Transform& target);
    Vector3 AvoidWalls(const Vector3& from, const Vector3& step) const;
    void PlaceCamera(const Transform& target);

    bool initialised_ = false;
    bool _isDragging = false;
    Vector2 _lastInputPosition;
};

} // namespace hideout
