/*
 * Feeds a script's actions into the shared InputSystem, or straight to the engine, the screen size
 * and the text input where the action is not pointer, key or pad input. Hand-written actions have
 * their own methods, while Replay takes an action whole and switches on its kind. A tap spans two
 * frames: Tap presses and remembers the finger, and the next BeginFrame lifts it. A tap that finds
 * no widget leaves its reason in failure_ and asks the engine to quit.
 */
#include "platform/runner/ScriptedInput.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Trace.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/input/PointerTargets.h"
#include "platform/ui/UiTextInput.h"

namespace hideout {

namespace {
constexpr int kTapFinger = 10; // scripts use fingers 0..9

// Scripts give pixels from the top-left, as in a screenshot; the engine counts from the bottom-left.
Vector2 ToScreen(double x, double y) { return Vector2(static_cast<float>(x), static_cast<float>(Screen::height() - y)); }
} // namespace

void ScriptedInput::BeginFrame() {
    auto& input = InputSystem::Instance();
    // The finger lifts where it pressed, even if the widget has moved since.
    for (const PressedTap& tap : pressed_) input.TouchUp(tap.finger, tap.point);
    pressed_.clear();
}

void ScriptedInput::Tap(const std::string& target) {
    auto point = PointerTargets::Find(target);
    if (!point) {
        // A script that taps what is not there tests nothing: the run fails.
        Trace::Emit("tap_missed", {{"target", target}});
        // The first failure is kept, so a later missed tap cannot hide what went wrong first.
        if (failure_.empty()) failure_ = "script tap: no visible widget named " + Log::Quote(target);
        engine_.RequestQuit();
        return;
    }
    auto& input = InputSystem::Instance();
    // The pointer moves to the target before the press, so both are at the same point when the
    // touch begins.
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
    // On a screen 720 high, a script's (100, 20) becomes (100, 700). The height is read at each
    // call, not stored.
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
        case ScriptAction::TouchKind::Cancel:
            // A cancel has no position, so x and y are ignored.
            input.TouchCancel(finger);
            break;
    }
}

void ScriptedInput::Scroll(float amount) { InputSystem::Instance().Scroll(Vector2(0.0f, amount)); }

void ScriptedInput::Text(const std::string& utf8) { UiTextInput::Push(utf8); }

void ScriptedInput::Quit() { engine_.RequestQuit(); }

void ScriptedInput::PadButton(const std::string& name, bool down) {
    const auto button = GamepadButtonFromName(name);
    if (!button) return; // names were checked when the script was read
    if (down)
        InputSystem::Instance().GamepadButtonDown(*button);
    else
        InputSystem::Instance().GamepadButtonUp(*button);
}

void ScriptedInput::Replay(const ScriptAction& a) {
    using Kind = ScriptAction::Kind;
    using Raw = InputSystem::RawEvent;
    using RawKind = InputSystem::Kind;
    auto& input = InputSystem::Instance();
    // One flag serves several kinds: button pressed, gamepad connected, focus gained or
    // application paused. Any state other than Down counts as the opposite.
    const bool down = a.state == ScriptAction::State::Down;
    switch (a.kind) {
        case Kind::Mouse:
            // Recorded pointer moves come back as they were, without touch simulation.
            input.Inject(Raw{RawKind::MouseMove, 0, ToScreen(a.x, a.y),
                             Vector2(static_cast<float>(a.x1), static_cast<float>(a.y1)), a.hasDelta});
            break;
        case Kind::Button:
            // The action's finger field carries the button number here.
            input.Inject(Raw{down ? RawKind::MouseButtonDown : RawKind::MouseButtonUp, a.finger});
            break;
        case Kind::Release:
            input.Inject(Raw{RawKind::ReleaseAll});
            break;
        case Kind::Scroll:
            input.Scroll(Vector2(a.scrollX, a.scroll));
            break;
        case Kind::Pad:
            // An axis name that is not known is skipped without failing the run.
            if (const auto axis = GamepadAxisFromName(a.target)) input.GamepadAxisMoved(*axis, static_cast<float>(a.value));
            break;
        case Kind::Gamepad:
            if (down)
                input.GamepadConnected();
            else
                input.GamepadDisconnected();
            break;
        case Kind::Screen:
            // Fractions are cut off, so 1280.9 becomes 1280. ToScreen measures from the screen
            // height, so the order of this action and later pointer actions matters.
            Screen::SetSize(static_cast<int>(a.x), static_cast<int>(a.y));
            break;
        case Kind::Focus:
            RaiseFocus(engine_, down);
            break;
        case Kind::Pause:
            RaisePause(engine_, down);
            break;
        // Other kinds do nothing here.
        default:
            break;
    }
}

void ScriptedInput::RaisePause(Engine& engine, bool paused) {
    // Traced before the engine is told, so this line precedes anything traced while the engine
    // handles the change.
    Trace::Emit("app_pause", {{"paused", paused}});
    engine.SetApplicationPaused(paused);
}

void ScriptedInput::RaiseFocus(Engine& engine, bool focused) {
    Trace::Emit("app_focus", {{"focused", focused}});
    engine.SetApplicationFocused(focused);
}

} // namespace hideout
