/*
 * Runs the paint-mode camera and its brush cursor. Entering CharPaint resets distance, yaw and
 * pitch; from then on LateUpdate first places the camera, then reads zoom and drag input, so a
 * pinch or drag shows in the next frame's placement. The stick and drags share _yaw and _pitch,
 * while pinch and wheel change orbitDistance, which the wall check shortens into
 * currentCameraDistance.
 */
#include "cameras/PaintingCamera.h"

#include <algorithm>

#include "colorpicker/ColorPicker.h"
#include "flow/GameCanvas.h"
#include "match/GameEvents.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

void PaintingCamera::OnEnable() {
    GameEvents::onModeChange.Subscribe(this, &PaintingCamera::OnModeChange);
    ColorPicker::onEyedropperStateChange.Subscribe(this, &PaintingCamera::OnEyeDropper);
}

void PaintingCamera::OnDisable() {
    GameEvents::onModeChange.Unsubscribe(this, &PaintingCamera::OnModeChange);
    ColorPicker::onEyedropperStateChange.Unsubscribe(this, &PaintingCamera::OnEyeDropper);
}

void PaintingCamera::ShowCursor(bool shown) {
    if (RectTransform* r = _paintBrushRect.get()) r->gameObject()->SetActive(shown);
}

void PaintingCamera::OnModeChange(ModeType type) {
    _activate = type == ModeType::CharPaint;
    if (!_activate) {
        ShowCursor(false);
        return;
    }
    // Starting at the full distance lets Orbit ease the camera in from there if a wall is close.
    // Orbit stands the camera along the rotated -z axis, so the player's own yaw puts it behind
    // the character.
    currentCameraDistance = orbitDistance;
    if (Transform* player = playerTarget.get()) _yaw = player->eulerAngles().y;
    _pitch = 20.0f;
    // Looked up once and then kept. If the canvas or its brush is not there yet, the next entry
    // into paint mode tries again.
    if (!_paintBrushRect)
        if (GameCanvas* canvas = GameCanvas::Instance())
            if (GameObject* brush = canvas->GetPaintingBrush()) _paintBrushRect = RectTransform::Of(brush);
    ShowCursor(true);
}

void PaintingCamera::LateUpdate() {
    // A cleared canMove also stops the cursor from following the pointer here, because Drag is
    // what moves it.
    if (!_activate || !canMove) return;
    Orbit(Time::deltaTime());
    Zoom();
    if (enableMouseDrag) Drag();
}

void PaintingCamera::Orbit(float dt) {
    VirtualCamera* vcam = cam.get();
    Transform* player = playerTarget.get();
    if (!vcam || !player) return;
    Vector2 stick = Input::VirtualJoystick();
    // An assigned joystick replaces the virtual one even while it is centred; the two are not
    // added.
    if (Joystick* j = joystick.get()) stick = j->Direction();
    const float jx = invertX ? -stick.x : stick.x;
    const float jy = invertY ? -stick.y : stick.y;
    _yaw += dt * orbitSensitivity * jx;
    _pitch = std::clamp(_pitch - dt * orbitSensitivity * jy, minPitch, maxPitch);

    const Quaternion rotation = Quaternion::Euler(_pitch, _yaw, 0.0f);
    const Vector3 pivot = player->position() + Vector3::up() * orbitHeight;
    const Vector3 direction = rotation * Vector3(0.0f, 0.0f, -1.0f);

    float wanted = orbitDistance;
    RaycastHit hit;
    // The cast starts at the pivot and runs outwards, so it finds what stands between character
    // and camera. With the default buffer of 0.1 a hit at 3.0 asks for 2.9; a hit at 1.5 asks for
    // minDistance (2.0), which wins over the wall.
    if (Physics::SphereCast(pivot, collisionRadius, direction, hit, orbitDistance, cameraCollisionLayers.value,
                            QueryTriggerInteraction::Ignore))
        wanted = std::max(hit.distance - collisionBuffer, minDistance);
    // Closes a share of the gap each frame: at dt 0.02 and collisionSmooth 15 that is 0.3 of it.
    // The clamp to 1 makes a long frame land on the wanted distance instead of overshooting.
    currentCameraDistance += (wanted - currentCameraDistance) * Mathf::Clamp01(dt * collisionSmooth);

    Transform* t = vcam->transform();
    const Vector3 goal = pivot + direction * currentCameraDistance;
    // A second easing on top of the distance one. LookAt has to come after it, so that the view is
    // aimed from the eased position and the pivot stays centred while the camera lags.
    t->SetPosition(Vector3::Lerp(t->position(), goal, Mathf::Clamp01(dt * smoothSpeed)));
    t->LookAt(pivot);
}

