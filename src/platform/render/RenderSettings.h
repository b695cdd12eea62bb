#pragma once
#include "platform/math/Color.h"

namespace hideout {

// Scene-wide look of the frame. Colours are authored in sRGB.
struct RenderSettings {
    static Color ambientLight;
    // A gradient from the horizon colour (at and below the horizon) up to the sky colour;
    // without it the frame is cleared to backgroundColor.
    static bool sky;
    static Color skyColor;
    static Color horizonColor;
    static Color backgroundColor;
    // Exponential squared fog by eye distance.
    static bool fog;
    static Color fogColor;
    static float fogDensity;

    // The colour of an empty frame where no geometry is drawn; headless read-backs return it.
    static Color emptyFrameColor() { return sky ? horizonColor : backgroundColor; }
    // Back to the defaults (every new engine does this).
    static void Reset();
};

} // namespace hideout
