/*
 * Feeds raw events into an InputSystem, ends the frame with NewFrame and checks the snapshot it
 * leaves. Events wait until NewFrame folds them in, so what a test sends shows up only in the next
 * frame, and edges such as down, up and Began last one frame. Current gives a reference to a
 * snapshot that the next NewFrame overwrites, so values are read before another frame is made.
 * Later tests reach the system of the current Engine through the Input facade, and check pointer
 * lookup per engine, gamepad input and the replay of observed events.
 */
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace hideout {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class InputSystemTest : public ::testing::Test {
protected:
    const InputSnapshot& Frame(float dt = kDt) {
        input.NewFrame(dt);
        return input.Current();
    }
    InputSystem input;
};

// Events before a frame ('d' down, 'u' up, 'r' release all) and held/down/up in that frame.
struct Step {
    std::string events;
    bool held, down, up;
};

struct EdgeCase {
    const char* name;
    std::vector<Step> steps;
};

// The digits are held, down and up. "du" in one frame gives 0, 1, 1: both edges are kept though
// the input is no longer held at the end. "ud" on a held input gives 1, 1, 1. A second down while
// held, or an up without a down, makes no edge.
const EdgeCase kEdgeCases[] = {
    {"press, hold, release", {{"d", 1, 1, 0}, {"", 1, 0, 0}, {"u", 0, 0, 1}, {"", 0, 0, 0}}},
    {"press and release in one frame", {{"du", 0, 1, 1}, {"", 0, 0, 0}}},
    {"release and press again in one frame", {{"d", 1, 1, 0}, {"ud", 1, 1, 1}, {"", 1, 0, 0}}},
    {"repeated down while held", {{"d", 1, 1, 0}, {"d", 1, 0, 0}}},
    {"up without down", {{"u", 0, 0, 0}}},
    {"release all", {{"d", 1, 1, 0}, {"r", 0, 0, 1}, {"", 0, 0, 0}}},
    {"release all, then press", {{"d", 1, 1, 0}, {"rd", 1, 1, 1}}},
};

// feed sends a press for true and a release for false, and read turns the snapshot into a Step, so
// one table covers keys and mouse buttons alike.
void RunEdges(InputSystem& input, const EdgeCase& c, const std::function<void(bool)>& feed,
              const std::function<Step(const InputSnapshot&)>& read) {
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& want = c.steps[i];
        for (char e : want.events) {
            if (e == 'r') {
                input.ReleaseAll();
            } else {
                feed(e == 'd');
            }
        }
        input.NewFrame(kDt);
        const Step got = read(input.Current());
        EXPECT_EQ(got.held, want.held) << c.name << ", frame " << i;
        EXPECT_EQ(got.down, want.down) << c.name << ", frame " << i;
        EXPECT_EQ(got.up, want.up) << c.name << ", frame " << i;
        // Nothing else is pressed in these runs, so anyKey must follow the one input under test.
        // Mouse buttons count as keys here too.
        EXPECT_EQ(input.Current().anyKey(), want.held) << c.name << ", frame " << i;
        EXPECT_EQ(input.Current().anyKeyDown(), want.down) << c.name << ", frame " << i;
    }
}

TEST_F(InputSystemTest, KeyEdgesAcrossFrames) {
    for (const auto& c : kEdgeCases) {
        // Some cases end with the input still held, which would swallow the first press of the
        // next case.
        input.Reset();
        RunEdges(
            input, c, [&](bool down) { down ? input.KeyDown(KeyCode::L) : input.KeyUp(KeyCode::L); },
            [](const InputSnapshot& s) {
                return Step{"", s.GetKey(KeyCode::L), s.GetKeyDown(KeyCode::L), s.GetKeyUp(KeyCode::L)};
            });
    }
}

TEST_F(InputSystemTest, MouseButtonEdgesAcrossFrames) {
    for (const auto& c : kEdgeCases) {
        input.Reset();
        RunEdges(
            input, c, [&](bool down) { down ? input.MouseButtonDown(1) : input.MouseButtonUp(1); },
            [](const InputSnapshot& s) {
                return Step{"", s.GetMouseButton(1), s.GetMouseButtonDown(1), s.GetMouseButtonUp(1)};
            });
    }
}

