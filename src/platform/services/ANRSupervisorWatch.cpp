// The desktop's watchdog: a thread that wakes a few times per stall time and reads the heartbeat.
#include "platform/services/ANRSupervisor.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace hideout {

// The frame is stored before the time, so a watcher that sees a new beat reads that beat's frame
// or a later one.
void ANRSupervisor::Beat() {
    frame_.store(Time::frameCount());
    beatAt_.store(Clock::now().time_since_epoch().count());
}

void ANRSupervisor::Start() {
    // A second Start changes nothing while the thread exists; after Stop has joined it, watching
    // can start again.
    if (thread_.joinable()) return;
    // Without a fresh beat, silence would count from an old one or from zero and could report a
    // false stall.
    Beat();
    {
        std::lock_guard lock(mutex_);
        stop_ = false;
    }
    thread_ = std::thread([this] { Watch(); });
    running_ = true;
}

void ANRSupervisor::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // The lock is released before the join, because Watch needs the mutex to leave its wait.
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    running_ = false;
}

void ANRSupervisor::Watch() {
    const double stall = stallSeconds_;
    // A stall time of 5 s gives 0.5 s, clamped to 0.25 s.
    const auto poll = std::chrono::duration<double>(std::clamp(stall / 10.0, 0.005, 0.25));
    bool stalled = false;
    Clock::rep stalledBeat = 0;
    std::unique_lock lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, poll);
        if (stop_) break;
        const Clock::rep beat = beatAt_.load();
        const double silent = std::chrono::duration<double>(Clock::now() - Clock::time_point(Clock::duration(beat))).count();
        if (!stalled && silent > stall) {
            stalled = true;
            // Any beat different from this one ends the stall, so each stall is reported once.
            stalledBeat = beat;
            ReportStall(silent, frame_.load());
            stalled_.store(true);
        } else if (stalled && beat != stalledBeat) {
            stalled = false;
            ReportAnswer(frame_.load());
            stalled_.store(false);
        }
    }
}

} // namespace hideout
