#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace hideout {

// What the program was asked to do. Unset optionals mean "not given".
struct RunOptions {
    bool headless = false;
    bool help = false;
    bool listScenes = false;
    std::optional<std::string> scene;
    std::optional<uint64_t> seed;
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    double dt = 1.0 / 60;
    bool verbose = false; // the log stays on even where the game switches it off
    std::optional<std::filesystem::path> input, trace, dataDir, screenshot;
    // Settings file over the shipped service settings (--services; else $HIDEOUT_SERVICES).
    std::optional<std::filesystem::path> services;
    // Knobs of the simulated ad networks (--ad-sim).
    std::optional<std::filesystem::path> adSim;
    // Game time of the screenshot; unset means the end of the run.
    std::optional<double> screenshotAt;
    int width = 1280, height = 720;
};

struct ParseResult {
    RunOptions options;
    // One line naming the first problem; empty on success.
    std::string error;
    bool ok() const { return error.empty(); }
};

// argv[0] is the program name. Takes "--flag value" and "--flag=value".
ParseResult ParseCommandLine(int argc, const char* const* argv);

// The usage text printed for --help, ending in a newline.
std::string HelpText();

} // namespace hideout
