/*
 * Keeps the scene-wide look in mutable statics and hands StaticReset a callback that restores
 * their defaults.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/StaticReset.h"

namespace hideout {

// Defined here with their reset, so that every user of them links it.
Color RenderSettings::ambientLight{0.35f, 0.38f, 0.42f, 1.0f};
bool RenderSettings::sky = true;
Color RenderSettings::skyColor{0.38f, 0.62f, 0.90f, 1.0f};
Color RenderSettings::horizonColor{0.78f, 0.87f, 0.95f, 1.0f};
Color RenderSettings::backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
bool RenderSettings::fog = false;
Color RenderSettings::fogColor{0.78f, 0.87f, 0.95f, 1.0f};
float RenderSettings::fogDensity = 0.01f;

namespace {

// Initialising this constant is what makes the registration run, so nothing has to call it by
// hand.
const bool registered = StaticReset::Register([] { RenderSettings::Reset(); });

} // namespace

// Repeats the initialisers above value for value; change a default in both places, or the look
// shifts once a reset has run.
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
