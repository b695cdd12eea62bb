#pragma once

namespace hideout {

struct MatchObjects;

// Adds the placement camera and wall snapping to a match being built.
void SetupPlacement(MatchObjects& match);

} // namespace hideout
