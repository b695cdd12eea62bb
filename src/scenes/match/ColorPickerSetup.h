#pragma once

namespace hideout {

struct MatchObjects;

// Adds the colour picker, the paint camera and the brush to a match being built.
void SetupColorPicker(MatchObjects& match);

} // namespace hideout
