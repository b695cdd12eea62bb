#pragma once
#include <string>

namespace hideout::test {

// Media made by the test itself: a small PNG of one colour (with the engine's encoder) and a short
// MPEG-4 clip of one colour (with the ffmpeg command; empty when it is missing). Clips are made once
// a program and kept in memory.
struct MediaSamples {
    static std::string Png(float r, float g, float b, int width = 8, int height = 8);
    static std::string Clip(const std::string& colour = "red", double seconds = 0.5, int fps = 10);
};

} // namespace hideout::test
