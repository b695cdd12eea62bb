#pragma once
#include "platform/math/Color.h"

namespace hideout {

// Scene-wide look of the frame. Colours are authored in sRGB.
struct RenderSettings {
    inline static Color ambientLight{0.35f, 0.38f, 0.42f, 1.0f};
    // A gradient from the horizon colour (at and below the horizon) up to the sky colour;
    // without it the frame is cleared to backgroundColor.
    inline static bool sky = true;
    inline static Color skyColor{0.38f, 0.62f, 0.90f, 1.0f};
    inline static Color horizonColor{0.78f, 0.87f, 0.95f, 1.0f};
    inline static Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Exponential squared fog by eye distance.
    inline static bool fog = false;
    inline static Color fogColor{0.78f, 0.87f, 0.95f, 1.0f};
    inline static float fogDensity = 0.01f;

    // The colour of an empty frame where no geometry is drawn; headless read-backs return it.
    static Color emptyFrameColor() { return sky ? horizonColor : backgroundColor; }
    // Back to the defaults above.
    static void Reset();
};

} // namespace hideout
