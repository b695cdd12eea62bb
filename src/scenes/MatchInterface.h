#pragma once

namespace hideout {

struct MatchObjects;

// Adds the match interface: countdown, touch controls, orbit camera, panels to a match being built.
void BuildMatchInterface(MatchObjects& match);

} // namespace hideout
