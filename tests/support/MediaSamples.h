#pragma once
#include <string>

namespace hideout::test {

// Media made by the test itself: a small PNG of one colour (with the engine's encoder) and an
// MPEG-4 clip of one colour (with the ffmpeg command; empty when it is missing), 64 x 48 unless
// asked otherwise. Clips are made once a program and kept in memory.
struct MediaSamples {
    static std::string Png(float r, float g, float b, int width = 8, int height = 8);
    static std::string Clip(const std::string& colour = "red", double seconds = 0.5, double fps = 10, int width = 64,
                            int height = 48);
};

} // namespace hideout::test
