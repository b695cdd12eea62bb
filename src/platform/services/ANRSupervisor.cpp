#include "platform/services/ANRSupervisor.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hideout {
namespace {

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

} // namespace

ANRSupervisor::ANRSupervisor(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { Beat(); }, -2000);
}

ANRSupervisor::~ANRSupervisor() {
    Stop();
    engine_.RemoveHook(hook_);
}

void ANRSupervisor::create() { Engine::Current().Service<ANRSupervisor>(); }

void ANRSupervisor::start() { Engine::Current().Service<ANRSupervisor>().Start(); }

void ANRSupervisor::Beat() {
    frame_.store(Time::frameCount());
    beatAt_.store(Clock::now().time_since_epoch().count());
}

void ANRSupervisor::Start() {
    if (thread_.joinable()) return;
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
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    running_ = false;
}

void ANRSupervisor::Watch() {
    const double stall = stallSeconds_;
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
            stalledBeat = beat;
            Log::Warning("ANRSupervisor: the main thread has not answered for " + Seconds(silent) + " s (frame " +
                         std::to_string(frame_.load()) + ")");
            stalls_.fetch_add(1);
            stalled_.store(true);
        } else if (stalled && beat != stalledBeat) {
            stalled = false;
            Log::Info("ANRSupervisor: the main thread answers again (frame " + std::to_string(frame_.load()) + ")");
            stalled_.store(false);
        }
    }
}

} // namespace hideout
