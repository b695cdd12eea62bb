/*
 * Checks a watchdog that notices when the main thread stops finishing frames, from both sides: a
 * real hang must be logged once with its frame number, and a loop that is only slow must log
 * nothing. The stall limit is static and outlives the engine, so both tests set it before the
 * watchdog starts and put the default back at the end. The log is judged only after the watchdog
 * has ended, through Stop() or the engine's destruction.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/ANRSupervisor.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// Matches by prefix: rfind with position 0 can only succeed at index 0. The rest of the line, such
// as a measured duration, may vary.
bool Has(const Log::Capture& log, const std::string& start) {
    for (const auto& l : log.Lines())
        if (l.text.rfind(start, 0) == 0) return true;
    return false;
}

TEST(ANRSupervisor, AStalledMainThreadIsLoggedWithItsFrame) {
    ANRSupervisor::SetStallSeconds(0.1); // the game's 5 s, shortened
    Log::Capture log;
    {
        test::TestEngine t;
        ANRSupervisor::create();
        ANRSupervisor::start();
        ANRSupervisor& supervisor = t.engine().Service<ANRSupervisor>();
        ASSERT_TRUE(supervisor.running());
        t.Frames(3);
        EXPECT_EQ(supervisor.stalls(), 0);
        // The fourth frame begins, then the main thread hangs in it.
        t.Frames(1);
        const int64_t frame = Time::frameCount();
        // One deadline bounds both wait loops together, so a watchdog that reports nothing fails
        // the expectations below instead of hanging the test run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (supervisor.stalls() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(supervisor.stalled());
        // The stall ends only when frames run again; the short sleep gives the watchdog's thread
        // time to see them.
        while (supervisor.stalled() && std::chrono::steady_clock::now() < until) {
            t.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(supervisor.stalled());
        supervisor.Stop(); // the log is read once the watchdog has ended
        EXPECT_EQ(supervisor.stalls(), 1) << "one stall, reported once";
        EXPECT_TRUE(Has(log, "ANRSupervisor: the main thread has not answered for "));
        bool withFrame = false;
        for (const auto& l : log.Lines())
            withFrame = withFrame || l.text.find("(frame " + std::to_string(frame) + ")") != std::string::npos;
        EXPECT_TRUE(withFrame);
        EXPECT_TRUE(Has(log, "ANRSupervisor: the main thread answers again"));
    }
    ANRSupervisor::SetStallSeconds(ANRSupervisor::kDefaultStallSeconds);
    EXPECT_DOUBLE_EQ(ANRSupervisor::stallSeconds(), 5.0);
}

TEST(ANRSupervisor, ABusyMainThreadIsNotAStallAndTheWatchEndsWithTheEngine) {
    ANRSupervisor::SetStallSeconds(1.0);
    Log::Capture log;
    {
        test::TestEngine t;
        ANRSupervisor::start();
        for (int i = 0; i < 30; ++i) {
            // Each gap is about 10 ms, far under the limit of 1 s.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            t.Frames(1);
        }
        EXPECT_EQ(t.engine().Service<ANRSupervisor>().stalls(), 0);
    } // the engine stops and joins the watchdog before the log is read
    EXPECT_FALSE(Has(log, "ANRSupervisor:"));
    ANRSupervisor::SetStallSeconds(ANRSupervisor::kDefaultStallSeconds);
}

} // namespace
} // namespace hideout