TEST_F(InputSystemTest, InvalidKeysAndButtonsAreIgnored) {
    input.KeyDown(KeyCode::None);
    input.KeyDown(KeyCode::Count);
    input.MouseButtonDown(-1);
    input.MouseButtonDown(InputSnapshot::kMouseButtonCount);
    const auto& s = Frame();
    EXPECT_FALSE(s.anyKey());
    EXPECT_FALSE(s.GetKey(KeyCode::Count));
    EXPECT_FALSE(s.GetMouseButton(99));
}

void ExpectTouch(const Touch& t, int finger, TouchPhase phase, Vector2 pos, Vector2 delta) {
    EXPECT_EQ(t.fingerId, finger);
    EXPECT_EQ(t.phase, phase);
    EXPECT_TRUE(t.position.Equals(pos)) << t.position.x << "," << t.position.y;
    EXPECT_TRUE(t.deltaPosition.Equals(delta)) << t.deltaPosition.x << "," << t.deltaPosition.y;
}

TEST_F(InputSystemTest, TouchPhasesAndDeltas) {
    input.TouchDown(3, {10, 10});
    ASSERT_EQ(Frame().touchCount(), 1);
    ExpectTouch(input.Current().GetTouch(0), 3, TouchPhase::Began, {10, 10}, {0, 0});
    EXPECT_EQ(input.Current().GetTouch(0).tapCount, 1);

    input.TouchMove(3, {12, 11});
    input.TouchMove(3, {15, 12});
    // Both moves fold into one: from (10, 10) to (15, 12) is a delta of (5, 2), measured from the
    // position in the previous frame.
    ExpectTouch(Frame().GetTouch(0), 3, TouchPhase::Moved, {15, 12}, {5, 2});
    EXPECT_FLOAT_EQ(input.Current().GetTouch(0).deltaTime, kDt);

    ExpectTouch(Frame().GetTouch(0), 3, TouchPhase::Stationary, {15, 12}, {0, 0});
    input.TouchMove(3, {30, 30});
    input.TouchMove(3, {15, 12});
    // Away and back within a frame leaves no net motion, so the phase is Stationary, not Moved.
    ExpectTouch(Frame().GetTouch(0), 3, TouchPhase::Stationary, {15, 12}, {0, 0});

    input.TouchMove(3, {16, 12});
    ExpectTouch(Frame().GetTouch(0), 3, TouchPhase::Moved, {16, 12}, {1, 0});
    // deltaTime counts from the last frame in which the touch moved, so the two stationary frames
    // and this one add up to 3 steps.
    EXPECT_FLOAT_EQ(input.Current().GetTouch(0).deltaTime, 3 * kDt);

    input.TouchUp(3, {20, 12});
    // The lift brings its own position, so the last frame still has motion: (20, 12) - (16, 12) =
    // (4, 0).
    ExpectTouch(Frame().GetTouch(0), 3, TouchPhase::Ended, {20, 12}, {4, 0});
    EXPECT_EQ(Frame().touchCount(), 0);
}

TEST_F(InputSystemTest, TapInsideOneFrameIsSeenInTwoFrames) {
    input.TouchDown(0, {1, 1});
    input.TouchMove(0, {4, 1});
    input.TouchUp(0, {6, 1});
    ASSERT_EQ(Frame().touchCount(), 1);
    // The move joins the begin, so the touch starts at (4, 1) with no delta. The lift is held back
    // a frame; otherwise a reader could miss the Began or the Ended. Ended then carries (6, 1) -
    // (4, 1) = (2, 0).
    ExpectTouch(input.Current().GetTouch(0), 0, TouchPhase::Began, {4, 1}, {0, 0});
    ASSERT_EQ(Frame().touchCount(), 1);
    ExpectTouch(input.Current().GetTouch(0), 0, TouchPhase::Ended, {6, 1}, {2, 0});
    EXPECT_EQ(Frame().touchCount(), 0);
}

TEST_F(InputSystemTest, FingerLiftedAndPutDownInOneFrameEndsThenBegins) {
    input.TouchDown(1, {5, 5});
    // Without this frame the touch would still be beginning when the lift arrives, and the lift
    // would be put off as in the tap above.
    Frame();
    input.TouchUp(1, {6, 5});
    input.TouchDown(1, {50, 50});
    ExpectTouch(Frame().GetTouch(0), 1, TouchPhase::Ended, {6, 5}, {1, 0});
    // The new press waited for the old touch to finish. Its delta is zero: the jump from (6, 5) to
    // (50, 50) is no motion, although the finger id is the same.
    ExpectTouch(Frame().GetTouch(0), 1, TouchPhase::Began, {50, 50}, {0, 0});
    ExpectTouch(Frame().GetTouch(0), 1, TouchPhase::Stationary, {50, 50}, {0, 0});
}

