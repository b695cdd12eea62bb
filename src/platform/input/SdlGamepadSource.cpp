/*
 * Opens SDL game controllers as they are plugged in and passes their buttons and axes to the
 * InputSystem as one shared pad. Start must succeed first, then Handle receives each SDL event and
 * either updates the list of open controllers or translates the input. That list decides whose
 * input counts, and its change from empty to filled and back is what the InputSystem hears as
 * connected and disconnected.
 */
#include "platform/input/SdlGamepadSource.h"

#include "platform/core/Log.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace hideout {
namespace {

// Buttons with no counterpart here, such as the guide button, give nullopt, and Handle then drops
// them.
std::optional<GamepadButton> FromSdlButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        default:
            return std::nullopt;
    }
}

std::optional<GamepadAxis> FromSdlAxis(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

} // namespace

SdlGamepadSource::~SdlGamepadSource() {
    // Handles are closed while the subsystem still runs, since quitting it first would leave them
    // invalid.
    for (const Open& o : open_) SDL_GameControllerClose(o.controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepadSource::Start(std::string* error) {
    // SDL counts subsystem starts, so a repeated call must not start it again: the destructor
    // quits just once.
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (error) *error = std::string("cannot start the game controller system: ") + SDL_GetError();
        return false;
    }
    started_ = true;
    return true;
}

bool SdlGamepadSource::Owns(std::int32_t instanceId) const {
    return std::any_of(open_.begin(), open_.end(), [&](const Open& o) { return o.instanceId == instanceId; });
}

// The index is a place in SDL's current device list and can shift as devices come and go. The
// instance id stays with a controller while it is plugged in, so that is what gets stored.
void SdlGamepadSource::Add(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL gives -1 for an index that is no longer valid. A controller already open is skipped,
    // because opening it twice would need two closes.
    if (id < 0 || Owns(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("Cannot open a game controller: ") + SDL_GetError());
        return;
    }
    open_.push_back({id, controller});
    // SDL may return null for the name, which std::string cannot be built from.
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
    // Only the first controller is announced; going from one to two changes nothing for the
    // InputSystem.
    if (open_.size() == 1) input_.GamepadConnected();
}

void SdlGamepadSource::Remove(std::int32_t instanceId) {
    auto it = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.instanceId == instanceId; });
    // Also reached for a controller that failed to open and so was never listed.
    if (it == open_.end()) return;
    SDL_GameControllerClose(it->controller);
    open_.erase(it);
    Log::Info("Game controller disconnected");
    // Waits for the last controller, because a disconnect releases all buttons and centres the
    // axes, which would disturb one still in use.
    if (open_.empty()) input_.GamepadDisconnected();
}

bool SdlGamepadSource::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL puts the device index in this field; for a removed one,
            // below, it is the instance id.
            Add(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Remove(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Input from a controller not in the list is swallowed: it is still a controller
            // event, so the result is true.
            if (!Owns(event.cbutton.which)) return true;
            const auto button = FromSdlButton(event.cbutton.button);
            if (!button) return true;
            if (event.type == SDL_CONTROLLERBUTTONDOWN)
                input_.GamepadButtonDown(*button);
            else
                input_.GamepadButtonUp(*button);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (!Owns(event.caxis.which)) return true;
            const auto axis = FromSdlAxis(event.caxis.axis);
            if (!axis) return true;
            // Raw values run from -32768 to 32767. The lowest divides to slightly below -1, hence
            // the clamp; 16384 gives about 0.5. Triggers report 0 to 32767 and so become 0 to 1.
            float value = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
            // SDL's sticks point y down; ours point up.
            if (*axis == GamepadAxis::LeftY || *axis == GamepadAxis::RightY) value = -value;
            input_.GamepadAxisMoved(*axis, value);
            return true;
        }
        default:
            return false;
    }
}

} // namespace hideout
