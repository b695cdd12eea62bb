/*
 * Restores the scene-wide look from literals that repeat the header's initialisers, so a changed
 * default must be edited in both places.
 */
#include "platform/render/RenderSettings.h"

namespace hideout {

void RenderSettings::Reset() {
    ambientLight = {0.35f, 0.38f, 0.42f, 1.0f};
    sky = true;
    skyColor = {0.38f, 0.62f, 0.90f, 1.0f};
    horizonColor = {0.78f, 0.87f, 0.95f, 1.0f};
    backgroundColor = {0.19f, 0.30f, 0.47f, 1.0f};
    fog = false;
    fogColor = {0.78f, 0.87f, 0.95f, 1.0f};
    fogDensity = 0.01f;
}

} // namespace hideout