TEST_F(InputSystemTest, TouchesAreOrderedByFingerAndStrayEventsIgnored) {
    input.TouchMove(9, {1, 1});
    input.TouchUp(8, {1, 1});
    input.TouchCancel(7);
    input.TouchDown(5, {5, 0});
    input.TouchDown(2, {2, 0});
    input.TouchDown(6, {6, 0});
    const auto& s = Frame();
    ASSERT_EQ(s.touchCount(), 3);
    EXPECT_EQ(s.touches()[0].fingerId, 2);
    EXPECT_EQ(s.touches()[1].fingerId, 5);
    EXPECT_EQ(s.touches()[2].fingerId, 6);
    // An index out of range gives a placeholder touch with finger -1 instead of failing.
    EXPECT_EQ(s.GetTouch(3).fingerId, -1);
    EXPECT_EQ(s.GetTouch(-1).fingerId, -1);

    // A canceled touch keeps its place for one frame and leaves the list in the next.
    input.TouchCancel(5);
    const auto& next = Frame();
    ASSERT_EQ(next.touchCount(), 3);
    EXPECT_EQ(next.GetTouch(1).phase, TouchPhase::Canceled);
    EXPECT_EQ(Frame().touchCount(), 2);
}

TEST_F(InputSystemTest, ReleaseAllCancelsTouchesIncludingOneThatJustBegan) {
    input.KeyDown(KeyCode::W);
    input.TouchDown(0, {1, 1});
    Frame();
    input.TouchDown(1, {2, 2});
    // Finger 0 has already been reported and is canceled at once. Finger 1 went down in this same
    // frame, so its Began comes first and its Canceled a frame later.
    input.ReleaseAll();
    const auto& s = Frame();
    EXPECT_TRUE(s.GetKeyUp(KeyCode::W));
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(s.GetTouch(1).phase, TouchPhase::Began);
    ASSERT_EQ(Frame().touchCount(), 1);
    EXPECT_EQ(input.Current().GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.Current().GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Frame().touchCount(), 0);
    EXPECT_FALSE(input.Current().GetKeyUp(KeyCode::W));
}

TEST_F(InputSystemTest, MouseDeltaScrollAndMouseAxes) {
    input.MouseMove({100, 50});
    const auto& first = Frame();
    EXPECT_TRUE(first.mousePosition().Equals({100, 50}));
    EXPECT_TRUE(first.mouseDelta().Equals({0, 0})) << "first position is not motion";

    input.MouseMove({110, 45});
    input.MouseMove({120, 40});
    input.Scroll({0, 2});
    input.Scroll({0, 1});
    const auto& s = Frame();
    // The delta runs from (100, 50) to (120, 40), whatever lies between. The mouse and wheel axes
    // are the same amounts times 0.1: 20 gives 2.0, and a summed scroll of 3 gives 0.3.
    EXPECT_TRUE(s.mouseDelta().Equals({20, -10}));
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(s.GetAxisRaw("Mouse X"), 2.0f);
    EXPECT_TRUE(s.mouseScrollDelta().Equals({0, 3}));
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse ScrollWheel"), 0.3f);

    // A locked cursor reports its own motion.
    input.MouseMove({120, 40}, {-3, 4});
    const auto& locked = Frame();
    // The position has not changed since the last frame, so the reported motion must win over the
    // difference of positions.
    EXPECT_TRUE(locked.mouseDelta().Equals({-3, 4}));
    EXPECT_TRUE(locked.mouseScrollDelta().Equals({0, 0}));

    EXPECT_TRUE(Frame().mouseDelta().Equals({0, 0}));
    EXPECT_EQ(input.Current().GetAxis("mouse x"), 0.0f);
    EXPECT_EQ(input.Current().GetAxis("Jump"), 0.0f);
}

