#include "platform/runner/ScriptedInput.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Trace.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/input/PointerTargets.h"

namespace hideout {

namespace {
constexpr int kTapFinger = 10; // scripts use fingers 0..9

// Scripts give pixels from the top-left, as in a screenshot; the engine counts from the bottom-left.
Vector2 ToScreen(double x, double y) { return Vector2(static_cast<float>(x), static_cast<float>(Screen::height() - y)); }
} // namespace

void ScriptedInput::BeginFrame() {
    auto& input = InputSystem::Instance();
    for (const PressedTap& tap : pressed_) input.TouchUp(tap.finger, tap.point);
    pressed_.clear();
}

void ScriptedInput::Tap(const std::string& target) {
    auto point = PointerTargets::Find(target);
    if (!point) {
        // A script that taps what is not there tests nothing: the run fails.
        Trace::Emit("tap_missed", {{"target", target}});
        if (failure_.empty()) failure_ = "script tap: no visible widget named " + Log::Quote(target);
        engine_.RequestQuit();
        return;
    }
    auto& input = InputSystem::Instance();
    input.MouseMove(*point);
    input.TouchDown(kTapFinger, *point);
    pressed_.push_back({kTapFinger, *point});
}

void ScriptedInput::SetJoystick(float x, float y) { InputSystem::Instance().SetVirtualJoystick(Vector2(x, y)); }

void ScriptedInput::Key(const std::string& name, bool down) {
    auto key = KeyCodeFromName(name);
    if (!key) return; // names were checked when the script was read
    if (down)
        InputSystem::Instance().KeyDown(*key);
    else
        InputSystem::Instance().KeyUp(*key);
}

void ScriptedInput::Touch(int finger, ScriptAction::TouchKind kind, double x, double y) {
    auto& input = InputSystem::Instance();
    const Vector2 p = ToScreen(x, y);
    switch (kind) {
        case ScriptAction::TouchKind::Down:
            input.TouchDown(finger, p);
            break;
        case ScriptAction::TouchKind::Move:
            input.TouchMove(finger, p);
            break;
        case ScriptAction::TouchKind::Up:
            input.TouchUp(finger, p);
            break;
    }
}

void ScriptedInput::Scroll(float amount) { InputSystem::Instance().Scroll(Vector2(0.0f, amount)); }

void ScriptedInput::Quit() { engine_.RequestQuit(); }

} // namespace hideout
