/*
 * Turns the arguments into RunOptions or a single error message. ParseCommandLine splits each
 * argument into name and value, looks the name up in kFlags and hands both to Apply, which checks
 * the value and stores it; the first error ends the parse. Rules that involve two options are
 * checked after the loop, so the order on the line doesn't matter. A repeated flag overwrites its
 * earlier value. Help and version are stored like other options, so a mistake after --help is
 * still reported.
 */
#include "platform/runner/CommandLine.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/core/Ascii.h"
#include "platform/core/Log.h"
#include "platform/runner/RunLimits.h"

namespace hideout {
namespace {

// HelpText repeats both limits as plain text, so change them together.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;

// Echoes an argument inside a one-line message, escaped and shortened.
std::string Quoted(std::string_view text) { return Log::Quote(text); }

// Succeeds only when the whole text is a number of type T: "12x", " 12" and "+12" fail, as does a
// value that doesn't fit T. Also used with double, where from_chars accepts "inf" and "nan" too,
// so callers test for finite values.
template <typename T>
bool ParseWhole(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A whole number of frames, written in digits or as a number such as 1e6. Nullopt for text that
// is no number or not a whole one; a whole number past the range parses to a value past it.
std::optional<double> ParseFrameCount(std::string_view text) {
    // Plain digits are read as an integer first. "1e6" stops at the e and falls through to the
    // double parse, which gives 1000000; so does a number too long for int64_t.
    int64_t n = 0;
    if (ParseWhole(text, n)) return static_cast<double>(n);
    if (text.empty()) return std::nullopt;
    const char* end = text.data() + text.size();
    double v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ptr != end) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Past a double's range: a huge number (1e999), or one too near zero to be whole (1e-999).
        const size_t e = text.find_first_of("eE");
        // Only the sign of the exponent tells the two cases apart, since from_chars reports the
        // same error for both.
        if (e == std::string_view::npos || text.substr(e + 1).starts_with('-')) return std::nullopt;
        // The sign is kept so that Apply can say "must not be negative" for -1e999 and "at most"
        // for 1e999.
        return text.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    // Refuses 2.5, and also "inf" and "nan", which parse without an error.
    if (ec != std::errc() || !std::isfinite(v) || v != std::floor(v)) return std::nullopt;
    return v;
}

// Writes the shortest text that reads back as the same double, so 0.1 prints as 0.1; 32 characters
// hold any such text.
std::string Num(double v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Case doesn't count, so "Shot.PNG" passes. A bare ".png" fails, because a leading dot makes it a
// name without an extension.
bool EndsWithPng(const std::filesystem::path& file) {
    return AsciiLower(file.extension().string()) == ".png" && file.stem() != "";
}

// Both name one file (a file not yet written compares by its path).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    // Sees through links and different spellings, but fails when a file doesn't exist; the
    // comparison of normalised absolute paths then decides, so "a/../run" equals "run".
    if (std::filesystem::equivalent(a, b, ec)) return true;
    const auto absA = std::filesystem::absolute(a, ec);
    const auto absB = ec ? b : std::filesystem::absolute(b, ec);
    return !ec && absA.lexically_normal() == absB.lexically_normal();
}

// The order carries no meaning, as flags are found by name in kFlags.
enum class Flag {
    Headless,
    Help,
    Version,
    Record,
    ListScenes,
    Verbose,
    WaitNetwork,
    Fast,
    Scene,
    Seed,
    Seconds,
    Frames,
    Dt,
    Input,
    Trace,
    DataDir,
    Services,
    AdSim,
    Screenshot,
    At,
    Size
};

struct FlagInfo {
    std::string_view name;
    Flag flag;
    // When true, a missing or empty value is an error; when false, a value after an equals sign is
    // one.
    bool takesValue;
};

// A new flag needs a row here, a Flag value, a case in Apply and a line in HelpText, which isn't
// built from this table.
constexpr FlagInfo kFlags[] = {
    {"--headless", Flag::Headless, false},
    {"--help", Flag::Help, false},
    {"-h", Flag::Help, false},
    {"--version", Flag::Version, false},
    {"--record", Flag::Record, true},
    {"--list-scenes", Flag::ListScenes, false},
    {"--verbose", Flag::Verbose, false},
    {"--wait-network", Flag::WaitNetwork, false},
    {"--fast", Flag::Fast, false},
    {"--scene", Flag::Scene, true},
    {"--seed", Flag::Seed, true},
    {"--seconds", Flag::Seconds, true},
    {"--frames", Flag::Frames, true},
    {"--dt", Flag::Dt, true},
    {"--input", Flag::Input, true},
    {"--trace", Flag::Trace, true},
    {"--data-dir", Flag::DataDir, true},
    {"--services", Flag::Services, true},
    {"--ad-sim", Flag::AdSim, true},
    {"--screenshot", Flag::Screenshot, true},
    {"--at", Flag::At, true},
    {"--size", Flag::Size, true},
};

// Names must match exactly, including case; shortened ones are not found. The result points into
// the static table and stays valid.
const FlagInfo* FindFlag(std::string_view name) {
    for (const FlagInfo& f : kFlags)
        if (f.name == name) return &f;
    return nullptr;
}

// Applies one flag with its value; returns an error or "".
std::string Apply(RunOptions& o, const FlagInfo& f, std::string_view value) {
    const std::string name(f.name);
    auto badNumber = [&](const char* what) { return name + ": " + Quoted(value) + " is not " + what; };
    switch (f.flag) {
        case Flag::Headless:
            o.headless = true;
            break;
        case Flag::Help:
            o.help = true;
            break;
        case Flag::ListScenes:
            o.listScenes = true;
            break;
        case Flag::Verbose:
            o.verbose = true;
            break;
        case Flag::WaitNetwork:
            o.waitNetwork = true;
            break;
        case Flag::Fast:
            o.fast = true;
            break;
        case Flag::Version:
            o.version = true;
            break;
        case Flag::Record:
            o.record = std::filesystem::path(value);
            break;
        case Flag::Scene:
            // Makes a copy, since `value` only points into the argument text.
            o.scene = std::string(value);
            break;
        case Flag::Seed: {
            uint64_t seed = 0;
            // The unsigned type makes from_chars refuse a minus sign and report anything above
            // 2^64-1 as out of range.
            if (!ParseWhole(value, seed)) return badNumber("a whole number from 0 to 18446744073709551615");
            o.seed = seed;
            break;
        }
        case Flag::Seconds:
        case Flag::At:
        case Flag::Dt: {
            double v = 0;
            // The finite test matters most for "nan", which would slip past each range comparison
            // below.
            if (!ParseWhole(value, v) || !std::isfinite(v)) return badNumber("a finite number");
            if (f.flag == Flag::Dt) {
                // Zero is refused because CheckRunLength divides by dt.
                if (v <= 0 || v > 1) return name + ": " + Quoted(value) + " must be above 0 and at most 1 second";
                o.dt = v;
            } else {
                if (v < 0) return name + ": " + Quoted(value) + " must not be negative";
                // The message spells the limit out, so a change to kMaxSeconds needs a change here
                // as well.
                if (v > RunLimits::kMaxSeconds) return name + ": " + Quoted(value) + " must be at most 1e9 seconds";
                (f.flag == Flag::Seconds ? o.seconds : o.screenshotAt) = v;
            }
            break;
        }
        case Flag::Frames: {
            const std::optional<double> n = ParseFrameCount(value);
            if (!n) return badNumber("a whole number");
            if (*n < 0) return name + ": " + Quoted(value) + " must not be negative";
            // Tested while still a double: a value such as 1e999 has become infinity and has no
            // defined conversion to int64_t. Past this point the cast is exact in meaning, as
            // ParseFrameCount lets only whole numbers through.
            if (*n > static_cast<double>(RunLimits::kMaxFrames)) return name + ": " + Quoted(value) + " must be at most 1e15 frames";
            o.frames = static_cast<int64_t>(*n);
            break;
        }
        case Flag::Input:
            o.input = std::filesystem::path(value);
            break;
        case Flag::Trace:
            o.trace = std::filesystem::path(value);
            break;
        case Flag::DataDir:
            o.dataDir = std::filesystem::path(value);
            break;
        case Flag::Services:
            o.services = std::filesystem::path(value);
            break;
        case Flag::AdSim:
            o.adSim = std::filesystem::path(value);
            break;
        case Flag::Screenshot:
            if (!EndsWithPng(std::filesystem::path(value)))
                return name + ": " + Quoted(value) + " must be a file name ending in .png";
            o.screenshot = std::filesystem::path(value);
            break;
        case Flag::Size: {
            // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails
            // because "720x2" is not a whole number. An empty side, as in "x720", fails too.
            const size_t x = value.find_first_of("xX");
            int w = 0, h = 0;
            if (x == std::string_view::npos || !ParseWhole(value.substr(0, x), w) || !ParseWhole(value.substr(x + 1), h))
                return name + ": " + Quoted(value) + " is not WIDTHxHEIGHT, such as 1280x720";
            if (w < kMinSide || w > kMaxSide || h < kMinSide || h > kMaxSide)
                return name + ": " + Quoted(value) + " is outside " + std::to_string(kMinSide) + ".." + std::to_string(kMaxSide) +
                       " pixels a side";
            o.width = w;
            o.height = h;
            // Lets later code tell a size that was asked for from the default one.
            o.sizeGiven = true;
            break;
        }
    }
    return {};
}

} // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    RunOptions& o = result.options;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        // A null entry is treated as empty text and ends up as an unexpected argument.
        const std::string_view arg = argv[i] ? argv[i] : "";
        // Only names that start with two dashes are split at the equals sign, so "-h=1" is looked
        // up whole and is unknown. Without a split, eq is npos and substr(0, eq) keeps the whole
        // argument.
        const size_t eq = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, eq);
        const FlagInfo* flag = FindFlag(name);
        if (!flag) {
            if (!arg.empty() && arg[0] == '-')
                result.error = "unknown option " + Quoted(name);
            else
                result.error = "unexpected argument " + Quoted(arg);
            return result;
        }
        // Stays empty when no value is found, which the check after the branches turns into an
        // error.
        std::string_view value;
        if (eq != std::string_view::npos) {
            if (!flag->takesValue) {
                result.error = std::string(flag->name) + " takes no value";
                return result;
            }
            // Everything after the first equals sign counts, so a value may hold further equals
            // signs or start with two dashes. A value given as a separate argument may start with
            // a single dash only: "--seconds -5" reaches Apply and is refused there as negative.
            value = arg.substr(eq + 1);
        } else if (flag->takesValue) {
            // A following option is not a value: "--scene --headless" lacks the scene.
            if (i + 1 < argc && argv[i + 1] && std::string_view(argv[i + 1]).rfind("--", 0) != 0) value = argv[++i];
        }
        // Covers both "--scene=" and a --scene with nothing usable after it.
        if (flag->takesValue && value.empty()) {
            result.error = std::string(flag->name) + " needs a value";
            return result;
        }
        result.error = Apply(o, *flag, value);
        if (!result.ok()) return result;
    }
    // The branches form one chain, so only the first conflict is reported.
    if (o.seconds && o.frames) {
        result.error = "--seconds and --frames cannot be used together";
    } else if (o.screenshotAt && !o.screenshot) {
        result.error = "--at needs --screenshot";
    } else if (o.waitNetwork && !o.headless) {
        result.error = "--wait-network needs --headless";
    } else if (o.fast && o.headless) {
        result.error = "--fast is for the window: a headless run goes as fast as it can already";
    } else if (o.record && o.input && SameFile(*o.record, *o.input)) {
        result.error = "--record would overwrite the --input script";
    } else if (o.seconds) {
        // Waits until here because --dt may come after --seconds. A count given with --frames
        // needs no such check, as Apply has already limited it.
        result.error = CheckRunLength(o, *o.seconds, "--seconds " + Num(*o.seconds));
    }
    return result;
}

