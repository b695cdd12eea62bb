#pragma once

#include <string>

namespace hideout {

class FadingJoystick;
class Transform;
struct MatchObjects;

// An on-screen stick at the bottom left of `parent`.
FadingJoystick* BuildJoystick(Transform* parent, const std::string& name);

// Adds the match interface: countdown, touch controls, orbit camera, panels to a match being built.
void BuildMatchInterface(MatchObjects& match);

} // namespace hideout
