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
    // The main thread's run time, every frame. Where results are awaited, a frame that has reached
    // the moment waits for the check to finish, so that it is done on that frame whatever the machine.
    void Tick(double runTime);
    // Process-wide, given before the engine: whether frames await the check's result (the default,
    // for headless runs and tests, which must repeat) or never wait for it (the window).
    static void SetWaitForResult(bool wait) { waitForResult_ = wait; }

private:
    void Wait(double readyAt, const std::function<void()>& work);

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<double> runTime_{0.0};
    bool stop_ = false;
    bool started_ = false;
    bool finished_ = false; // the work has run (guarded by mutex_)
    inline static bool waitForResult_ = true;
    // The web's check waiting for its moment.
    std::function<void()> pending_;
    double readyAt_ = 0.0;
};

} // namespace hideout
