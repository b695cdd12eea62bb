#pragma once
#include "match/ModeType.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/math/Vector2.h"

namespace hideout {

class GameObject;
class Joystick;
class RectTransform;
class Transform;
class VirtualCamera;

// Orbits the paint camera around the character in paint mode: joystick and drags turn it, pinch
// and the wheel zoom it, a sphere cast keeps it out of walls. A press that begins on the character
// paints instead of orbiting; the brush cursor (the interface's painting brush) follows the pointer.
// Frozen while the eyedropper runs.
class PaintingCamera : public Component {
public:
    Ref<VirtualCamera> cam;
    Ref<Transform> playerTarget;
    Ref<Joystick> joystick; // the paint-mode orbit stick; empty: the virtual joystick
    float orbitSensitivity = 3.0f;
    float orbitDistance = 5.0f;
    float orbitHeight = 2.0f;
    float minPitch = -30.0f;
    float maxPitch = 70.0f;
    bool invertX = false;
    bool invertY = false;
    float smoothSpeed = 10.0f;
    bool canMove = true;
    float minDistance = 2.0f;
    float maxDistance = 10.0f;
    float scrollZoomSpeed = 2.0f;
    float pinchZoomSpeed = 0.05f;
    bool enableMouseDrag = true;
    float mouseDragSensitivity = 0.2f;
    LayerMask cameraCollisionLayers;
    float collisionRadius = 0.3f;
    float collisionBuffer = 0.1f;
    float collisionSmooth = 15.0f;
    float currentCameraDistance = 0.0f;

    void OnModeChange(ModeType type);
    void OnEyeDropper(bool on) { canMove = !on; }
    // The brush ring at the pointer over the game view; not drawn over the interface.
    void UpdateBrushPosition(const Vector2& screenPosition, bool overInterface);

    float yaw() const { return _yaw; }
    float pitch() const { return _pitch; }
    bool active() const { return _activate; }
    bool isDragging() const { return _isDragging; }
    RectTransform* brushCursor() const { return _paintBrushRect.get(); }
    // True when a ray from the main camera through the point does not hit the character's layer:
    // a press there turns the camera, a press on the character paints.
    bool StartsOffCharacter(const Vector2& screenPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Orbit(float dt);
    void Zoom();
    void Drag();
    void TurnBy(const Vector2& delta);
    bool OverInterface(int pointerId) const;
    void ShowCursor(bool shown);

    float _yaw = 0.0f;
    float _pitch = 20.0f;
    bool _activate = false;
    bool _isDragging = false;
    Vector2 _lastMousePosition;
    Ref<RectTransform> _paintBrushRect;
};

} // namespace hideout
