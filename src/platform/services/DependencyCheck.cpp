#include "platform/services/DependencyCheck.h"

#include <chrono>

namespace hideout {

DependencyCheck::~DependencyCheck() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void DependencyCheck::Start(double runTime, double readyAt, std::function<void()> work) {
    if (started_) return;
    started_ = true;
    runTime_.store(runTime);
    thread_ = std::thread([this, readyAt, work = std::move(work)] { Wait(readyAt, work); });
}

void DependencyCheck::Tick(double runTime) {
    runTime_.store(runTime);
    wake_.notify_all();
}

void DependencyCheck::Wait(double readyAt, const std::function<void()>& work) {
    {
        std::unique_lock lock(mutex_);
        while (!stop_ && runTime_.load() + 1e-9 < readyAt) wake_.wait_for(lock, std::chrono::milliseconds(50));
        if (stop_) return;
    }
    if (work) work();
}

} // namespace hideout
