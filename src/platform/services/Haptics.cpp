/*
 * Turns each vibration request into a history entry, a trace line and a controller rumble. The
 * public calls go through Record first and then Rumble, so a request is logged even when no
 * controller is there to feel it. The history lives in a service of the current engine.
 */
#include "platform/services/Haptics.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Trace.h"

namespace hideout {
namespace {

struct HapticsRecord final : EngineService {
    explicit HapticsRecord(Engine&) {}
    std::vector<Haptics::Call> calls;
};

// Rumbles the controllers someone has opened; opens none itself.
void Rumble(Uint16 low, Uint16 high, int milliseconds) {
    // Joystick calls need the controller subsystem running, and a zero length has nothing to play.
    if (milliseconds <= 0 || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        // The loop index is a device position, but open pads are found by instance id; the lookup
        // gives null for a pad nobody opened.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pad) SDL_GameControllerRumble(pad, low, high, Uint32(milliseconds));
    }
}

void Record(Haptics::Kind kind, int milliseconds) {
    // Without a current engine the history entry is dropped, but the trace is still written.
    if (Engine* e = Engine::TryCurrent()) e->Service<HapticsRecord>().calls.push_back({kind, milliseconds});
    nlohmann::ordered_json fields = {{"kind", Haptics::KindName(kind)}};
    if (kind == Haptics::Kind::Short) fields["ms"] = milliseconds;
    Trace::Emit("haptics", fields);
}

} // namespace

std::string_view Haptics::KindName(Kind kind) {
    switch (kind) {
        case Kind::Init:
            return "init";
        case Kind::Default:
            return "default";
        case Kind::Short:
            return "short";
        case Kind::Pulse:
            return "pulse";
    }
    return "unknown";
}

void Haptics::Init() { Record(Kind::Init, 0); }

void Haptics::Vibrate() {
    Record(Kind::Default, kDefaultMilliseconds);
    Rumble(0xFFFF, 0xFFFF, kDefaultMilliseconds);
}

void Haptics::VibrateShort(int milliseconds) {
    // For example, -5 becomes 0, which is recorded but not felt, and 12000 becomes 10000.
    milliseconds = std::clamp(milliseconds, 0, 10000);
    Record(Kind::Short, milliseconds);
    Rumble(0x4000, 0xA000, milliseconds);
}

void Haptics::VibratePulse() {
    Record(Kind::Pulse, kPulseMilliseconds);
    Rumble(0x2000, 0x8000, kPulseMilliseconds);
}

const std::vector<Haptics::Call>& Haptics::History() {
    // Gives the returned reference something lasting to point at when there is no engine.
    static const std::vector<Call> none;
    Engine* e = Engine::TryCurrent();
    return e ? e->Service<HapticsRecord>().calls : none;
}

void Haptics::ClearHistory() {
    if (Engine* e = Engine::TryCurrent()) e->Service<HapticsRecord>().calls.clear();
}

} // namespace hideout
