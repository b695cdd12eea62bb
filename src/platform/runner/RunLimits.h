#pragma once
#include <cstdint>

namespace hideout {

// The longest run the runner can play. Game time is a sum of frame times in a double: past these,
// a frame would no longer move the clock and the frame count would not fit.
struct RunLimits {
    // About 31 years of game time.
    static constexpr double kMaxSeconds = 1e9;
    // With at most this many frames every frame time stays several steps of the clock's precision.
    static constexpr int64_t kMaxFrames = 1'000'000'000'000'000;
};

} // namespace hideout
