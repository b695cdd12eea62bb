#pragma once
#include "platform/input/InputSnapshot.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

#include <span>
#include <string_view>

namespace hideout {

// Game code's view of this frame's input: the current engine's InputSystem::Instance().Current().
class Input {
public:
    Input() = delete;

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static Vector2 mouseDelta();
    static Vector2 mouseScrollDelta();

    static int touchCount();
    static Touch GetTouch(int index);
    static std::span<const Touch> touches();

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // Direction a script holds the on-screen joystick at; zero when none.
    static Vector2 VirtualJoystick();

    // The game controller (see InputSnapshot).
    static bool gamepadConnected();
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    static float GetGamepadAxis(GamepadAxis axis);
    static Vector2 GamepadLeftStick();
    static Vector2 GamepadRightStick();
};

} // namespace hideout
