#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace hideout {

// Runs a package's dependency check once the run time reaches a moment: on a thread of its own
// where the build has threads, so that the check finishes outside the frame; on the web, which
// runs no threads, in the first frame that reaches the moment. The main thread tells it the run
// time every frame.
class DependencyCheck {
public:
    DependencyCheck() = default;
    ~DependencyCheck(); // a check still waiting is dropped
    DependencyCheck(const DependencyCheck&) = delete;
    DependencyCheck& operator=(const DependencyCheck&) = delete;

    // Once: `work` runs when the run time reaches `readyAt`; it must not touch the caller.
    void Start(double runTime, double readyAt, std::function<void()> work);
    // The main thread's run time, every frame.
    void Tick(double runTime);

private:
    void Wait(double readyAt, const std::function<void()>& work);

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<double> runTime_{0.0};
    bool stop_ = false;
    bool started_ = false;
    // The web's check waiting for its moment.
    std::function<void()> pending_;
    double readyAt_ = 0.0;
};

} // namespace hideout
