/*
 * Turns one frame's input snapshot into handler calls on interface objects. Process hands touches
 * and then mouse buttons to ProcessPointer, which raycasts and runs the hover, press, drag and
 * release steps. Between passes a pointer's objects are held as Refs; Load turns them into raw
 * pointers in the event data before handlers run, and Store writes them back. A handler may
 * disable the component in the middle of this, so emptying pointers_ is put off until Process has
 * finished.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/InputSnapshot.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/UiSystem.h"

namespace hideout {

namespace {

// Measured from press to press in unscaled time; a gap of exactly this length already starts a new
// count.
constexpr float kDoubleClickSeconds = 0.3f;

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parentObject())
        if (g == ancestor) return true;
    return false;
}

// Nearest object that is `a` or above it and also contains `b`. For Panel/Row/Icon and
// Panel/Row/Label it is Row; null when either is null or they share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* g = a; g; g = g->parentObject())
        if (IsAncestorOrSelf(g, b)) return g;
    return nullptr;
}

} // namespace

EventSystem* EventSystem::current() {
    UiSystem* ui = UiSystem::Current();
    return ui ? ui->currentEventSystem() : nullptr;
}

void EventSystem::OnEnable() { UiSystem::Of().Register(this); }

void EventSystem::OnDisable() {
    if (UiSystem* ui = UiSystem::Current()) ui->Unregister(this);
    // While Process is running, its callees hold references into pointers_, and clearing the map
    // here would leave them dangling. The flag makes the loops stop and Process clear the map at
    // the end.
    if (processing_)
        clearPending_ = true;
    else
        pointers_.clear();
}

// With the default of 10, a 2160-pixel-high screen gives 20. The floor of 1 keeps very low screens
// from starting a drag on less than a pixel.
float EventSystem::pixelDragThreshold() const {
    return std::max(1.0f, dragThreshold * static_cast<float>(Screen::height()) / 1080.0f);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.present && it->second.over.get() != nullptr;
}

// Points into pointers_, so don't keep it: the entry is erased once the pointer is gone, and
// disabling the component clears them all.
const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.present ? &it->second.data : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* eventData) {
    if (selecting_) {
        Log::Error("EventSystem: the selection was changed again while it was being changed; ignored");
        return;
    }
    // Selecting the current object again sends no events.
    if (selected == selected_.get()) return;
    selecting_ = true;
    BaseEventData fallback;
    BaseEventData& data = eventData ? *eventData : fallback;
    if (GameObject* old = selected_.get())
        ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Changes between the two notices: OnDeselect still sees the old object as the selection,
    // OnSelect already sees the new one.
    selected_ = selected;
    if (selected) ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
    // Reached even when a handler throws, because Execute catches it; otherwise each later change
    // would be refused.
    selecting_ = false;
}

// The raw pointers in the event data are trusted for one pass only, so they are rebuilt from the
// Refs, leaving out hovered objects that are gone. Position, click count and click time simply
// stay in the data.
void EventSystem::Load(Pointer& p) {
    PointerEventData& d = p.data;
    d.pointerPress = p.press.get();
    d.rawPointerPress = p.rawPress.get();
    d.pointerClick = p.click.get();
    d.pointerDrag = p.drag.get();
    d.pointerEnter = p.enter.get();
    d.hovered.clear();
    for (const Ref<GameObject>& h : p.hovered)
        if (GameObject* go = h.get()) d.hovered.push_back(go);
    d.used = false;
}

// Counterpart of Load, run after the handlers so that their changes to the event data are kept.
// `over` and `lastPress` are not covered; ProcessPointer and ProcessPress set them directly.
void EventSystem::Store(Pointer& p) {
    const PointerEventData& d = p.data;
    p.press = d.pointerPress;
    p.rawPress = d.rawPointerPress;
    p.click = d.pointerClick;
    p.drag = d.pointerDrag;
    p.enter = d.pointerEnter;
    p.hovered.clear();
    for (GameObject* go : d.hovered) p.hovered.emplace_back(go);
}

void EventSystem::Process(const InputSnapshot& input, bool mouseSimulatesTouch) {
    processing_ = true;
    ProcessPointers(input, mouseSimulatesTouch);
    processing_ = false;
    if (clearPending_) {
        clearPending_ = false;
        pointers_.clear();
    }
}

void EventSystem::ProcessPointers(const InputSnapshot& input, bool mouseSimulatesTouch) {
    // Whatever is still marked absent after the touch and mouse loops is swept up at the end.
    for (auto& entry : pointers_) entry.second.present = false;

    for (const Touch& t : input.touches()) {
        if (clearPending_) return;
        Pointer& p = pointers_[t.fingerId];
        p.data.pointerId = t.fingerId;
        p.present = true;
        const bool pressed = t.phase == TouchPhase::Began;
        const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        ProcessPointer(p, t.position, pressed, released, false, Vector2::zero());
    }

    const Vector2 scroll = input.mouseScrollDelta();
    // Once set, mouseSeen_ stays set. Until then the mouse is left out, so an unused one does not
    // hover over whatever lies at its reported position.
    for (int b = 0; b < 3; ++b)
        if (input.GetMouseButton(b) || input.GetMouseButtonDown(b) || input.GetMouseButtonUp(b)) mouseSeen_ = true;
    if (input.mouseDelta().sqrMagnitude() > 0.0f || scroll.sqrMagnitude() > 0.0f || !input.mousePosition().Equals(lastMouse_))
        mouseSeen_ = true;
    lastMouse_ = input.mousePosition();
    if (mouseSeen_) {
        for (int b = 0; b < 3; ++b) {
            if (clearPending_) return;
            const int id = -1 - b;
            // Dropping both flags for a simulated touch still leaves pointer -1 running, so hover
            // and scroll keep working.
            bool pressed = input.GetMouseButtonDown(b);
            bool released = input.GetMouseButtonUp(b);
            // The left button already arrives as finger 0.
            if (b == 0 && mouseSimulatesTouch) pressed = released = false;
            auto it = pointers_.find(id);
            // The right and middle buttons are processed only from press to release; when idle
            // they stay absent and the sweep below removes them.
            if (b > 0 && !pressed && (it == pointers_.end() || !it->second.down)) continue;
            Pointer& p = pointers_[id];
            p.data.pointerId = id;
            p.present = true;
            // Only the left button's pointer carries the scroll, so one wheel step is not
            // delivered three times.
            ProcessPointer(p, input.mousePosition(), pressed, released, b == 0, b == 0 ? scroll : Vector2::zero());
        }
    }

    // Pointers that are gone without a release (input reset): let go of what they held.
    for (auto it = pointers_.begin(); it != pointers_.end() && !clearPending_;) {
        Pointer& p = it->second;
        if (p.present) {
            ++it;
            continue;
        }
        Load(p);
        // A touch that ended in the previous pass also arrives here, but already up and with
        // nothing hovered, so it is just erased. One still down gets its up and end-drag calls,
        // but no click.
        if (p.down) {
            PointerEventData& d = p.data;
            ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            if (d.dragging) ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        }
        HandleEnterExit(p.data, nullptr);
        it = pointers_.erase(it);
    }
}

void EventSystem::ProcessPointer(Pointer& p, const Vector2& position, bool pressed, bool released, bool hoverWhileUp,
                                 const Vector2& scroll) {
    UiSystem& ui = UiSystem::Of();
    Load(p);
    PointerEventData& d = p.data;
    // The first pass has no earlier position to compare with, so it reports no movement.
    d.delta = p.hasPosition ? position - d.position : Vector2::zero();
    d.position = position;
    d.scrollDelta = scroll;
    p.hasPosition = true;
    d.pointerCurrentRaycast = ui.Raycast(position);
    GameObject* over = d.pointerCurrentRaycast.gameObject;
    p.over = over;

    // Enter comes before down, so an object is hovered by the time it is pressed. A touch first
    // met after its Began phase is never marked down and gets no hover or drag.
    if (pressed) {
        HandleEnterExit(d, over);
        ProcessPress(p);
        p.down = true;
    } else if (p.down || hoverWhileUp) {
        HandleEnterExit(d, over);
        if (d.IsPointerMoving())
            ExecuteEvents::ExecuteHierarchy<IPointerMoveHandler>(over, [&](IPointerMoveHandler& h) { h.OnPointerMove(d); });
        if (p.down) ProcessDrag(p);
    }
    if (scroll.sqrMagnitude() > 0.0f)
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(d); });
    // Not an else branch: a press and release within the same frame must run both steps.
    if (released && p.down) {
        ProcessRelease(p);
        p.down = false;
        // Only the left mouse pointer goes on hovering after release; for the others, lifting also
        // means leaving.
        if (!hoverWhileUp) HandleEnterExit(d, nullptr);
    }
    Store(p);
    ui.InvalidateNodes();
}

void EventSystem::ProcessPress(Pointer& p) {
    PointerEventData& d = p.data;
    d.eligibleForClick = true;
    d.delta = Vector2::zero();
    d.dragging = false;
    // Restored on each press; OnInitializePotentialDrag, called last, can switch it off for this
    // press.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    GameObject* over = d.pointerCurrentRaycast.gameObject;

    // Must precede the down handlers, or a selection made by one of them could be cleared again.
    DeselectIfSelectionChanged(over, d);

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Without a down handler the click handler stands in, so repeated presses on it can still be
    // counted.
    if (!pressed) pressed = click;

    const float now = Time::unscaledTime();
    // Presses on one object at 1.0, 1.2 and 1.6 seconds count 1, 2 and 1: the last gap is 0.4,
    // taken from the second press.
    if (pressed && pressed == p.lastPress.get() && now - d.clickTime < kDoubleClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    p.lastPress = pressed;

    d.pointerPress = pressed;
    d.rawPointerPress = over;
    d.pointerClick = click;
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (d.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::ProcessDrag(Pointer& p) {
    PointerEventData& d = p.data;
    if (!d.pointerDrag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        const float threshold = pixelDragThreshold();
        // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 and
        // just starts the drag. OnDrag then follows in the same pass.
        if (!d.useDragThreshold || (d.pressPosition - d.position).sqrMagnitude() >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // When a press on a button turns into a drag of the list around it, the button is let go and
    // loses its click. If one object handles both, it keeps the press and can still be clicked.
    if (d.pointerPress != d.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    if (d.pointerDrag) ExecuteEvents::Execute<IDragHandler>(d.pointerDrag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::ProcessRelease(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* over = d.pointerCurrentRaycast.gameObject;
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // The click handler found at release must be the one found at press, so sliding off cancels
    // the click while sliding off and back does not.
    if (d.pointerClick && d.pointerClick == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(d.pointerClick, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.pointerDrag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerClick = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
}

// Moves the hover with the fewest calls: from Panel/A to Panel/B, A exits and B enters while Panel
// hears nothing. Objects are called from the innermost outwards, and a null `newEnter` exits
// everything.
void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* newEnter) {
    auto exit = [&](GameObject* go) {
        ExecuteEvents::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    };
    if (!newEnter || !d.pointerEnter) {
        // Works on a copy, since exit handlers receive `d` and the list is already emptied. With a
        // new target but no entered object left, remaining ancestors exit here and are entered
        // afresh below.
        const std::vector<GameObject*> hovered = d.hovered;
        d.hovered.clear();
        for (GameObject* go : hovered) exit(go);
        if (!newEnter) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    if (d.pointerEnter == newEnter) return;
    GameObject* common = CommonRoot(d.pointerEnter, newEnter);
    for (GameObject* go = d.pointerEnter; go && go != common; go = go->parentObject()) {
        d.hovered.erase(std::remove(d.hovered.begin(), d.hovered.end(), go), d.hovered.end());
        exit(go);
    }
    d.pointerEnter = newEnter;
    for (GameObject* go = newEnter; go && go != common; go = go->parentObject()) {
        d.hovered.push_back(go);
        ExecuteEvents::Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}

// Only clears the selection; nothing here selects the object that was hit. Pressing empty space
// therefore deselects too.
void EventSystem::DeselectIfSelectionChanged(GameObject* hit, BaseEventData& data) {
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    if (selectable != selected_.get()) SetSelectedGameObject(nullptr, &data);
}

} // namespace hideout
