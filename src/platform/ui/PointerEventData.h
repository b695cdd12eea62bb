#pragma once
#include <vector>

#include "platform/math/Vector2.h"

namespace hideout {

class GameObject;

// What every interface event carries. A handler may mark it used.
class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used = false;
    void Use() { used = true; }
};

// The topmost raycast target under a pointer.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Vector2 screenPosition;
    int sortingOrder = 0;
    int depth = 0; // draw position in its canvas; higher is on top
    bool isValid() const { return gameObject != nullptr; }
};

// One pointer: a finger (id 0 and up), or the mouse (-1 left, -2 right, -3 middle button).
// The object fields are valid during the frame in which an event is delivered.
class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left, Right, Middle };

    int pointerId = -1;
    Vector2 position;
    Vector2 delta; // movement since the previous frame, screen pixels
    Vector2 pressPosition;
    Vector2 scrollDelta;
    GameObject* pointerPress = nullptr;    // received the press (down handler, or click handler)
    GameObject* rawPointerPress = nullptr; // the object hit at the press
    GameObject* pointerClick = nullptr;    // the click handler found at the press
    GameObject* pointerDrag = nullptr;     // the drag handler found at the press
    GameObject* pointerEnter = nullptr;    // the object under the pointer
    std::vector<GameObject*> hovered;      // pointerEnter and its ancestors that got enter
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    int clickCount = 0;
    float clickTime = 0.0f; // real time of the last press
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;

    InputButton button() const {
        if (pointerId == -2) return InputButton::Right;
        if (pointerId == -3) return InputButton::Middle;
        return InputButton::Left;
    }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

} // namespace hideout
