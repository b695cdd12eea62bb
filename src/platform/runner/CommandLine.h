#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hideout {

// What the program was asked to do. Unset optionals mean "not given".
struct RunOptions {
    bool headless = false;
    bool help = false;
    bool listScenes = false;
    bool version = false;
    std::optional<std::string> scene;
    std::optional<uint64_t> seed;
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    double dt = 1.0 / 60;
    bool verbose = false; // the log stays on even where the game switches it off
    bool waitNetwork = false; // headless: each web request is answered before the next frame
    bool fast = false; // window: --dt frames as fast as the machine goes, drawn now and then
    std::optional<std::filesystem::path> input, trace, dataDir, screenshot;
    // Settings file over the shipped service settings (--services; else $HIDEOUT_SERVICES).
    std::optional<std::filesystem::path> services;
    // Where the run's input is written as a replayable input script.
    std::optional<std::filesystem::path> record;
    // Knobs of the simulated ad networks (--ad-sim).
    std::optional<std::filesystem::path> adSim;
    // Game time of the screenshot; unset means the end of the run.
    std::optional<double> screenshotAt;
    int width = 1280, height = 720;
    bool sizeGiven = false; // --size was on the command line
};

struct ParseResult {
    RunOptions options;
    // One line naming the first problem; empty on success.
    std::string error;
    bool ok() const { return error.empty(); }
};

// argv[0] is the program name. Takes "--flag value" and "--flag=value".
ParseResult ParseCommandLine(int argc, const char* const* argv);

// Empty when a headless run of `seconds` game seconds at the options' --dt fits the runner's
// frame count (RunLimits), else why not; `what` names where the length came from ("--seconds").
std::string CheckRunLength(const RunOptions& options, double seconds, std::string_view what);

// The usage text printed for --help, ending in a newline.
std::string HelpText();

// "hideout VERSION", the line printed for --version, ending in a newline.
std::string VersionText();

} // namespace hideout
