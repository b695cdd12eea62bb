// The web build runs no threads: each heartbeat measures the time since the one before, and a gap
// longer than the stall time is logged once the main thread is back, with the frame it stalled
// after. Time the browser kept the page hidden (no frames are drawn then) is no stall.
#include "platform/services/ANRSupervisor.h"

#include <emscripten/html5.h>

#include "platform/core/Time.h"

namespace hideout {
namespace {

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    if (event->hidden) *static_cast<bool*>(user) = true;
    return EM_FALSE;
}

} // namespace

void ANRSupervisor::Beat() {
    const Clock::rep now = Clock::now().time_since_epoch().count();
    if (running_) {
        const double silent = std::chrono::duration<double>(Clock::duration(now - beatAt_.load())).count();
        if (silent > stallSeconds_ && !hidden_) {
            ReportStall(silent, frame_.load());
            ReportAnswer(Time::frameCount());
        }
        EmscriptenVisibilityChangeEvent visibility;
        hidden_ = emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden;
    }
    frame_.store(Time::frameCount());
    beatAt_.store(now);
}

void ANRSupervisor::Start() {
    if (running_) return;
    Beat();
    stop_ = false;
    running_ = true;
    hidden_ = false;
    emscripten_set_visibilitychange_callback(&hidden_, EM_FALSE, OnVisibility);
}

void ANRSupervisor::Stop() {
    if (!running_) return;
    stop_ = true;
    running_ = false;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
}

void ANRSupervisor::Watch() {}

} // namespace hideout
