#pragma once
#include "platform/math/Vector2.h"

namespace hideout {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger in a frame's snapshot. Positions in screen pixels, origin bottom-left.
struct Touch {
    int fingerId = -1;
    Vector2 position;
    // Position change since the previous frame; zero in the Began frame.
    Vector2 deltaPosition;
    // The position as reported by the device (no filtering is applied, so equal to position).
    Vector2 rawPosition;
    // Unscaled seconds since this touch last began or moved.
    float deltaTime = 0.0f;
    int tapCount = 0;
    // A default-constructed touch (asked for out of range) reads as already over.
    TouchPhase phase = TouchPhase::Canceled;
};

} // namespace hideout
