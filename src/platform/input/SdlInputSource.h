#pragma once
#include "platform/math/Vector2.h"

#include <cstdint>
#include <vector>

union SDL_Event;

namespace hideout {

class InputSystem;

// Feeds SDL window events into an InputSystem, converting SDL's top-left coordinates to
// bottom-left screen pixels.
class SdlInputSource {
public:
    explicit SdlInputSource(InputSystem& input) : input_(input) {}

    // Turns off SDL's mouse-from-touch and touch-from-mouse synthesis. Call before SDL_Init.
    static void ConfigureHints();

    // Window size in the coordinates of SDL's mouse events. A window size change event
    // updates it by itself.
    void SetScreenSize(int width, int height);
    void SetScreenHeight(int height) { height_ = height; }

    // True for keyboard, mouse and finger events, also those dropped on purpose (key repeats,
    // synthesised mouse or touch). Window events give false so that the caller still sees
    // them; focus loss releases everything held.
    bool Handle(const SDL_Event& event);

private:
    static constexpr int kMaxFingers = 16;
    struct FingerSlot {
        std::int64_t touchId;
        std::int64_t fingerId;
        int id;
    };

    Vector2 ToScreen(float x, float yFromTop) const;
    int FindFinger(std::int64_t touchId, std::int64_t fingerId) const;
    int AddFinger(std::int64_t touchId, std::int64_t fingerId);
    void RemoveFinger(int id);

    InputSystem& input_;
    int width_ = 0;
    int height_ = 0;
    std::vector<FingerSlot> fingers_;
};

} // namespace hideout
