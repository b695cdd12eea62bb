// The web build runs no threads: the check runs on the main loop, in the first frame whose run
// time reaches its moment.
#include "platform/services/DependencyCheck.h"

#include <utility>

namespace hideout {

DependencyCheck::~DependencyCheck() { stop_ = true; }

void DependencyCheck::Start(double runTime, double readyAt, std::function<void()> work) {
    if (started_) return;
    started_ = true;
    readyAt_ = readyAt;
    pending_ = std::move(work);
    runTime_.store(runTime);
}

// A later frame's, never inside Start.
void DependencyCheck::Tick(double runTime) {
    runTime_.store(runTime);
    if (stop_ || !pending_ || runTime + 1e-9 < readyAt_) return;
    std::function<void()> work = std::move(pending_);
    pending_ = nullptr;
    if (work) work();
    finished_ = true;
}

void DependencyCheck::Wait(double, const std::function<void()>&) {}

} // namespace hideout
