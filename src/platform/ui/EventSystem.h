#pragma once
#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEventData.h"

namespace hideout {

class InputSnapshot;

// Routes pointers to the interface. Place one in each scene that has widgets; the newest enabled
// one is current(). It does its work in the frame's input phase (after the input snapshot, before
// any Update), driven by the UiSystem service, so every Update already sees this frame's pointer
// events and IsPointerOverGameObject answers for this frame.
//
// Pointers: each touch (id = finger id) and the mouse (-1 left, -2 right, -3 middle button; the
// mouse takes part once it has moved or been pressed). Each frame a pointer is raycast against all
// canvases (highest sorting order first, later siblings over earlier ones); the topmost raycast
// target receives enter/exit, down, up, click, move and scroll, and drags start once the pointer
// has moved pixelDragThreshold() from the press. Events go to the nearest object from the hit
// upwards that handles them. A press selects the nearest selectable object and, when that differs
// from the selection, the old selection first gets its deselect notice.
class EventSystem final : public Component {
public:
    EventSystem() { receivesFrameSteps_ = false; }

    static EventSystem* current();

    // Drag threshold in pixels at a 1080-pixel-high screen; scaled with the screen height.
    float dragThreshold = 10.0f;
    float pixelDragThreshold() const;

    // True when the pointer's last raycast (this frame) hit a raycast target.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends deselect to the old selection, then select to the new one. A change requested from
    // inside a select or deselect handler is refused (and logged).
    void SetSelectedGameObject(GameObject* selected, BaseEventData* eventData = nullptr);
    // The pointer's state, or null when it is not present this frame.
    const PointerEventData* pointer(int pointerId) const;

    // One frame of pointer processing from an input snapshot (UiSystem calls this).
    void Process(const InputSnapshot& input, bool mouseSimulatesTouch);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> press, rawPress, click, drag, enter, lastPress, over;
        std::vector<Ref<GameObject>> hovered;
        bool down = false;
        bool present = false;
        bool hasPosition = false;
    };
    void ProcessPointers(const InputSnapshot& input, bool mouseSimulatesTouch);
    void Load(Pointer& p);
    void Store(Pointer& p);
    void ProcessPointer(Pointer& p, const Vector2& position, bool pressed, bool released, bool hoverWhileUp,
                        const Vector2& scroll);
    void ProcessPress(Pointer& p);
    void ProcessRelease(Pointer& p);
    void ProcessDrag(Pointer& p);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* hit, BaseEventData& data);

    std::map<int, Pointer> pointers_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    bool processing_ = false;
    bool clearPending_ = false; // disabled by a handler while processing
    bool mouseSeen_ = false;
    Vector2 lastMouse_;
};

} // namespace hideout
