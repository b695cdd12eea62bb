/*
 * Gives game code static access to the input of the current frame. Each call picks the snapshot
 * through Now and forwards to the method that answers it, so no input state is kept here. What a
 * call returns therefore changes only when the input system builds its next frame or is reset, or
 * when another engine becomes current.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

namespace hideout {
namespace {

// Without an engine nothing is held.
const InputSnapshot& Now() {
    // Static, so that the returned reference, and a span taken from it, outlive the call.
    static const InputSnapshot kNone;
    // The engine is checked first because Instance goes through Engine::Current().
    return Engine::TryCurrent() ? InputSystem::Instance().Current() : kNone;
}

} // namespace

bool Input::GetKey(KeyCode key) { return Now().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Now().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Now().GetKeyUp(key); }
bool Input::anyKey() { return Now().anyKey(); }
bool Input::anyKeyDown() { return Now().anyKeyDown(); }

bool Input::GetMouseButton(int button) { return Now().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return Now().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Now().GetMouseButtonUp(button); }
Vector2 Input::mousePosition() { return Now().mousePosition(); }
Vector2 Input::mouseDelta() { return Now().mouseDelta(); }
Vector2 Input::mouseScrollDelta() { return Now().mouseScrollDelta(); }

int Input::touchCount() { return Now().touchCount(); }
// A copy, which may be kept across frames.
Touch Input::GetTouch(int index) { return Now().GetTouch(index); }
// A view into the snapshot's own list, which is rebuilt each frame: use it within the frame and
// don't store it.
std::span<const Touch> Input::touches() { return Now().touches(); }

float Input::GetAxis(std::string_view name) { return Now().GetAxis(name); }
float Input::GetAxisRaw(std::string_view name) { return Now().GetAxisRaw(name); }

Vector2 Input::VirtualJoystick() { return Now().virtualJoystick(); }

bool Input::gamepadConnected() { return Now().gamepadConnected(); }
bool Input::GetGamepadButton(GamepadButton button) { return Now().GetGamepadButton(button); }
bool Input::GetGamepadButtonDown(GamepadButton button) { return Now().GetGamepadButtonDown(button); }
bool Input::GetGamepadButtonUp(GamepadButton button) { return Now().GetGamepadButtonUp(button); }
float Input::GetGamepadAxis(GamepadAxis axis) { return Now().GetGamepadAxis(axis); }
Vector2 Input::GamepadLeftStick() { return Now().gamepadLeftStick(); }
Vector2 Input::GamepadRightStick() { return Now().gamepadRightStick(); }

} // namespace hideout