// `what` opens the message and names the setting at fault.
std::string CheckRunLength(const RunOptions& options, double seconds, std::string_view what) {
    // Compares as doubles, so a huge quotient, even infinity, is refused without being converted
    // to an integer. For example, 1e9 seconds at a dt of 1e-7 needs 1e16 frames and fails, while
    // at 1/60 it needs 6e10 and passes.
    if (std::round(seconds / options.dt) <= static_cast<double>(RunLimits::kMaxFrames)) return {};
    return std::string(what) + " at --dt " + Num(options.dt) + " needs more than 1e15 frames: use a longer --dt or a shorter run";
}

// Hand-written text: limits and defaults quoted here have to be kept in step with the code that
// applies them.
std::string HelpText() {
    return "Usage: hideout [options]\n"
           "With no options the game opens in a window on the splash scene.\n"
           "\n"
           "  --headless            run without a window, frame by frame with a fixed frame time\n"
           "  --scene NAME          start in this scene instead of the splash scene\n"
           "  --list-scenes         print the scenes (build index and name) and exit\n"
           "  --seed N              seed of the random numbers (0 to 2^64-1)\n"
           "  --seconds S           headless run length in game seconds\n"
           "  --frames N            headless run length in frames (not with --seconds)\n"
           "  --dt S                headless frame time in seconds, above 0, at most 1 (default 1/60)\n"
           "  --input FILE          play an input script (JSON lines, see docs/input-script.md)\n"
           "  --trace FILE          write what happens as JSON lines (see docs/trace.md)\n"
           "  --data-dir DIR        keep preferences and other data in DIR\n"
           "  --services FILE       service settings (JSON) over the shipped ones; else $HIDEOUT_SERVICES\n"
           "  --ad-sim FILE         knobs of the simulated ad networks (JSON, see docs/command-line.md)\n"
           "  --verbose             keep the log on (the advertising layer switches it off at start)\n"
           "  --wait-network        headless: answer each web request before the next frame, so that runs\n"
           "                        against real servers repeat exactly\n"
           "  --fast                window: frames of --dt one after the other as fast as the machine\n"
           "                        goes, drawn only now and then\n"
           "  --screenshot FILE.png save a screenshot, at the end of the run unless --at is given\n"
           "  --at S                game time of the screenshot in seconds (needs --screenshot)\n"
           "  --size WxH            screen size in pixels, 64 to 8192 a side (default 1280x720)\n"
           "  --record FILE         write the run's input as a replayable input script\n"
           "  --version             print the version and exit\n"
           "  -h, --help            print this text and exit\n"
           "\n"
           "Values go after a space or an equals sign: --seed 7 or --seed=7.\n";
}

#ifndef HIDEOUT_VERSION
// Used when the build defines no version; a definition has to be a quoted string, as it is joined
// to text below.
#define HIDEOUT_VERSION "0"
#endif

std::string VersionText() { return std::string("hideout ") + HIDEOUT_VERSION + "\n"; }

} // namespace hideout
