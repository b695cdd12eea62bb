// Balance runs: N seeded headless matches per level and per scripted strategy, played in process
// exactly as `hideout --headless --scene L --seed S --input SCRIPT` plays them, spread over worker
// processes. Match k of a level and strategy uses seed (base + k) and spawn point k. A match ends
// at the player's death or win. Prints a table of the win rate and the median time to death per
// level and strategy, with a progress line on stderr while it runs.
//
// bench_balance [--matches N] [--jobs J] [--level NAME] [--seed S]
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/KeyCode.h"
#include "platform/runner/InputScript.h"
#include "platform/runner/ScriptedInput.h"
#include "scenes/AssetPath.h"
#include "scenes/GameScenes.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/LevelScenes.h"

namespace hideout {
namespace {

// Plays a fixed list of matches in forked worker processes and gathers one small record per match
// over a shared pipe. The parent builds the levels, strategies, spawn counts and job list before
// forking, so every child inherits identical lists and needs only its own number to know its
// share. Each child runs its jobs through Play, which sets up a fresh engine, feeds it the
// strategy's scripts frame by frame and learns the outcome from trace events. The parent reads
// records until the pipe closes, files them by level and strategy, reaps the children and prints
// the table.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kLongestMatch = 125.0; // the countdown is 120 s; a match still open then counts as lost

// A strategy: scripts played one after the other (times relative to the stage's start). With
// untilSnapped the next stage only starts while the character is not snapped to a wall.
struct Strategy {
    // Shown as the table row's label and also handed to the script parser together with the stage
    // text.
    const char* name;
    // Needs at least one entry, because Play starts stage 0 without checking; a strategy that does
    // nothing holds one empty script.
    std::vector<std::string> stages;
    bool untilSnapped = false;
};

// Forty moves, one every 3 s with a 0.2 s pause between them. The last starts at 0.5 + 3 * 39 =
// 117.5 s and ends at 120.3 s, so the walk outlasts the 120 s countdown.
std::string Walking() {
    std::string s;
    const char* directions[] = {"[0,1]", "[1,0]", "[0,-1]", "[-1,0]", "[0.7,0.7]", "[-0.7,-0.7]"};
    for (int i = 0; i < 40; ++i)
        s += "{\"t\":" + std::to_string(0.5 + 3.0 * i) + ",\"joystick\":" + directions[i % 6] + ",\"for\":2.8}\n";
    return s;
}

// Placement, then long sideways drags (placement moves the character along the camera's right and
// up only, at most 3 m from where it stood): to the left, then twice to the right, until the
// character snaps to a wall. Only spawn points with a wall within reach can snap.
std::vector<std::string> WallDrags(const std::string& enter) {
    // Both strings are only the tail of a script line; the caller puts the opening brace and the
    // time in front. Each drag covers 850 pixels in 1.5 s.
    const char* left = "\"drag\":[[1000,400],[150,400]],\"for\":1.5}\n";
    const char* right = "\"drag\":[[280,400],[1130,400]],\"for\":1.5}\n";
    // Only the first stage carries the key that enters placement, at 0.5 s, ahead of its drag at
    // 1.0 s. The later stages drag straight away and would otherwise press that key again.
    std::vector<std::string> stages{enter + "{\"t\":1.0," + left};
    for (int i = 0; i < 2; ++i) stages.push_back(std::string("{\"t\":0.2,") + right);
    return stages;
}

std::vector<Strategy> Strategies() {
    const char* enterPlacement = "{\"t\":0.5,\"key\":\"L\"}\n";
    // The position in this list is the strategy number in Job and Result, and also the row order
    // within a level.
    return {
        {"idle in the open", {""}},
        {"walking", {Walking()}},
        {"pose only", {"{\"t\":0.5,\"key\":\"1\"}\n"}},
        {"paint then pose",
         {"{\"t\":0.5,\"tap\":\"PaintButton\"}\n"
          "{\"t\":1.5,\"tap\":\"EyedropperButton\"}\n"
          "{\"t\":2.0,\"touch\":\"down\",\"x\":200,\"y\":650}\n"
          "{\"t\":2.2,\"touch\":\"up\",\"x\":200,\"y\":650}\n"
          "{\"t\":2.5,\"tap\":\"EyedropperButton\"}\n"
          "{\"t\":3.0,\"drag\":[[560,330],[700,420]],\"for\":0.8}\n"
          "{\"t\":4.0,\"drag\":[[600,450],[680,300]],\"for\":0.8}\n"
          "{\"t\":5.5,\"tap\":\"LeaveButton\"}\n"
          "{\"t\":6.0,\"key\":\"1\"}\n"}},
        {"placement", {std::string(enterPlacement) + "{\"t\":1.0,\"drag\":[[900,400],[700,400]],\"for\":0.6}\n"}},
        {"placement snapped to a wall", WallDrags(enterPlacement), true},
    };
}

// What a worker sends back for one match (small enough to be written atomically to a pipe).
struct Result {
    // Indices into Main's level and strategy lists. Play leaves them at 0; the worker fills them
    // in before sending.
    int level = 0, strategy = 0;
    // Flags of 0 or 1 held as ints, so that the parent can add them up directly.
    int won = 0, failed = 0, snapped = 0;
    // Stays 0 when the player did not die, which the table code uses to leave the match out of the
    // median.
    double deathTime = 0;
};

// The index is the match number k: it is added to the base seed and, modulo the spawn count, picks
// the spawn point.
struct Job {
    int level, strategy, index;
};

// Returns at least 1 even if the file is absent, does not load or lists no spawn points, because
// the worker takes the match number modulo this value.
int SpawnCount(const std::string& level) {
    const auto file = AssetPath("levels/" + level + ".json");
    if (!file) return 1;
    const LevelLoadResult loaded = LevelLoader::LoadFile(*file);
    return loaded.ok() ? std::max<int>(1, static_cast<int>(loaded.level->spawnPoints.size())) : 1;
}

// One match, set up as the headless runner sets it up.
Result Play(const std::string& level, const Strategy& strategy, uint64_t seed, int spawn, const std::filesystem::path& data) {
    Result r;
    std::error_code ec;
    // Clears what the worker's previous match left behind. On the first match the folder does not
    // exist yet, which is no error.
    std::filesystem::remove_all(data, ec);
    DataFolder::SetOverride(data);
    PlayerPrefs::ResetForTests();
    PlayerPrefs::SetInt("PlayerSpawnIndex", spawn);
    PlayerPrefs::Save();
    PlayerPrefs::ResetForTests();
    // Seeded before the engine exists and the scene loads, so random draws made during loading
    // also follow from the match's seed.
    Random::InitState(seed);
    // The scripts give touches and drags in pixels for this size; the farthest drag reaches x =
    // 1130.
    Screen::SetSize(1280, 720);
    bool died = false, won = false;
    double deathAt = 0;
    bool snapped = false;
    {
        Engine engine;
        RegisterGameScenes(engine);
        // The sink captures locals by reference, so it must be removed before they go out of
        // scope. Only the first death sets the time.
        Trace::SetSink([&](std::string_view ev, const nlohmann::ordered_json& fields) {
            if (ev == "player_died" && !died) {
                died = true;
                deathAt = Time::unscaledTimeAsDouble();
            } else if (ev == "player_win") {
                won = true;
            } else if (ev == "placement" && fields.value("what", "") == "snap") {
                snapped = true;
            }
        });
        ScriptedInput scripted(engine);
        engine.LoadScene(level);
        size_t stage = 0;
        double stageStart = 0;
        ScriptPlayer player;
        auto startStage = [&](double now) {
            // A stage's script is parsed when the stage starts. Key names are accepted only if
            // KeyCodeFromName knows them.
            ScriptParseResult parsed = ParseInputScript(strategy.stages[stage], strategy.name,
                                                        [](std::string_view key) { return KeyCodeFromName(key).has_value(); });
            player = ScriptPlayer(std::move(parsed.actions));
            stageStart = now;
        };
        startStage(0);
        // 125 s at 60 frames a second is 7500 frames; rounding keeps a tiny floating-point error
        // in the division from dropping one.
        const int64_t frames = std::llround(kLongestMatch / kFrame);
        for (int64_t i = 0; i < frames && !died && !won && !engine.quitRequested(); ++i) {
            scripted.BeginFrame();
            // The time this step will reach. Input is advanced up to it before the step runs, so
            // an action falling due within the frame is already in place for it.
            const double frameEnd = Time::unscaledTimeAsDouble() + kFrame;
            // Moves on once the current script is finished and another is left. With untilSnapped,
            // a snap during the first drag leaves the other two unplayed, and the match simply
            // runs on.
            if (player.Finished() && stage + 1 < strategy.stages.size() && !(strategy.untilSnapped && snapped)) {
                ++stage;
                startStage(Time::unscaledTimeAsDouble());
            }
            // Script times count from the stage's start: for a stage begun at 3 s, a frame ending
            // at 3.2 s is time 0.2.
            player.Advance(frameEnd - stageStart, scripted);
            engine.Step(kFrame);
            // An action that could not be carried out ends the match as failed, which keeps it out
            // of the win rate.
            if (!scripted.failure().empty()) {
                r.failed = 1;
                break;
            }
        }
        // Removed while the engine is still alive, so events sent during its teardown cannot alter
        // the result.
        Trace::SetSink(nullptr);
    }
    PlayerPrefs::ResetForTests();
    // A death outranks a win reported in the same frame. A match that runs out of frames has
    // neither, so it counts as played and not won, with no death time.
    r.won = won && !died;
    r.deathTime = deathAt;
    r.snapped = snapped;
    return r;
}

// The whole text must be a number: "12x" stops early at the x and is refused, as are empty text
// and values too large for a long.
bool ParseInt(std::string_view text, long& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Sorts its own copy. For an even count it takes the upper of the two middle values: of four, the
// third.
double Median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int Main(int argc, char** argv) {
    // sysconf returns -1 when it cannot tell the processor count; the minimum of 1 then gives a
    // single worker.
    long matches = 100, jobs = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)), seed = 1;
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Null when the option is the last argument; no branch then matches and the usage text is
        // printed.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        if (a == "--matches" && value && ParseInt(value, n) && n >= 1 && n <= 100000)
            matches = n;
        else if (a == "--jobs" && value && ParseInt(value, n) && n >= 1 && n <= 256)
            jobs = n;
        else if (a == "--seed" && value && ParseInt(value, n) && n >= 0)
            seed = n;
        else if (a == "--level" && value)
            levels.push_back(value);
        else {
            std::fprintf(stderr, "usage: bench_balance [--matches N] [--jobs J] [--level NAME] [--seed S]\n");
            return 2;
        }
        ++i;
    }
    if (levels.empty()) levels = LevelNames();
    const std::vector<std::string> known = LevelNames();
    for (const std::string& l : levels)
        if (std::find(known.begin(), known.end(), l) == known.end()) {
            std::fprintf(stderr, "bench_balance: unknown level '%s'\n", l.c_str());
            return 2;
        }
    const std::vector<Strategy> strategies = Strategies();
    std::vector<int> spawns;
    for (const std::string& l : levels) spawns.push_back(SpawnCount(l));
    std::vector<Job> all;
    // The match number varies slowest, so an early part of the list already covers all levels and
    // strategies. With three levels and six strategies, job 6 is match 0 of the second level and
    // job 18 begins match 1.
    for (int k = 0; k < matches; ++k)
        for (int l = 0; l < static_cast<int>(levels.size()); ++l)
            for (int s = 0; s < static_cast<int>(strategies.size()); ++s) all.push_back({l, s, k});
    // More workers than jobs would leave some with nothing to play.
    jobs = std::min<long>(jobs, static_cast<long>(all.size()));

