#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "balance/Strategies.h"
#include "platform/math/Vector2.h"

namespace hideout::balance {

// The hide score's five contributions and their total (see HideScore), summed or averaged.
struct Contributions {
    double pose = 0, paint = 0, env = 0, enemy = 0, placement = 0, total = 0;
};

// One match as a balance run sees it.
struct MatchResult {
    bool won = false, died = false, snapped = false;
    std::string failure;  // why the strategy could not be played; empty when it was
    double deathTime = 0; // seconds from the start of the run
    Contributions mean;   // over the frames the match was open
    int strokes = 0;      // brush strokes that landed on the character
    double moved = 0;     // metres the character went over the ground
    Vector2 deathAt;      // x, z where the player died
    std::vector<Vector2> shotsFrom; // x, z of every seeker shot
};

// The longest a match can take: the countdown is 120 s; a match still open then counts as lost.
constexpr double kLongestMatch = 125.0;

// One match of the level played by the strategy exactly as `hideout --headless --scene LEVEL
// --seed SEED` plays it from spawn point `spawn`, with its data in `data` (emptied first). It ends
// at the player's death, the win or after `seconds`.
MatchResult PlayMatch(const std::string& level, const Strategy& strategy, uint64_t seed, int spawn,
                      const std::filesystem::path& data, double seconds = kLongestMatch);

// Spawn points of the level (1 when the file cannot be read).
int SpawnCount(const std::string& level);

} // namespace hideout::balance
