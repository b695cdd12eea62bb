/*
 * Advances the two orbit axes and turns their values, in degrees, into the rotation an orbiting
 * camera takes.
 */
#include "platform/camera/OrbitalFollow.h"

namespace hideout {

OrbitalFollow::OrbitalFollow() { receivesFrameSteps_ = false; }

void OrbitalFollow::UpdateAxes(float deltaTime) {
    horizontal.Update(deltaTime);
    vertical.Update(deltaTime);
}

Quaternion OrbitalFollow::orbitRotation() const { return Quaternion::Euler(vertical.value, horizontal.value, 0.0f); }

} // namespace hideout
