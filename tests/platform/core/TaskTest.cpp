/*
 * Pins down when coroutine tasks and delayed calls run, counted in hand-driven frames of fixed
 * length. A Host component owns the work, the test advances the engine, and counters captured by
 * reference show how far the work got. Tasks and delayed calls differ in one rule tested here:
 * deactivating the owner stops its tasks but not its delayed calls, while destroying it ends both.
 * Time scale matters only to waits in game time; frame and real-time waits go on at scale 0.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/TaskScheduler.h"
#include "platform/core/Time.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// Adds nothing to Component; it serves as the owner whose activation and lifetime govern the work
// started on it.
struct Host : Component {};

// The wait is in game time, so whoever awaits this at scale 0 never gets the value.
Task<int> Answer(double wait) {
    co_await WaitSeconds(wait);
    co_return 42;
}

// Frames of 0.125 s real time: binary-exact, so time comparisons are exact too.
constexpr double kDt = 0.125;

struct AwaitCase {
    const char* name;
    std::function<Task<void>(int& result)> body;
    float timeScale;
    std::optional<int> resumesAtFrame; // nullopt: never within the test
};

class AwaitableTest : public ::testing::TestWithParam<AwaitCase> {};

TEST_P(AwaitableTest, ResumesAtTheExpectedFrame) {
    const AwaitCase& c = GetParam();
    test::TestEngine t(kDt);
    Time::setTimeScale(c.timeScale);
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    int result = 0;
    std::optional<int64_t> doneAt;
    auto body = c.body;
    host->StartTask([&]() -> Task<void> {
        co_await body(result);
        // Reached only once the awaited body has finished. Storing the frame number, not just a
        // flag, lets the test catch a resume that comes too early as well as one too late.
        doneAt = Time::frameCount();
    });
    // Well past 16, the latest frame expected in any row, so an empty doneAt means a wait that
    // does not end rather than a slow one.
    t.Frames(40);
    if (c.resumesAtFrame) {
        ASSERT_TRUE(doneAt.has_value()) << c.name;
        EXPECT_EQ(*doneAt, *c.resumesAtFrame) << c.name;
    } else {
        EXPECT_FALSE(doneAt.has_value()) << c.name;
    }
}

Task<void> NextFrameBody(int&) { co_await NextFrame{}; }
Task<void> EndOfFrameBody(int&) { co_await EndOfFrame{}; }
Task<void> GameSecondsBody(int&) { co_await WaitSeconds(1.0); }
Task<void> RealSecondsBody(int&) { co_await WaitRealSeconds(1.0); }
Task<void> UntilBody(int&) {
    co_await WaitUntil([] { return Time::frameCount() >= 5; });
}
Task<void> ValueBody(int& out) { out = co_await Answer(0.5); }

// Expected frames are the wait divided by the time per frame. One real second takes 1 / 0.125 = 8
// frames at either scale. At scale 0.5 a frame adds 0.0625 s of game time, so one game second
// takes 16 frames and the 0.5 s inside Answer takes 8. At scale 0 game time stands still and those
// waits never end.
INSTANTIATE_TEST_SUITE_P(Core, AwaitableTest,
                         ::testing::Values(AwaitCase{"next frame, scale 0", NextFrameBody, 0.0f, 1},
                                           AwaitCase{"next frame, scale 0.5", NextFrameBody, 0.5f, 1},
                                           AwaitCase{"end of frame, scale 0", EndOfFrameBody, 0.0f, 1},
                                           AwaitCase{"end of frame, scale 0.5", EndOfFrameBody, 0.5f, 1},
                                           AwaitCase{"game seconds, scale 0", GameSecondsBody, 0.0f, std::nullopt},
                                           AwaitCase{"game seconds, scale 0.5", GameSecondsBody, 0.5f, 16},
                                           AwaitCase{"real seconds, scale 0", RealSecondsBody, 0.0f, 8},
                                           AwaitCase{"real seconds, scale 0.5", RealSecondsBody, 0.5f, 8},
                                           AwaitCase{"until, scale 0", UntilBody, 0.0f, 5},
                                           AwaitCase{"until, scale 0.5", UntilBody, 0.5f, 5},
                                           AwaitCase{"task value, scale 0", ValueBody, 0.0f, std::nullopt},
                                           AwaitCase{"task value, scale 0.5", ValueBody, 0.5f, 8}));

TEST(Tasks, AwaitedTaskHandsItsValueOver) {
    test::TestEngine t(kDt);
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    int got = 0;
    // The outer task resumes in the same frame in which Answer finishes: 0.25 / 0.125 = 2 frames,
    // with no extra frame for handing the value over.
    host->StartTask([&]() -> Task<void> { got = co_await Answer(0.25); });
    t.Frames(2);
    EXPECT_EQ(got, 42);
}

TEST(Tasks, RunsAtOnceUpToItsFirstWaitAndNeverTwiceInOneFrame) {
    test::TestEngine t(kDt);
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    int steps = 0;
    host->StartTask([&]() -> Task<void> {
        for (;;) {
            ++steps;
            // Even a zero wait gives up the rest of the frame. If it resumed at once, this loop
            // would never return control to StartTask.
            co_await WaitSeconds(0);
        }
    });
    // No frame has run yet, so this one step happened inside StartTask itself; three frames then
    // add one step each.
    EXPECT_EQ(steps, 1);
    t.Frames(3);
    EXPECT_EQ(steps, 4);
}

TEST(Tasks, StopAndRestartThroughTheHandle) {
    test::TestEngine t(kDt);
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    int starts = 0, ticks = 0;
    TaskHandle h = host->StartTask([&]() -> Task<void> {
        ++starts;
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    });
    t.Frames(2);
    EXPECT_EQ(ticks, 2);
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    t.Frames(2);
    EXPECT_EQ(ticks, 2);
    // Restart runs the body again from its top instead of continuing the stopped wait, so starts
    // becomes 2. The counters live outside the body and keep their values, which is why the next
    // tick is the third.
    EXPECT_TRUE(h.Restart());
    EXPECT_EQ(starts, 2);
    t.Frames(1);
    EXPECT_EQ(ticks, 3);
}

TEST(Tasks, StopWhenTheOwnerIsDeactivatedOrDestroyed) {
    test::TestEngine t(kDt);
    GameObject* parent = GameObject::Create("Parent");
    auto* host = GameObject::Create("Host", parent->transform())->AddComponent<Host>();
    int ticks = 0;
    auto ticking = [&]() -> Task<void> {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    };
    TaskHandle h = host->StartTask(ticking);
    t.Frames(1);
    // Only the parent is switched off, yet the child's task ends at once, before another frame
    // runs.
    parent->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    parent->SetActive(true); // not resumed by activation
    t.Frames(2);
    EXPECT_EQ(ticks, 1);

    h = host->StartTask(ticking);
    Object::Destroy(host->gameObject());
    t.Frames(1);
    EXPECT_FALSE(h.IsRunning());
    // Zero here covers both tasks: the one stopped by deactivation and the one whose owner was
    // destroyed are no longer counted.
    EXPECT_EQ(t.engine().tasks().liveCount(), 0u);
}

TEST(Tasks, ATaskMayStopItself) {
    test::TestEngine t(kDt);
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    int after = 0;
    TaskHandle h;
    h = host->StartTask([&]() -> Task<void> {
        // This wait comes first so that StartTask can return and fill h. Before it, h would still
        // be the empty handle and Stop could not reach this task.
        co_await NextFrame{};
        h.Stop();
        // Stop is called from within the running body, so the task ends by not being resumed from
        // this wait, and after stays 0.
        co_await NextFrame{};
        ++after;
    });
    t.Frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(t.engine().tasks().liveCount(), 0u);
}

TEST(DelayedCalls, ByNameInGameTime) {
    test::TestEngine t(kDt);
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    std::vector<std::string> calls;
    host->Invoke("ShowWinPanel", 0.5f, [&] { calls.push_back("win"); });
    host->Invoke("ShowDeathPanel", 0.5f, [&] { calls.push_back("death"); });
    EXPECT_TRUE(host->IsInvoking("ShowWinPanel"));
    host->CancelInvoke("ShowDeathPanel");
    Time::setTimeScale(0);
    // Eight frames are a full real second, twice the delay, but at scale 0 none of it counts. The
    // four frames after the scale returns to 1 supply exactly the 0.5 s needed.
    t.Frames(8);
    EXPECT_TRUE(calls.empty());
    Time::setTimeScale(1);
    t.Frames(4);
    EXPECT_EQ(calls, std::vector<std::string>{"win"});
    EXPECT_FALSE(host->IsInvoking("ShowWinPanel"));
}

TEST(DelayedCalls, CancelAllLeavesFrameTasksAlone) {
    test::TestEngine t(kDt);
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    int calls = 0;
    TaskHandle task = host->StartTask([]() -> Task<void> {
        for (;;) co_await NextFrame{};
    });
    host->Invoke("A", 0.25f, [&] { ++calls; });
    host->InvokeRepeating("B", 0.0f, 0.25f, [&] { ++calls; });
    // Without a name, both pending calls are dropped, the repeating one included. The four frames
    // that follow cover 0.5 s, past the first due time of each, so a call left over would show.
    host->CancelInvoke();
    t.Frames(4);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(task.IsRunning());
}

TEST(DelayedCalls, SurviveDeactivationButNotDestruction) {
    test::TestEngine t(kDt);
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    int calls = 0;
    host->Invoke("Later", 0.25f, [&] { ++calls; });
    host->gameObject()->SetActive(false);
    // The call is due after 0.25 / 0.125 = 2 frames, so it fires while the object is inactive.
    t.Frames(3);
    EXPECT_EQ(calls, 1);
    host->gameObject()->SetActive(true);
    host->Invoke("Later", 0.25f, [&] { ++calls; });
    // Destroyed before the second call is due; three frames would have been enough for it, so
    // calls staying at 1 shows it was dropped.
    Object::Destroy(host->gameObject());
    t.Frames(3);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace hideout