    Log::SetEnabled(false);
    // A writable array, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/hideout-balance-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    int fds[2];
    if (pipe(fds) != 0) return 1;
    std::vector<pid_t> workers;
    for (long w = 0; w < jobs; ++w) {
        const pid_t pid = fork();
        if (pid < 0) return 1;
        if (pid == 0) {
            close(fds[0]);
            const std::filesystem::path data = std::filesystem::path(folder) / ("worker" + std::to_string(w));
            // Each worker strides through the list, so no hand-out is needed: with 4 workers,
            // worker 1 plays jobs 1, 5, 9 and so on.
            for (size_t j = static_cast<size_t>(w); j < all.size(); j += static_cast<size_t>(jobs)) {
                const Job& job = all[j];
                // The seed depends on the match number alone, so all strategies of a level face
                // the same seeds and spawn points. With base seed 1, match 3 uses seed 4.
                Result r = Play(levels[job.level], strategies[job.strategy], static_cast<uint64_t>(seed + job.index),
                                job.index % spawns[job.level], data);
                r.level = job.level;
                r.strategy = job.strategy;
                if (write(fds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(1);
            }
            // Leaves without running exit handlers or flushing stdio buffers copied from the
            // parent.
            _exit(0);
        }
        workers.push_back(pid);
    }
    // The parent must drop its own write end, or the read loop below would never see the end of
    // the pipe after the last worker exits.
    close(fds[1]);

    // One flat list of cases, level by level: with six strategies, level 2 and strategy 1 land at
    // 2 * 6 + 1 = 13.
    std::vector<std::vector<Result>> byCase(levels.size() * strategies.size());
    size_t done = 0;
    Result r;
    while (read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) {
        byCase[static_cast<size_t>(r.level) * strategies.size() + static_cast<size_t>(r.strategy)].push_back(r);
        ++done;
        if (done % 10 == 0 || done == all.size()) {
            std::fprintf(stderr, "\rbalance: %zu of %zu matches", done, all.size());
            std::fflush(stderr);
        }
    }
    std::fprintf(stderr, "\n");
    close(fds[0]);
    // A worker that dies early leaves records missing, so a short count makes the run fail even
    // though the table is still printed.
    int status = done == all.size() ? 0 : 1;
    for (pid_t pid : workers) {
        int st = 0;
        waitpid(pid, &st, 0);
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) status = 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    std::printf("%-10s %-28s %7s %7s %14s %7s\n", "level", "strategy", "matches", "win %", "median death s", "failed");
    for (size_t l = 0; l < levels.size(); ++l)
        for (size_t s = 0; s < strategies.size(); ++s) {
            const auto& rs = byCase[l * strategies.size() + s];
            int wins = 0, failed = 0, snapped = 0;
            std::vector<double> deaths;
            for (const Result& x : rs) {
                wins += x.won;
                failed += x.failed;
                snapped += x.snapped;
                // Only deaths enter the median; wins, failed scripts and matches that ran out of
                // time do not.
                if (!x.won && !x.failed && x.deathTime > 0) deaths.push_back(x.deathTime);
            }
            // Failed matches are taken out of the divisor: 20 records with 2 failed and 9 won give
            // 9 of 18, or 50.0. With none left the rate is NaN.
            const int played = static_cast<int>(rs.size()) - failed;
            const double rate = played > 0 ? 100.0 * wins / played : NAN;
            const double median = Median(deaths);
            char deathText[32];
            if (std::isnan(median))
                std::snprintf(deathText, sizeof deathText, "-");
            else
                std::snprintf(deathText, sizeof deathText, "%.1f", median);
            std::printf("%-10s %-28s %7zu %7.1f %14s %7d", levels[l].c_str(), strategies[s].name, rs.size(), rate, deathText,
                        failed);
            if (strategies[s].untilSnapped) std::printf("  (snapped in %d)", snapped);
            std::printf("\n");
        }
    return status;
}

} // namespace
} // namespace hideout

int main(int argc, char** argv) { return hideout::Main(argc, argv); }
