/*
 * Pins down the order of work within a frame. Hooks, component callbacks and a task add their
 * names to a shared list, which is compared with the expected order after the engine has stepped.
 * Other tests cover frames without drawing and the order and removal of hooks.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// Every step of one frame, as the engine runs it.
TEST(FrameOrder, OneFrameInTheWrittenOrder) {
    std::vector<std::string> order;
    test::TestEngine t(0.02);
    auto& e = t.engine();
    e.AddHook(FramePhase::Input, [&] { order.push_back("input"); });
    e.AddHook(FramePhase::Physics, [&] { order.push_back("physics"); });
    e.AddHook(FramePhase::Animation, [&] { order.push_back("animation"); });
    e.AddHook(FramePhase::Navigation, [&] { order.push_back("navigation"); });
    e.AddHook(FramePhase::CameraBrain, [&] { order.push_back("camera brain"); });
    e.AddHook(FramePhase::Render, [&] { order.push_back("render"); });
    e.AddHook(FramePhase::EndOfFrame, [&] { order.push_back("read-back"); });

    struct Steps : Component {
        std::vector<std::string>* order;
        void FixedUpdate() override { order->push_back("fixed update"); }
        void Update() override { order->push_back("update"); }
        void LateUpdate() override { order->push_back("late update"); }
        void OnDestroy() override { order->push_back("destroy"); }
    };
    auto* s = GameObject::Create("S")->AddComponent<Steps>();
    // Set after AddComponent, which is early enough because the overridden callbacks that use it
    // first run in a frame.
    s->order = &order;
    s->StartTask([&]() -> Task<void> {
        co_await NextFrame{}; // frame 1
        co_await NextFrame{}; // frame 2
        order.push_back("task");
        co_await EndOfFrame{};
        order.push_back("end of frame task");
    });
    t.Frames(1); // Start runs; the task waits for the next frame
    // Leaves only the second frame in the list, the one in which the task gets past both waits.
    order.clear();
    // Asked for before the frame, yet the object still takes all its steps in it and its task
    // finishes. OnDestroy comes last.
    Object::Destroy(s->gameObject());
    t.Frames(1);
    EXPECT_EQ(order,
              (std::vector<std::string>{"input", "fixed update", "physics", "update", "task", "animation", "navigation",
                                        "late update", "camera brain", "render", "read-back", "end of frame task", "destroy"}));
}

// A frame stepped without drawing runs every phase but Render, and time moves as usual.
TEST(FrameOrder, AFrameWithoutDrawingSkipsOnlyRender) {
    std::vector<std::string> order;
    test::TestEngine t(0.02);
    auto& e = t.engine();
    e.AddHook(FramePhase::Input, [&] { order.push_back("input"); });
    e.AddHook(FramePhase::Physics, [&] { order.push_back("physics"); });
    e.AddHook(FramePhase::CameraBrain, [&] { order.push_back("camera brain"); });
    e.AddHook(FramePhase::Render, [&] { order.push_back("render"); });
    e.AddHook(FramePhase::EndOfFrame, [&] { order.push_back("read-back"); });
    // The false turns drawing off. The frame count and clock must still advance, to 1 and 0.02 s,
    // and the later call without the argument draws again.
    e.Step(0.02, false);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "physics", "camera brain", "read-back"}));
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_NEAR(Time::timeAsDouble(), 0.02, 1e-9);
    order.clear();
    e.Step(0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "physics", "camera brain", "render", "read-back"}));
}

// The last argument of AddHook sorts hooks within a phase, lower first, so -5 runs before 10
// although it was added later. The first frame gives 1, 2 and the second only 2, once the id
// returned by AddHook has been removed.
TEST(FrameOrder, HooksRunByOrderAndCanBeRemoved) {
    test::TestEngine t;
    std::vector<int> seen;
    auto& e = t.engine();
    e.AddHook(
        FramePhase::Render, [&] { seen.push_back(2); }, 10);
    int id = e.AddHook(
        FramePhase::Render, [&] { seen.push_back(1); }, -5);
    t.Frames(1);
    e.RemoveHook(id);
    t.Frames(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
}

} // namespace
} // namespace hideout
