#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/core/Engine.h"

namespace hideout {

// The supervisor of unresponsiveness: a watchdog thread that logs, with the frame number, a main
// thread that has not begun a new frame for longer than the stall time (5 s), and once more when
// it moves again. The main thread only publishes a heartbeat at the start of each frame. On the
// web, which runs no threads, the heartbeat itself finds a stall once the main thread is back (a
// page the browser kept hidden is not stalled) and logs both lines then.
class ANRSupervisor final : public EngineService {
public:
    static constexpr double kDefaultStallSeconds = 5.0;

    explicit ANRSupervisor(Engine& engine);
    ~ANRSupervisor() override;
    ANRSupervisor(const ANRSupervisor&) = delete;
    ANRSupervisor& operator=(const ANRSupervisor&) = delete;

    // The platform's two calls, on the current engine: make the supervisor, then start watching.
    static void create();
    static void start();

    void Start();
    void Stop();
    bool running() const { return running_; }
    // Stalls reported so far, and whether the main thread is stalled now.
    int stalls() const { return stalls_.load(); }
    bool stalled() const { return stalled_.load(); }

    // How long the main thread may be silent before it counts as stalled (tests shorten it).
    static void SetStallSeconds(double seconds) { stallSeconds_ = seconds > 0 ? seconds : kDefaultStallSeconds; }
    static double stallSeconds() { return stallSeconds_; }

private:
    using Clock = std::chrono::steady_clock;
    void Beat();
    void Watch();
    // The log lines of a stall and of the answer after it; a stall is counted.
    void ReportStall(double silentSeconds, int64_t frame);
    static void ReportAnswer(int64_t frame);

    Engine& engine_;
    int hook_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool running_ = false;
    [[maybe_unused]] bool hidden_ = false; // web only: the page was hidden since the last heartbeat
    std::atomic<int64_t> frame_{0};
    std::atomic<Clock::rep> beatAt_{0};
    std::atomic<int> stalls_{0};
    std::atomic<bool> stalled_{false};

    inline static double stallSeconds_ = kDefaultStallSeconds;
};

} // namespace hideout