TEST_F(InputSystemTest, MouseMakesTouchesOnlyWhenAskedTo) {
    for (bool simulate : {false, true}) {
        input.Reset();
        input.SetMouseSimulatesTouch(simulate);
        input.MouseMove({10, 10});
        input.MouseButtonDown(0);
        input.MouseButtonDown(1);
        const auto& down = Frame();
        EXPECT_TRUE(down.GetMouseButtonDown(0));
        // Both buttons are down, but only button 0 makes a touch.
        ASSERT_EQ(down.touchCount(), simulate ? 1 : 0);
        if (simulate) { ExpectTouch(down.GetTouch(0), 0, TouchPhase::Began, {10, 10}, {0, 0}); }

        input.MouseMove({20, 10});
        const auto& moved = Frame();
        ASSERT_EQ(moved.touchCount(), simulate ? 1 : 0);
        if (simulate) { ExpectTouch(moved.GetTouch(0), 0, TouchPhase::Moved, {20, 10}, {10, 0}); }

        input.MouseButtonUp(0);
        const auto& up = Frame();
        ASSERT_EQ(up.touchCount(), simulate ? 1 : 0);
        if (simulate) { EXPECT_EQ(up.GetTouch(0).phase, TouchPhase::Ended); }

        input.MouseMove({30, 10});
        EXPECT_EQ(Frame().touchCount(), 0) << "moving without the button makes no touch";
    }
}

TEST_F(InputSystemTest, SwitchingSimulationOffCancelsTheMouseTouch) {
    input.SetMouseSimulatesTouch(true);
    input.MouseButtonDown(0);
    Frame();
    input.SetMouseSimulatesTouch(false);
    // The touch is canceled while the button is still down, so the later release finds no touch to
    // end and adds none.
    EXPECT_EQ(Frame().GetTouch(0).phase, TouchPhase::Canceled);
    input.MouseMove({5, 5});
    input.MouseButtonUp(0);
    EXPECT_EQ(Frame().touchCount(), 0);
}

TEST_F(InputSystemTest, RawKeyAxes) {
    // Opposite keys cancel to 0, and the axes are independent: DownArrow with D gives (1, -1).
    const struct {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    } cases[] = {
        {{}, 0, 0},
        {{KeyCode::D}, 1, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::RightArrow}, 1, 0},
        {{KeyCode::LeftArrow}, -1, 0},
        {{KeyCode::A, KeyCode::D}, 0, 0},
        {{KeyCode::W}, 0, 1},
        {{KeyCode::S}, 0, -1},
        {{KeyCode::UpArrow}, 0, 1},
        {{KeyCode::DownArrow, KeyCode::D}, 1, -1},
    };
    for (const auto& c : cases) {
        input.Reset();
        for (KeyCode k : c.held) input.KeyDown(k);
        const auto& s = Frame();
        EXPECT_EQ(s.GetAxisRaw("Horizontal"), c.horizontal) << c.held.size();
        EXPECT_EQ(s.GetAxisRaw("Vertical"), c.vertical) << c.held.size();
    }
}

