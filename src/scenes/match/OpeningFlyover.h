#pragma once

namespace hideout {

struct MatchObjects;

// The level's opening flyover: a short camera flight over the level when a match is entered from
// the main menu's Play button (not on a replay, nor when a level is started directly), with the
// cutscene panel that shows its progress and lets the player skip it.
void BuildOpeningFlyover(MatchObjects& m);

} // namespace hideout
