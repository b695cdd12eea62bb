#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/Gamepad.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEventData.h"

namespace hideout {

class GameObject;
class Image;
class InputSnapshot;
class Selectable;
class UiSystem;

// Drives the interface from a gamepad, after the frame's pointers (UiSystem calls Frame):
// - the D-pad moves a focus among the visible, reachable, interactable widgets, to the nearest one
//   in the pressed direction (a focused horizontal slider takes left and right as steps instead);
//   a ring on top of everything shows the focus;
// - A presses the focused widget;
// - a button with a GamepadShortcut for the pressed gamepad button is pressed (A only when no
//   widget has the focus).
// A press is a pointer press on the widget, at its centre, held while the gamepad button is and
// clicked when it is let go, so widgets react as to a finger; game code reading raw touches does
// not see it.
class GamepadNavigator {
public:
    // Pointer ids of the gamepad's presses, apart from fingers (0 up) and the mouse (-1 to -3).
    static constexpr int kFirstPointer = -20;
    static constexpr float kSliderStep = 0.1f; // of the slider's range

    void Frame(UiSystem& ui, const InputSnapshot& input);
    GameObject* focused() const { return focus_.get(); }

private:
    struct Held {
        GamepadButton button;
        Ref<GameObject> pressed; // the down handler
        Ref<GameObject> click;   // the click handler
        PointerEventData data;
    };
    struct Candidate {
        Selectable* selectable;
        Vector2 centre;
        Rect rect;
    };
    std::vector<Candidate> Candidates(UiSystem& ui) const;
    void Move(const std::vector<Candidate>& all, Vector2 direction);
    void Press(GamepadButton button, GameObject* widget, Vector2 point);
    void Release(Held& held);
    void ShowRing(UiSystem& ui, const Rect* around);

    std::vector<Held> held_;
    Ref<GameObject> focus_;
    Ref<GameObject> ring_; // the ring's canvas object, made in the scene that needs it
    Ref<Image> ringImage_;
};

} // namespace hideout
