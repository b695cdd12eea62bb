#pragma once

namespace hideout {

// The size of the drawable screen in pixels, set by the runner (window or headless).
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    // Taller than wide: a phone held upright.
    static bool portrait() { return height_ > width_; }
    static void SetSize(int width, int height) {
        if (width > 0) width_ = width;
        if (height > 0) height_ = height;
    }
    static void SetDpi(float dpi) {
        if (dpi > 0) dpi_ = dpi;
    }
    // The phone's screen settings: the screen never dims while the game runs; full screen hides
    // the system bars. The desktop window keeps its own size.
    static bool neverSleep() { return neverSleep_; }
    static void SetNeverSleep(bool on) { neverSleep_ = on; }
    static bool fullScreen() { return fullScreen_; }
    static void SetFullScreen(bool on) { fullScreen_ = on; }

private:
    inline static int width_ = 1280;
    inline static int height_ = 720;
    inline static float dpi_ = 160.0f;
    inline static bool neverSleep_ = false;
    inline static bool fullScreen_ = false;
};

} // namespace hideout
