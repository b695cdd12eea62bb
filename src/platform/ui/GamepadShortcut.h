#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Gamepad.h"

namespace hideout {

// Lets a gamepad button press the widget it sits on, while that widget is visible, reachable (not
// covered by another) and interactable: the press is a touch at the widget's centre held for as
// long as the button is. A second button may be given (Start and B for a resume button).
class GamepadShortcut final : public Component {
public:
    GamepadShortcut() { receivesFrameSteps_ = false; }
    GamepadButton button = GamepadButton::A;
    GamepadButton alternate = GamepadButton::Count; // none

    bool Answers(GamepadButton b) const { return b == button || b == alternate; }
    // Puts a shortcut on the widget's object and returns it.
    static GamepadShortcut* Add(Component* widget, GamepadButton button, GamepadButton alternate = GamepadButton::Count);
    // The enabled shortcuts, oldest first.
    static const std::vector<GamepadShortcut*>& All() { return all_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    inline static std::vector<GamepadShortcut*> all_;
};

} // namespace hideout
