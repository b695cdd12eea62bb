#pragma once
#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

#include <bitset>
#include <span>
#include <string_view>
#include <vector>

namespace hideout {

// The input state of one frame. Screen positions in pixels, origin bottom-left, y up.
class InputSnapshot {
public:
    // Mouse buttons 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    static constexpr int kMouseButtonCount = 5;

    bool GetKey(KeyCode key) const { return Test(keys_, key); }
    bool GetKeyDown(KeyCode key) const { return Test(keysDown_, key); }
    bool GetKeyUp(KeyCode key) const { return Test(keysUp_, key); }
    // Keys and mouse buttons.
    bool anyKey() const { return keys_.any() || buttons_.any(); }
    bool anyKeyDown() const { return keysDown_.any() || buttonsDown_.any(); }

    bool GetMouseButton(int button) const { return Test(buttons_, button); }
    bool GetMouseButtonDown(int button) const { return Test(buttonsDown_, button); }
    bool GetMouseButtonUp(int button) const { return Test(buttonsUp_, button); }
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 mouseScrollDelta() const { return scrollDelta_; }

    // Ordered by fingerId. Out-of-range indices give a default Touch (fingerId -1).
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;
    std::span<const Touch> touches() const { return touches_; }

    // "Horizontal", "Vertical" (keys, smoothed), "Mouse X", "Mouse Y", "Mouse ScrollWheel";
    // any other name gives 0.
    float GetAxis(std::string_view name) const;
    // The same without smoothing: -1, 0 or 1 for the key axes.
    float GetAxisRaw(std::string_view name) const;

    // Held on-screen joystick set by a script, each axis in -1..1.
    Vector2 virtualJoystick() const { return virtualJoystick_; }

    // A game controller is plugged in. Buttons and axes read as released without one.
    bool gamepadConnected() const { return gamepadConnected_; }
    bool GetGamepadButton(GamepadButton b) const { return Test(pad_, static_cast<int>(b)); }
    bool GetGamepadButtonDown(GamepadButton b) const { return Test(padDown_, static_cast<int>(b)); }
    bool GetGamepadButtonUp(GamepadButton b) const { return Test(padUp_, static_cast<int>(b)); }
    // The raw axis value: sticks -1..1 with y up, triggers 0..1.
    float GetGamepadAxis(GamepadAxis axis) const;
    // A stick with its dead zone taken out: zero inside it, then rising to length 1 at the rim.
    Vector2 gamepadLeftStick() const { return Stick(GamepadAxis::LeftX, GamepadAxis::LeftY); }
    Vector2 gamepadRightStick() const { return Stick(GamepadAxis::RightX, GamepadAxis::RightY); }
    static constexpr float kStickDeadZone = 0.2f;

private:
    friend class InputSystem;

    template <std::size_t N>
    static bool Test(const std::bitset<N>& bits, KeyCode key) {
        return Test(bits, static_cast<int>(key));
    }
    template <std::size_t N>
    static bool Test(const std::bitset<N>& bits, int index) {
        return index >= 0 && index < static_cast<int>(N) && bits.test(static_cast<std::size_t>(index));
    }
    Vector2 Stick(GamepadAxis x, GamepadAxis y) const;
    float RawHorizontal() const;
    float RawVertical() const;

    std::bitset<kKeyCodeCount> keys_, keysDown_, keysUp_;
    std::bitset<kMouseButtonCount> buttons_, buttonsDown_, buttonsUp_;
    Vector2 mousePosition_, mouseDelta_, scrollDelta_;
    std::vector<Touch> touches_;
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
    Vector2 virtualJoystick_;
    bool gamepadConnected_ = false;
    std::bitset<kGamepadButtonCount> pad_, padDown_, padUp_;
    float padAxes_[kGamepadAxisCount] = {};
};

} // namespace hideout
