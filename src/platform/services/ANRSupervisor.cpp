// What the watchdog shares on the desktop and the web; how it watches is in ANRSupervisorWatch.cpp
// (a thread) and web/ANRSupervisorWatch.cpp (the heartbeat itself).
#include "platform/services/ANRSupervisor.h"

#include <cstdio>
#include <string>

#include "platform/core/Log.h"

namespace hideout {

ANRSupervisor::ANRSupervisor(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { Beat(); }, -2000);
}

ANRSupervisor::~ANRSupervisor() {
    Stop();
    // Removed because the hook's callback holds this object's address.
    engine_.RemoveHook(hook_);
}

void ANRSupervisor::create() { Engine::Current().Service<ANRSupervisor>(); }

void ANRSupervisor::start() { Engine::Current().Service<ANRSupervisor>().Start(); }

void ANRSupervisor::ReportStall(double silentSeconds, int64_t frame) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", silentSeconds);
    Log::Warning("ANRSupervisor: the main thread has not answered for " + std::string(seconds) + " s (frame " +
                 std::to_string(frame) + ")");
    stalls_.fetch_add(1);
}

void ANRSupervisor::ReportAnswer(int64_t frame) {
    Log::Info("ANRSupervisor: the main thread answers again (frame " + std::to_string(frame) + ")");
}

} // namespace hideout
