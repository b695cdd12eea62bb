/*
 * Gives interface tests a running engine, a fixed screen size and helpers that build widgets and
 * feed in touches. Each touch helper queues one input and then runs a frame, so its effects can be
 * checked as soon as it returns. Recorder components attached through Record write the events they
 * receive into one shared log, which shows the order of events across several objects.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTextInput.h"
#include "support/TestEngine.h"

namespace hideout::test {

// Records the pointer events it receives as "<object>:<event>" lines.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public ISelectHandler,
                 public IDeselectHandler {
public:
    // The log is borrowed and must outlive the component. Recorders only react to events, so they
    // opt out of frame steps.
    explicit Recorder(std::vector<std::string>* log) : log_(log) { receivesFrameSteps_ = false; }
    std::vector<Vector2> dragDeltas;
    std::vector<int> pointerIds;
    Vector2 deselectPosition{-1, -1};

    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override {
        dragDeltas.push_back(e.delta);
        Note("drag", e);
    }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
    void OnSelect(BaseEventData&) override { log_->push_back(name() + ":select"); }
    void OnDeselect(BaseEventData& e) override {
        // Only a deselect caused by a pointer carries a position; after any other kind the field
        // keeps its earlier value, at first (-1, -1).
        if (auto* p = dynamic_cast<PointerEventData*>(&e)) deselectPosition = p->position;
        log_->push_back(name() + ":deselect");
    }

private:
    // Ids are kept per recorder and only for pointer events, while the log is shared and also
    // holds select and deselect lines. An index into one is therefore not an index into the other.
    void Note(const char* what, const PointerEventData& e) {
        pointerIds.push_back(e.pointerId);
        log_->push_back(name() + ":" + what);
    }
    std::vector<std::string>* log_;
};

// An engine at a 1920x1080 screen (canvas scale 1) whose frames take the input snapshot, with
// helpers that press, move and release fingers and the mouse.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        // Text input state is static and would leak from one test to the next, so it is cleared on
        // both sides.
        UiTextInput::Clear();
        Screen::SetSize(1920, 1080);
    }
    ~UiFixture() override { UiTextInput::Clear(); }

    Engine& engine() { return t_.engine(); }
    void Frame(int n = 1) { t_.Frames(n); }
    InputSystem& input() { return InputSystem::Instance(); }

    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        // Further canvases share the event system made for the first.
        if (!EventSystem::current()) UiFactory::EventSystem();
        return UiFactory::Canvas(name, sortingOrder);
    }
    // A widget placed by its bottom-left corner in canvas units (screen pixels here).
    static RectTransform* Box(Transform* parent, const std::string& name, float x, float y, float w, float h, bool image = true) {
        RectTransform* rt = UiFactory::Node(parent, name);
        // With anchors and pivot all at the bottom-left, the anchored position is simply the
        // offset between the two lower-left corners.
        rt->anchorMin = rt->anchorMax = rt->pivot = Vector2::zero();
        rt->anchoredPosition = Vector2(x, y);
        rt->sizeDelta = Vector2(w, h);
        if (image) rt->gameObject()->AddComponent<Image>();
        return rt;
    }
    Recorder* Record(RectTransform* rt) { return rt->gameObject()->AddComponent<Recorder>(&log_); }

    void Down(int finger, Vector2 p) {
        input().TouchDown(finger, p);
        Frame();
    }
    void Move(int finger, Vector2 p) {
        input().TouchMove(finger, p);
        Frame();
    }
    void Up(int finger, Vector2 p) {
        input().TouchUp(finger, p);
        Frame();
    }
    // Press and release fall in separate frames, and a third frame lets whatever the release set
    // off take effect.
    void Tap(Vector2 p, int finger = 0) {
        Down(finger, p);
        Up(finger, p);
        Frame();
    }

    // Members are destroyed in reverse order, so this has to stay declared above the engine.
    std::vector<std::string> log_; // written by components: outlives the engine
    TestEngine t_;
};

} // namespace hideout::test
