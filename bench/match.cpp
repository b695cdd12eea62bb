// The whole-match benchmark: a seeded 120-second match of every level, headless and in process, as
// `hideout --headless --scene L --seconds 120` plays it, with the level's first seeker alone and with
// the 16 seekers of its benchmark copy in bench/levels. Each match runs in a child process of its own
// so that its peak memory is its own. Prints one line a match (median of the runs):
//
//   level seekers build_ms match_s logic_us peak_MiB syncs full_syncs
//
// build_ms: the frame that loads the level scene (objects, physics, nav mesh bake); match_s: every
// frame of the match, that one included; logic_us: a frame after the build, on average (all game
// logic, nothing is drawn headless); peak_MiB: the child's peak resident memory; syncs: physics world
// syncs asked for a frame after the build (before each step and query), on average; full_syncs: those
// of them that had something to bring in (the others found nothing changed).
//
// bench_match [--seconds S] [--runs N] [--level NAME] [--seekers 1|16]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/AssetPath.h"
#include "scenes/GameScenes.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/match/MatchScene.h"

namespace hideout {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr uint64_t kSeed = 7;

struct Figures {
    double buildMs = 0, matchSeconds = 0, logicMicroseconds = 0, peakMiB = 0, syncs = 0, fullSyncs = 0;
    bool ok = false;
};

std::optional<std::filesystem::path> BenchLevelFile(const std::string& level) {
    const auto assets = AssetRoot();
    if (!assets) return std::nullopt;
    // A build tree's assets are a link to the source tree's, beside which bench/ stands.
    std::error_code ec;
    const auto root = std::filesystem::weakly_canonical(*assets, ec);
    const auto file = (ec ? *assets : root).parent_path() / "bench" / "levels" / (level + "16.json");
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

// The level as the match plays it: the shipped file with its first seeker, or the benchmark copy.
std::optional<LevelData> LoadLevel(const std::string& level, int seekers) {
    const auto file = seekers == 1 ? AssetPath("levels/" + level + ".json") : BenchLevelFile(level);
    if (!file) return std::nullopt;
    LevelLoadResult loaded = LevelLoader::LoadFile(*file);
    if (!loaded.ok()) {
        std::fprintf(stderr, "bench_match: %s\n", loaded.error.c_str());
        return std::nullopt;
    }
    if (seekers == 1) loaded.level->seekers.resize(1);
    if (static_cast<int>(loaded.level->seekers.size()) != seekers) return std::nullopt;
    return loaded.level;
}

// One match, set up as the headless runner sets up `--scene L --seed 7`.
Figures PlayMatch(const LevelData& level, double seconds) {
    using Clock = std::chrono::steady_clock;
    Figures f;
    char folder[] = "/tmp/hideout-bench-match-XXXXXX";
    if (!mkdtemp(folder)) return f;
    Log::SetEnabled(false);
    DataFolder::SetOverride(std::filesystem::path(folder));
    Random::InitState(kSeed);
    Screen::SetSize(1280, 720);
    {
        Engine engine;
        RegisterGameScenes(engine);
        engine.RegisterScene("BenchMatch", [&level] { BuildMatch(BuildLevel(level)); });
        const int64_t frames = std::max<int64_t>(1, std::llround(seconds / kFrame));
        const auto start = Clock::now();
        engine.LoadScene("BenchMatch");
        engine.Step(kFrame);
        const auto built = Clock::now();
        const PhysicsWorld::SyncCounts syncsBuilt = engine.Service<PhysicsWorld>().syncCounts();
        for (int64_t i = 1; i < frames && !engine.quitRequested(); ++i) engine.Step(kFrame);
        const auto end = Clock::now();
        const PhysicsWorld::SyncCounts syncsEnd = engine.Service<PhysicsWorld>().syncCounts();
        if (frames > 1) {
            f.syncs = double(syncsEnd.asked - syncsBuilt.asked) / double(frames - 1);
            f.fullSyncs = double(syncsEnd.full - syncsBuilt.full) / double(frames - 1);
        }
        f.buildMs = std::chrono::duration<double, std::milli>(built - start).count();
        f.matchSeconds = std::chrono::duration<double>(end - start).count();
        f.logicMicroseconds =
            frames > 1 ? std::chrono::duration<double, std::micro>(end - built).count() / double(frames - 1) : 0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    f.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    f.ok = true;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return f;
}

// The match in a child process; its figures come back through a pipe.
Figures PlayInChild(const std::string& level, int seekers, double seconds) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        close(fds[0]);
        Figures f;
        if (const auto data = LoadLevel(level, seekers)) f = PlayMatch(*data, seconds);
        const ssize_t written = write(fds[1], &f, sizeof f);
        _exit(written == static_cast<ssize_t>(sizeof f) ? 0 : 1);
    }
    close(fds[1]);
    Figures f;
    const ssize_t got = read(fds[0], &f, sizeof f);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != static_cast<ssize_t>(sizeof f) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return f;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

bool ParseNumber(std::string_view text, double& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(out);
}

int Main(int argc, char** argv) {
    double seconds = 120, runs = 3;
    std::vector<std::string> levels;
    std::vector<int> counts{1, 16};
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        double n = 0;
        if (a == "--seconds" && value && ParseNumber(value, n) && n > 0 && n <= 3600) {
            seconds = n;
        } else if (a == "--runs" && value && ParseNumber(value, n) && n >= 1 && n <= 100) {
            runs = n;
        } else if (a == "--level" && value) {
            levels.push_back(value);
        } else if (a == "--seekers" && value && ParseNumber(value, n) && (n == 1 || n == 16)) {
            counts = {static_cast<int>(n)};
        } else {
            std::fprintf(stderr, "usage: bench_match [--seconds S] [--runs N] [--level NAME] [--seekers 1|16]\n");
            return 2;
        }
        ++i;
    }
    if (levels.empty()) levels = LevelNames();
    if (levels.empty()) {
        std::fprintf(stderr, "bench_match: no levels found (is the assets folder there?)\n");
        return 1;
    }
    std::printf("%-10s %7s %9s %8s %9s %9s %6s %10s\n", "level", "seekers", "build_ms", "match_s", "logic_us", "peak_MiB",
                "syncs", "full_syncs");
    int status = 0;
    for (const std::string& level : levels) {
        for (int seekers : counts) {
            std::vector<double> build, match, logic, peak, syncs, full;
            for (int r = 0; r < static_cast<int>(runs); ++r) {
                const Figures f = PlayInChild(level, seekers, seconds);
                if (!f.ok) break;
                build.push_back(f.buildMs);
                match.push_back(f.matchSeconds);
                logic.push_back(f.logicMicroseconds);
                peak.push_back(f.peakMiB);
                syncs.push_back(f.syncs);
                full.push_back(f.fullSyncs);
            }
            if (match.size() != static_cast<size_t>(runs)) {
                std::printf("%-10s %7d  failed (level missing or refused)\n", level.c_str(), seekers);
                status = 1;
                continue;
            }
            std::printf("%-10s %7d %9.1f %8.3f %9.1f %9.1f %6.2f %10.2f\n", level.c_str(), seekers, Median(build),
                        Median(match), Median(logic), Median(peak), Median(syncs), Median(full));
            std::fflush(stdout);
        }
    }
    return status;
}

} // namespace
} // namespace hideout

int main(int argc, char** argv) { return hideout::Main(argc, argv); }
