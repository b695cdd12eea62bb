// Balance runs: N seeded headless matches per level and per scripted strategy, played in process
// exactly as `hideout --headless --scene L --seed S --input SCRIPT` plays them, spread over worker
// processes. Match k of a level and strategy uses seed (base + k) and spawn point k. A match ends
// at the player's death or win. Prints per level and strategy the win rate, the median time to
// death and the mean of each hide-score contribution, with a progress line on stderr while it
// runs; --report DIR also writes a page with a win-rate chart and each level seen from above,
// with where players died and where seekers fired from.
#include <limits.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "balance/BalanceMatch.h"
#include "balance/BalanceReport.h"
#include "platform/core/Log.h"
#include "scenes/levels/LevelScenes.h"

namespace hideout::balance {
namespace {

const char* const kUsage =
    "usage: bench_balance [--matches N] [--jobs J] [--level NAME]... [--strategy NAME]... [--seed S] [--report DIR]\n"
    "  --matches N     matches per level and strategy (default 100)\n"
    "  --jobs J        worker processes (default: the machine's cores)\n"
    "  --level NAME    only this level (repeatable; default: every level)\n"
    "  --strategy NAME only this strategy (repeatable; default: every strategy)\n"
    "  --seed S        seed of the first match (default 1)\n"
    "  --report DIR    also write DIR/index.html: win rates as a chart, the table, and each level from above\n"
    "                  (DIR/top-LEVEL.png) with where players died and where seekers fired from\n";

// What a worker sends back for one match (small enough to be written atomically to a pipe).
struct Wire {
    // Indices into the level and strategy lists as filtered by the command line; parent and
    // workers share them through the fork.
    int level = 0, strategy = 0;
    int won = 0, died = 0, snapped = 0, strokes = 0;
    double deathTime = 0, moved = 0;
    Contributions mean;
    float deathX = 0, deathZ = 0;
    // A plain array, not a std::string, because the struct crosses the pipe as raw bytes. Empty
    // means the match was played.
    char failure[160] = {};
};
// The workers share one pipe. POSIX keeps a write of up to PIPE_BUF bytes whole, so records from
// different workers cannot interleave.
static_assert(sizeof(Wire) < PIPE_BUF);

// A seeker's shot, written by a worker to its own file.
struct ShotRecord {
    // Index into the level list, as in Wire. Shots go through files because a match can have any
    // number of them, which a fixed-size record cannot hold.
    int level;
    float x, z;
};

// One match to play. `index` is the match's number within its case and gives both its seed and its
// spawn point.
struct Job {
    int level, strategy, index;
};

// The whole text must be a number that fits: "12x" is refused because parsing stops before the
// end, and an empty text fails too.
bool ParseInt(std::string_view text, long& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Takes the upper middle value of an even count, without averaging: 10, 20, 30, 40 gives 30. NAN
// stands for no values.
double Median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Folds one case's records into its figures. Failed matches count in `matches` and `failed` but in
// no rate or mean: 100 matches with 4 failed and 48 won give 48 / 96 = 50%.
CaseSummary Summarise(const std::vector<Wire>& rs) {
    CaseSummary c;
    c.matches = static_cast<int>(rs.size());
    std::vector<double> deaths;
    for (const Wire& x : rs) {
        if (x.failure[0]) {
            ++c.failed;
            continue;
        }
        c.wins += x.won;
        c.snapped += x.snapped;
        c.painted += x.strokes > 0;
        // Survivors are left out, so the median speaks only of matches that ended in death.
        if (x.died) deaths.push_back(x.deathTime);
        c.moved += x.moved;
        c.mean.pose += x.mean.pose;
        c.mean.paint += x.mean.paint;
        c.mean.env += x.mean.env;
        c.mean.enemy += x.mean.enemy;
        c.mean.placement += x.mean.placement;
        c.mean.total += x.mean.total;
    }
    const int played = c.matches - c.failed;
    c.winRate = played > 0 ? 100.0 * c.wins / played : NAN;
    c.medianDeath = Median(deaths);
    // With nothing played the sums are still 0 and stay so; dividing would make them NAN.
    if (played > 0) {
        const double n = played;
        c.moved /= n;
        c.mean = {c.mean.pose / n, c.mean.paint / n, c.mean.env / n, c.mean.enemy / n, c.mean.placement / n, c.mean.total / n};
    }
    return c;
}

int Main(int argc, char** argv) {
    // sysconf returns -1 when the count is unknown, hence the floor of one worker.
    long matches = 100, jobs = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)), seed = 1;
    std::vector<std::string> levels, only;
    std::optional<std::filesystem::path> report;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Null after the last argument, so an option missing its value falls through to the usage
        // error, as does a number out of range.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--matches" && value && ParseInt(value, n) && n >= 1 && n <= 100000)
            matches = n;
        else if (a == "--jobs" && value && ParseInt(value, n) && n >= 1 && n <= 256)
            jobs = n;
        else if (a == "--seed" && value && ParseInt(value, n) && n >= 0)
            seed = n;
        else if (a == "--level" && value)
            levels.push_back(value);
        else if (a == "--strategy" && value)
            only.push_back(value);
        else if (a == "--report" && value)
            report = std::filesystem::path(value);
        else {
            std::fputs(kUsage, stderr);
            return 2;
        }
        ++i;
    }
    const std::vector<std::string> known = LevelNames();
    if (levels.empty()) levels = known;
    for (const std::string& l : levels)
        if (std::find(known.begin(), known.end(), l) == known.end()) {
            std::fprintf(stderr, "bench_balance: unknown level %s\n", Log::Quote(l).c_str());
            return 2;
        }
    std::vector<Strategy> strategies = Strategies();
    for (const std::string& s : only)
        if (std::none_of(strategies.begin(), strategies.end(), [&](const Strategy& x) { return s == x.name; })) {
            std::fprintf(stderr, "bench_balance: unknown strategy %s\n", Log::Quote(s).c_str());
            return 2;
        }
    // Filtering keeps the order of Strategies(), whatever the order on the command line, and
    // naming a strategy twice changes nothing.
    if (!only.empty())
        std::erase_if(strategies, [&](const Strategy& x) { return std::find(only.begin(), only.end(), x.name) == only.end(); });
    // Refused before hours of matches, not after.
    if (report)
        if (const std::string error = CheckReportFolder(*report); !error.empty()) {
            std::fprintf(stderr, "bench_balance: %s\n", error.c_str());
            return 2;
        }
    std::vector<int> spawns;
    for (const std::string& l : levels) spawns.push_back(SpawnCount(l));
    // The match number is the outermost loop, so neighbouring jobs belong to different cases and
    // the cases advance together. With 2 levels and 3 strategies, jobs 0 to 5 are match 0 of each
    // case.
    std::vector<Job> all;
    for (int k = 0; k < matches; ++k)
        for (int l = 0; l < static_cast<int>(levels.size()); ++l)
            for (int s = 0; s < static_cast<int>(strategies.size()); ++s) all.push_back({l, s, k});
    // No more workers than matches: 3 jobs on 8 cores start 3 processes.
    jobs = std::min<long>(jobs, static_cast<long>(all.size()));

