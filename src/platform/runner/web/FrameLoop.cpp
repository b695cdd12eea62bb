// On the web the browser calls each frame on its animation frames; the page must return to its
// event loop between them, so Run returns at once.
#include "platform/runner/FrameLoop.h"

#include <emscripten.h>

#include <utility>

namespace hideout {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
};

void Tick(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    std::function<void()> done = std::move(loop->done);
    delete loop; // what the frames held goes before `done` runs
    done();
}

} // namespace

void FrameLoop::Run(std::function<bool()> frame, std::function<void()> done) {
    emscripten_set_main_loop_arg(Tick, new Loop{std::move(frame), std::move(done)}, 0, 0);
}

void FrameLoop::Wait(double) {}

} // namespace hideout
