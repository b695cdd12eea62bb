#include "platform/runner/FrameLoop.h"

#include <SDL.h>

namespace hideout {

void FrameLoop::Run(std::function<bool()> frame, std::function<void()> done) {
    while (frame()) {
    }
    frame = nullptr; // what the frames held goes before `done` runs
    done();
}

void FrameLoop::Wait(double seconds) {
    if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

} // namespace hideout