TEST_F(InputSystemTest, KeyAxisSmoothing) {
    input.KeyDown(KeyCode::D);
    EXPECT_EQ(Frame().GetAxisRaw("Horizontal"), 1.0f);
    // One frame of 1/60 s at 3 units a second gives 0.05, while the raw axis jumps to 1 at once.
    EXPECT_NEAR(input.Current().GetAxis("Horizontal"), 0.05f, 1e-6f);
    for (int i = 1; i < 10; ++i) Frame();
    EXPECT_NEAR(input.Current().GetAxis("Horizontal"), 0.5f, 1e-4f);
    // These are frames 11 to 21. 20 steps of 0.05 reach 1 and the extra one takes up rounding, so
    // the value, held at 1, can be compared exactly.
    for (int i = 10; i < 21; ++i) Frame();
    EXPECT_EQ(input.Current().GetAxis("Horizontal"), 1.0f) << "full after a third of a second";

    // Reversing goes through zero at once.
    input.KeyUp(KeyCode::D);
    input.KeyDown(KeyCode::A);
    // The axis stood at 1. It drops to 0 and takes one step the other way within the same frame,
    // where easing back would have given 0.95.
    EXPECT_NEAR(Frame().GetAxis("Horizontal"), -0.05f, 1e-6f);

    // Letting go falls back at the same rate.
    input.KeyUp(KeyCode::A);
    EXPECT_EQ(Frame().GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(input.Current().GetAxis("Horizontal"), 0.0f);

    input.KeyDown(KeyCode::W);
    for (int i = 0; i < 30; ++i) Frame();
    input.KeyUp(KeyCode::W);
    EXPECT_NEAR(Frame().GetAxis("Vertical"), 0.95f, 1e-6f);
}

TEST_F(InputSystemTest, VirtualJoystickIsClampedAndSeenFromTheNextFrame) {
    input.SetVirtualJoystick({0.3f, 0.4f});
    EXPECT_TRUE(input.Current().virtualJoystick().Equals({0, 0}));
    EXPECT_TRUE(Frame().virtualJoystick().Equals({0.3f, 0.4f}));
    input.SetVirtualJoystick({2.0f, -3.0f});
    // Each component is clamped to -1..1 by itself; the vector is not scaled to unit length.
    EXPECT_TRUE(Frame().virtualJoystick().Equals({1, -1}));
    input.SetVirtualJoystick({std::nanf(""), 0.5f});
    // A NaN component becomes 0 and the other one is kept.
    EXPECT_TRUE(Frame().virtualJoystick().Equals({0, 0.5f}));
}

TEST_F(InputSystemTest, ResetDropsStateAndQueuedEvents) {
    input.KeyDown(KeyCode::K);
    input.TouchDown(0, {1, 1});
    Frame();
    input.KeyDown(KeyCode::L);
    input.TouchUp(0, {1, 1});
    // The touch disappears without a Canceled frame, unlike with ReleaseAll, and the queued press
    // of L never arrives.
    input.Reset();
    const auto& s = Frame();
    EXPECT_FALSE(s.anyKey());
    EXPECT_FALSE(s.anyKeyDown());
    EXPECT_EQ(s.touchCount(), 0);
}

TEST(Input, FacadeReadsTheEnginesOwnSystemFoldedByItsFrame) {
    EXPECT_FALSE(Input::anyKey()); // no engine, nothing held
    {
        Engine engine;
        InputSystem& sys = InputSystem::Instance();
        EXPECT_EQ(InputSystem::Find(), &sys);
        sys.KeyDown(KeyCode::L);
        sys.MouseMove({7, 8});
        sys.MouseButtonDown(2);
        sys.TouchDown(4, {1, 2});
        sys.SetVirtualJoystick({0, 1});
        EXPECT_FALSE(Input::anyKey()); // seen from the next frame on
        engine.Step(kDt);
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::L));
        EXPECT_TRUE(Input::GetKey(KeyCode::L));
        EXPECT_TRUE(Input::GetMouseButtonDown(2));
        EXPECT_TRUE(Input::mousePosition().Equals({7, 8}));
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
        EXPECT_TRUE(Input::VirtualJoystick().Equals({0, 1}));
        engine.Step(kDt); // one snapshot a frame: the press is no longer new
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::L));
        EXPECT_TRUE(Input::GetKey(KeyCode::L));
        sys.KeyDown(KeyCode::K); // queued when the engine ends
    }
    EXPECT_EQ(InputSystem::Find(), nullptr);
    // A new engine starts with nothing held or queued.
    Engine engine;
    engine.Step(kDt);
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::VirtualJoystick().Equals({0, 0}));
}

TEST(PointerTargets, EachEngineAsksItsOwnFinder) {
    EXPECT_FALSE(PointerTargets::Find("Play").has_value()); // no engine
    Engine outer;
    EXPECT_FALSE(PointerTargets::Find("Play").has_value()); // no finder
    // The finder is stored with this engine, not globally, and an empty optional means that it
    // does not know the name.
    outer.Service<PointerTargets>().SetFinder([](std::string_view name) -> std::optional<Vector2> {
        if (name == "Play") return Vector2(3, 4);
        return std::nullopt;
    });
    ASSERT_TRUE(PointerTargets::Find("Play").has_value());
    EXPECT_TRUE(PointerTargets::Find("Play")->Equals({3, 4}));
    EXPECT_FALSE(PointerTargets::Find("Home").has_value());
    {
        Engine inner; // current while it lives
        // The inner engine has no finder, and the lookup does not fall back to the outer one.
        EXPECT_FALSE(PointerTargets::Find("Play").has_value());
    }
    EXPECT_TRUE(PointerTargets::Find("Play").has_value());
}

} // namespace
} // namespace hideout