// Without an event system nothing counts as interface, so input goes to the camera. The mouse is
// passed as pointer -1, touches by their finger id.
bool PaintingCamera::OverInterface(int pointerId) const {
    EventSystem* events = EventSystem::current();
    return events && events->IsPointerOverGameObject(pointerId);
}

void PaintingCamera::Zoom() {
    if (Input::touchCount() == 2) {
        const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        if (OverInterface(a.fingerId) || OverInterface(b.fingerId)) return;
        // The previous finger gap is rebuilt from this frame's deltas, so no pinch state is
        // stored. Spreading from 200 to 240 pixels at 0.05 takes 2 off the distance: 5 becomes 3.
        const float before = Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        const float now = Vector2::Distance(a.position, b.position);
        orbitDistance = std::clamp(orbitDistance + (before - now) * pinchZoomSpeed, minDistance, maxDistance);
        return;
    }
    const float axis = Input::GetAxis("Mouse ScrollWheel");
    if (axis != 0.0f && !OverInterface(-1))
        orbitDistance = std::clamp(orbitDistance - axis * scrollZoomSpeed, minDistance, maxDistance);
}

// No dt here, unlike the stick: the delta is already the travel of one frame. At the default 0.2,
// 100 pixels turn the camera 20 degrees.
void PaintingCamera::TurnBy(const Vector2& delta) {
    _yaw += mouseDragSensitivity * (invertX ? -delta.x : delta.x);
    _pitch = std::clamp(_pitch - mouseDragSensitivity * (invertY ? -delta.y : delta.y), minPitch, maxPitch);
}

bool PaintingCamera::StartsOffCharacter(const Vector2& screenPoint) const {
    Camera* main = Camera::main();
    if (!main) return true;
    RaycastHit hit;
    // Casting against all layers lets a wall or prop in front of the character count as off the
    // character. A missing camera or a ray that hits nothing also means the press may turn the
    // view.
    if (!Physics::Raycast(main->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f)), hit, Physics::kInfinity,
                          kAllLayers))
        return true;
    GameObject* go = hit.gameObject();
    return !go || go->layer() != LayerMask::NameToLayer("Player");
}

void PaintingCamera::Drag() {
    if (Input::touchCount() > 0) {
        // With more than one finger down _isDragging is left as it was, so a drag can go on once a
        // single finger remains. Any touch keeps the mouse code below from running.
        if (Input::touchCount() != 1) return;
        const Touch touch = Input::GetTouch(0);
        if (OverInterface(touch.fingerId) || touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            if (OverInterface(touch.fingerId)) UpdateBrushPosition(touch.position, true);
            _isDragging = false;
            return;
        }
        if (touch.phase == TouchPhase::Began) {
            UpdateBrushPosition(touch.position, false);
            // Decided once, when the finger lands: a stroke that began on the character does not
            // start turning the camera when it slides off.
            _isDragging = StartsOffCharacter(touch.position);
        } else if (touch.phase == TouchPhase::Moved && _isDragging) {
            UpdateBrushPosition(touch.position, false);
            TurnBy(touch.deltaPosition);
        }
        return;
    }
    const Vector2 mouse = Input::mousePosition();
    UpdateBrushPosition(mouse, OverInterface(-1));
    if (Input::GetMouseButtonDown(0)) {
        if (OverInterface(-1)) {
            _isDragging = false;
        } else {
            _isDragging = StartsOffCharacter(mouse);
            // Seeds the first delta at the press point; otherwise the view would jump by the
            // distance from where the previous drag ended.
            if (_isDragging) _lastMousePosition = mouse;
        }
    } else if (Input::GetMouseButton(0) && _isDragging) {
        const Vector2 delta = mouse - _lastMousePosition;
        _lastMousePosition = mouse;
        TurnBy(delta);
    }
    if (Input::GetMouseButtonUp(0)) _isDragging = false;
}

void PaintingCamera::UpdateBrushPosition(const Vector2& screenPosition, bool overInterface) {
    RectTransform* cursor = _paintBrushRect.get();
    if (!cursor || !cursor->canvas()) return;
    // Drawn where a press would paint, so not over the interface.
    if (auto* ring = cursor->gameObject()->GetComponent<Graphic>()) ring->SetEnabled(!overInterface);
    if (overInterface) return;
    // Every canvas is drawn as a screen overlay: the cursor's pivot goes to the screen point.
    cursor->SetPosition(screenPosition);
}

} // namespace hideout
