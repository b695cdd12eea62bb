#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "balance/BalanceMatch.h"

namespace hideout::balance {

// The figures of one level and strategy over its matches.
struct CaseSummary {
    int matches = 0, wins = 0, failed = 0, snapped = 0, painted = 0;
    double winRate = 0;     // percent of the matches played (NaN when none was)
    double medianDeath = 0; // seconds; NaN without deaths
    double moved = 0;       // mean metres walked
    Contributions mean;     // mean of the matches' means
};

// The traits of the strategy that the summary shows at 0 ("pose", "paint", "placement", "walking"),
// comma-separated; empty when it earns all it should (or no match was played).
std::string MissingTraits(const Strategy& strategy, const CaseSummary& summary);

// Where things happened in a level's matches, x and z.
struct LevelPositions {
    std::vector<Vector2> deaths, shotsFrom;
};

// An error when DIR cannot take the report: its parent folder must exist, and DIR, when it
// exists, must be a folder we may write in. Nothing is made.
std::string CheckReportFolder(const std::filesystem::path& dir);

// Writes DIR/index.html and a top view per level (DIR/top-LEVEL.png drawn by the renderer, or an
// outline of the level file drawn in the page when there is no GL). `cases` runs level by level,
// strategy by strategy. Returns an error, or "" once written.
std::string WriteReport(const std::filesystem::path& dir, const std::vector<std::string>& levels,
                        const std::vector<Strategy>& strategies, const std::vector<CaseSummary>& cases,
                        const std::vector<LevelPositions>& positions, int matchesPerCase, long seed);

} // namespace hideout::balance