namespace hideout {
namespace {

TEST(InputSystemGamepad, ButtonEdgesAxesAndDisconnect) {
    InputSystem input;
    input.GamepadConnected();
    input.GamepadButtonDown(GamepadButton::A);
    input.GamepadAxisMoved(GamepadAxis::LeftX, 0.1f);        // inside the dead zone
    input.GamepadAxisMoved(GamepadAxis::RightY, 3.0f);       // clamped
    input.GamepadAxisMoved(GamepadAxis::LeftTrigger, -0.5f); // triggers do not go below 0
    input.NewFrame(kDt);
    // s stays bound to the same snapshot for the whole test and shows the new values after each
    // NewFrame.
    const InputSnapshot& s = input.Current();
    EXPECT_TRUE(s.gamepadConnected());
    EXPECT_TRUE(s.GetGamepadButton(GamepadButton::A));
    EXPECT_TRUE(s.GetGamepadButtonDown(GamepadButton::A));
    EXPECT_EQ(s.gamepadLeftStick(), Vector2::zero());
    EXPECT_EQ(s.gamepadRightStick(), Vector2(0.0f, 1.0f));
    EXPECT_EQ(s.GetGamepadAxis(GamepadAxis::LeftTrigger), 0.0f);

    input.GamepadAxisMoved(GamepadAxis::LeftX, 0.6f); // halfway between the dead zone and the rim
    input.NewFrame(kDt);
    EXPECT_FALSE(s.GetGamepadButtonDown(GamepadButton::A));
    EXPECT_TRUE(s.GetGamepadButton(GamepadButton::A));
    // (0.6 - 0.2) / (1 - 0.2) = 0.5: the range outside a dead zone of 0.2 is stretched to 0..1, so
    // the stick leaves the zone without a jump.
    EXPECT_NEAR(s.gamepadLeftStick().x, 0.5f, 1e-6f);

    input.GamepadDisconnected();
    input.NewFrame(kDt);
    EXPECT_FALSE(s.gamepadConnected());
    EXPECT_TRUE(s.GetGamepadButtonUp(GamepadButton::A));
    EXPECT_FALSE(s.GetGamepadButton(GamepadButton::A));
    // Nothing moved the right stick back; disconnecting clears the sticks and releases the held
    // button with a normal up edge.
    EXPECT_EQ(s.gamepadRightStick(), Vector2::zero());
}

TEST(InputSystemGamepad, FocusLossLetsGoOfThePad) {
    InputSystem input;
    input.GamepadConnected();
    input.GamepadButtonDown(GamepadButton::Start);
    input.GamepadAxisMoved(GamepadAxis::LeftY, -1.0f);
    input.NewFrame(kDt);
    input.ReleaseAll();
    input.NewFrame(kDt);
    EXPECT_TRUE(input.Current().GetGamepadButtonUp(GamepadButton::Start));
    EXPECT_EQ(input.Current().gamepadLeftStick(), Vector2::zero());
    // Unlike a disconnect, ReleaseAll leaves the pad connected.
    EXPECT_TRUE(input.Current().gamepadConnected());
}

// What the observer sees, injected into another system, gives the same snapshot.
TEST(InputSystemGamepad, ObservedEventsReplayThroughInject) {
    InputSystem live, replay;
    std::vector<InputSystem::RawEvent> seen;
    live.SetObserver([&](const InputSystem::RawEvent& e) { seen.push_back(e); });
    // Only live turns mouse touches on. In replay the touch can come only from the injected second
    // event, so a count of 1 shows that it was neither lost nor made twice.
    live.SetMouseSimulatesTouch(true);
    live.MouseMove(Vector2(5, 6));
    live.MouseButtonDown(0); // also a simulated touch: seen as a second event
    live.KeyDown(KeyCode::W);
    live.GamepadConnected();
    live.GamepadButtonDown(GamepadButton::B);
    live.SetVirtualJoystick(Vector2(0.5f, 0.0f));
    for (const auto& e : seen) replay.Inject(e);
    live.NewFrame(kDt);
    replay.NewFrame(kDt);
    const InputSnapshot &a = live.Current(), &b = replay.Current();
    EXPECT_EQ(b.touchCount(), a.touchCount());
    EXPECT_EQ(b.touchCount(), 1);
    EXPECT_EQ(b.GetMouseButton(0), a.GetMouseButton(0));
    EXPECT_TRUE(b.GetKey(KeyCode::W));
    EXPECT_TRUE(b.GetGamepadButton(GamepadButton::B));
    EXPECT_EQ(b.virtualJoystick(), a.virtualJoystick());
    EXPECT_EQ(b.mousePosition(), a.mousePosition());
}

} // namespace
} // namespace hideout
