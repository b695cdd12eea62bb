#pragma once
#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace hideout {

class InputSystem;

// Feeds SDL game controllers into an InputSystem beside SdlInputSource: buttons, sticks (y up)
// and triggers, and controllers plugged in or out while the game runs. Every controller counts
// as the one gamepad of the snapshot.
class SdlGamepadSource {
public:
    explicit SdlGamepadSource(InputSystem& input) : input_(input) {}
    ~SdlGamepadSource();
    SdlGamepadSource(const SdlGamepadSource&) = delete;
    SdlGamepadSource& operator=(const SdlGamepadSource&) = delete;

    // Starts SDL's game controller system; controllers already plugged in arrive as device-added
    // events. False with `error` set when it cannot start (the game runs on without a pad).
    bool Start(std::string* error = nullptr);

    // True for controller events (handled), false for every other event.
    bool Handle(const SDL_Event& event);

    int connectedCount() const { return static_cast<int>(open_.size()); }

private:
    struct Open {
        std::int32_t instanceId;
        _SDL_GameController* controller;
    };
    void Add(int deviceIndex);
    void Remove(std::int32_t instanceId);
    bool Owns(std::int32_t instanceId) const;

    InputSystem& input_;
    std::vector<Open> open_;
    bool started_ = false;
};

} // namespace hideout