    // Switched off before the fork so that the workers inherit it.
    Log::SetEnabled(false);
    char folder[] = "/tmp/hideout-balance-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    // Worker w writes this file and the parent finds it again by the same number.
    auto shotsFile = [&](long w) { return std::filesystem::path(folder) / ("shots" + std::to_string(w)); };
    int fds[2];
    if (pipe(fds) != 0) return 1;
    std::vector<pid_t> workers;
    for (long w = 0; w < jobs; ++w) {
        const pid_t pid = fork();
        if (pid < 0) return 1;
        if (pid == 0) {
            close(fds[0]);
            const std::filesystem::path data = std::filesystem::path(folder) / ("worker" + std::to_string(w));
            FILE* shots = std::fopen(shotsFile(w).c_str(), "wb");
            if (!shots) _exit(1);
            // Each worker finds its share without being told: with 3 workers and 8 jobs, worker 0
            // plays 0, 3, 6, worker 1 plays 1, 4, 7 and worker 2 plays 2, 5.
            for (size_t j = static_cast<size_t>(w); j < all.size(); j += static_cast<size_t>(jobs)) {
                const Job& job = all[j];
                // With --seed 1 and 5 spawn points, index 12 plays seed 13 from spawn point 2.
                // Strategies meet the same seeds and spawn points, so their figures can be
                // compared.
                const MatchResult m = PlayMatch(levels[job.level], strategies[job.strategy],
                                                static_cast<uint64_t>(seed + job.index), job.index % spawns[job.level], data);
                Wire r;
                r.level = job.level;
                r.strategy = job.strategy;
                r.won = m.won;
                r.died = m.died;
                r.snapped = m.snapped;
                r.strokes = m.strokes;
                r.deathTime = m.deathTime;
                r.moved = m.moved;
                r.mean = m.mean;
                r.deathX = m.deathAt.x;
                r.deathZ = m.deathAt.y;
                // Cut to 159 characters and a terminator.
                std::snprintf(r.failure, sizeof r.failure, "%s", m.failure.c_str());
                for (const Vector2& p : m.shotsFrom) {
                    const ShotRecord s{job.level, p.x, p.y};
                    if (std::fwrite(&s, sizeof s, 1, shots) != 1) _exit(1);
                }
                // One write per record; splitting it would lose the atomicity the static_assert
                // relies on.
                if (write(fds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(1);
            }
            // _exit skips the parent's exit handlers and does not flush stdio, so the shots must
            // be closed by hand; a failed flush shows in the exit code.
            _exit(std::fclose(shots) == 0 ? 0 : 1);
        }
        workers.push_back(pid);
    }
    // Must come after the last fork and before reading: the read below sees end of file only once
    // no process holds the writing end, so keeping it open would hang the parent.
    close(fds[1]);

    // One row of strategies per level: with 3 strategies, level 2 and strategy 1 land at 2 * 3 + 1
    // = 7.
    std::vector<std::vector<Wire>> byCase(levels.size() * strategies.size());
    std::vector<LevelPositions> positions(levels.size());
    std::string firstFailure;
    size_t done = 0;
    Wire r;
    while (read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) {
        byCase[static_cast<size_t>(r.level) * strategies.size() + static_cast<size_t>(r.strategy)].push_back(r);
        if (r.died) positions[static_cast<size_t>(r.level)].deaths.emplace_back(r.deathX, r.deathZ);
        // First to arrive, which need not be the lowest seed, since workers finish in any order.
        if (r.failure[0] && firstFailure.empty())
            firstFailure = levels[static_cast<size_t>(r.level)] + ", " + strategies[static_cast<size_t>(r.strategy)].name + ": " +
                           r.failure;
        ++done;
        if (done % 10 == 0 || done == all.size()) {
            std::fprintf(stderr, "\rbalance: %zu of %zu matches", done, all.size());
            std::fflush(stderr);
        }
    }
    std::fprintf(stderr, "\n");
    close(fds[0]);
    // A worker that dies early leaves records missing; the table is still printed from those that
    // came, but the exit status is 1.
    int status = done == all.size() ? 0 : 1;
    // Waiting comes after the pipe is drained. Before that, workers could block on a full pipe
    // while the parent waited for them.
    for (pid_t pid : workers) {
        int st = 0;
        waitpid(pid, &st, 0);
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) status = 1;
    }
    for (long w = 0; w < jobs; ++w)
        if (FILE* shots = std::fopen(shotsFile(w).c_str(), "rb")) {
            ShotRecord s;
            // Stops at a cut-off last record, as a worker that died may leave.
            while (std::fread(&s, sizeof s, 1, shots) == 1)
                if (s.level >= 0 && static_cast<size_t>(s.level) < levels.size())
                    positions[static_cast<size_t>(s.level)].shotsFrom.emplace_back(s.x, s.z);
            std::fclose(shots);
        }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    std::vector<CaseSummary> cases;
    // Same order as byCase, so the table below uses the same index.
    for (const auto& rs : byCase) cases.push_back(Summarise(rs));
    std::printf("%-10s %-28s %7s %6s %7s %6s   %6s %6s %6s %6s %6s %6s  %7s\n", "level", "strategy", "matches", "win %",
                "death s", "failed", "pose", "paint", "env", "enemy", "place", "score", "walked");
    for (size_t l = 0; l < levels.size(); ++l)
        for (size_t s = 0; s < strategies.size(); ++s) {
            const CaseSummary& c = cases[l * strategies.size() + s];
            char death[16] = "-";
            if (!std::isnan(c.medianDeath)) std::snprintf(death, sizeof death, "%.1f", c.medianDeath);
            std::printf("%-10s %-28s %7d %6.1f %7s %6d   %6.3f %6.3f %6.3f %6.3f %6.3f %6.3f  %6.1fm", levels[l].c_str(),
                        strategies[s].name, c.matches, c.winRate, death, c.failed, c.mean.pose, c.mean.paint, c.mean.env,
                        c.mean.enemy, c.mean.placement, c.mean.total, c.moved);
            if (strategies[s].traits & kPaint) std::printf("  (painted in %d)", c.painted);
            if (strategies[s].untilSnapped) std::printf("  (snapped in %d)", c.snapped);
            // Flags a strategy whose promised figure stayed 0.
            if (const std::string missing = MissingTraits(strategies[s], c); !missing.empty())
                std::printf("  NEVER EARNS %s", missing.c_str());
            std::printf("\n");
        }
    std::printf("pose, paint, env, enemy, place: mean hide-score contributions while the match is open; score: their total\n");
    if (!firstFailure.empty()) std::printf("first failure: %s\n", firstFailure.c_str());
    if (report) {
        const std::string error = WriteReport(*report, levels, strategies, cases, positions, static_cast<int>(matches), seed);
        if (!error.empty()) {
            std::fprintf(stderr, "bench_balance: %s\n", error.c_str());
            return 1;
        }
        std::printf("report: %s\n", (*report / "index.html").c_str());
    }
    // Failed matches show in the table but do not change the status by themselves.
    return status;
}

} // namespace
} // namespace hideout::balance

int main(int argc, char** argv) { return hideout::balance::Main(argc, argv); }
