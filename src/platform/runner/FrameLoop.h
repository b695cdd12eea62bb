#pragma once
#include <functional>

namespace hideout {

// Runs the window's frames: a loop on the desktop, the browser's animation frames on the web,
// where Run returns at once and the frames follow from the page's event loop.
class FrameLoop {
public:
    // Calls `frame` until it returns false, then `done`.
    static void Run(std::function<bool()> frame, std::function<void()> done);
    // Waits out the rest of a frame that ended early (no working vsync); the browser paces its
    // own frames.
    static void Wait(double seconds);
};

} // namespace hideout
