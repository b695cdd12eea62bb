/*
 * Runs one piece of work on its own thread once the run time, passed in through Tick, reaches a
 * given moment.
 */
#include "platform/services/DependencyCheck.h"

#include <chrono>

namespace hideout {

DependencyCheck::~DependencyCheck() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // A check still waiting sees stop_ and leaves; work already running is waited for.
    if (thread_.joinable()) thread_.join();
}

void DependencyCheck::Start(double runTime, double readyAt, std::function<void()> work) {
    if (started_) return;
    started_ = true;
    readyAt_ = readyAt;
    runTime_.store(runTime);
    thread_ = std::thread([this, readyAt, work = std::move(work)] { Wait(readyAt, work); });
}

void DependencyCheck::Tick(double runTime) {
    runTime_.store(runTime);
    wake_.notify_all();
    if (!waitForResult_ || !thread_.joinable() || runTime + 1e-9 < readyAt_) return;
    // Holds the frame until Wait sets finished_.
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return finished_ || stop_; });
}

void DependencyCheck::Wait(double readyAt, const std::function<void()>& work) {
    {
        std::unique_lock lock(mutex_);
        while (!stop_ && runTime_.load() + 1e-9 < readyAt) wake_.wait_for(lock, std::chrono::milliseconds(50));
        if (stop_) return;
    }
    // Runs without the mutex, so Tick and the destructor can take it meanwhile.
    if (work) work();
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    wake_.notify_all();
}

} // namespace hideout
