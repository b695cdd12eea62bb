/*
 * Builds SDL events by hand, passes them to an SdlInputSource and reads the result from the
 * InputSystem it feeds. The source flips y, because SDL counts pixels from the top and the
 * snapshot from the bottom: with a height of 600, y becomes 599 - y. Handle returns true for
 * mouse, key and finger events, including ones it drops, and false for window events even when it
 * acts on them.
 */
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace hideout {
namespace {

// which tells the mouse the event comes from; SDL_TOUCH_MOUSEID marks one that SDL made from a
// touch.
SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Wheel(float y, Uint32 which = 0, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    // The whole-number field is cut toward zero, while preciseY keeps the fraction.
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseY = y;
    e.wheel.direction = direction;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Scancode code, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not in pixels.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

class SdlInputSourceTest : public ::testing::Test {
protected:
    SdlInputSourceTest() { source.SetScreenSize(800, 600); }
    const InputSnapshot& Frame() {
        input.NewFrame(1.0f / 60.0f);
        return input.Current();
    }
    InputSystem input;
    // Declared after input, which it feeds, so that input is constructed first and destroyed last.
    SdlInputSource source{input};
};

TEST_F(SdlInputSourceTest, MouseIsConvertedToBottomLeftPixels) {
    EXPECT_TRUE(source.Handle(Motion(10, 0)));
    EXPECT_TRUE(Frame().mousePosition().Equals({10, 599}));
    source.Handle(Motion(10, 599));
    EXPECT_TRUE(Frame().mousePosition().Equals({10, 0}));

    // SDL numbers the middle button 2 and the right one 3, so the two change places in our order.
    const struct {
        Uint8 sdl;
        int ours;
    } buttons[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}};
    for (const auto& b : buttons) {
        EXPECT_TRUE(source.Handle(Button(SDL_MOUSEBUTTONDOWN, b.sdl, 30, 100)));
        const auto& s = Frame();
        EXPECT_TRUE(s.GetMouseButtonDown(b.ours)) << b.ours;
        // A button event carries its own position, which moves the mouse without a motion event:
        // 599 - 100 = 499.
        EXPECT_TRUE(s.mousePosition().Equals({30, 499}));
        source.Handle(Button(SDL_MOUSEBUTTONUP, b.sdl, 30, 100));
        EXPECT_TRUE(Frame().GetMouseButtonUp(b.ours)) << b.ours;
    }
}

TEST_F(SdlInputSourceTest, WindowSizeChangeMovesTheOrigin) {
    // The two numbers are the new width and height. With a height of 300 the top row becomes y =
    // 299.
    EXPECT_FALSE(source.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300)));
    source.Handle(Motion(0, 0));
    EXPECT_TRUE(Frame().mousePosition().Equals({0, 299}));
}

TEST_F(SdlInputSourceTest, TouchSynthesisedMouseEventsAreIgnored) {
    source.Handle(Motion(5, 5));
    Frame();
    const SDL_Event events[] = {
        Motion(100, 100, SDL_TOUCH_MOUSEID),
        Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100, SDL_TOUCH_MOUSEID),
        Wheel(1, SDL_TOUCH_MOUSEID),
    };
    // They count as handled but have no effect. SDL reports the touch itself as a finger event, so
    // taking these would count it twice.
    for (const auto& e : events) EXPECT_TRUE(source.Handle(e));
    const auto& s = Frame();
    EXPECT_TRUE(s.mousePosition().Equals({5, 594}));
    EXPECT_FALSE(s.GetMouseButton(0));
    EXPECT_TRUE(s.mouseScrollDelta().Equals({0, 0}));
}

TEST_F(SdlInputSourceTest, WheelFollowsItsDirection) {
    source.Handle(Wheel(1));
    EXPECT_TRUE(Frame().mouseScrollDelta().Equals({0, 1}));
    source.Handle(Wheel(1, 0, SDL_MOUSEWHEEL_FLIPPED));
    EXPECT_TRUE(Frame().mouseScrollDelta().Equals({0, -1}));
}

TEST_F(SdlInputSourceTest, KeysGoByPositionAndRepeatsAreDropped) {
    // The W position on a French layout types 'z'.
    EXPECT_TRUE(source.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_z)));
    source.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_1, SDLK_1));
    source.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT));
    const auto& s = Frame();
    EXPECT_TRUE(s.GetKeyDown(KeyCode::W));
    EXPECT_FALSE(s.GetKey(KeyCode::Z));
    EXPECT_TRUE(s.GetKey(KeyCode::Alpha1));
    EXPECT_TRUE(s.GetKey(KeyCode::LeftShift));

    source.Handle(Key(SDL_KEYUP, SDL_SCANCODE_W, SDLK_z));
    // The up and the repeat fall in one frame. A repeat taken as a press would leave W held again.
    source.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_z, 1));
    EXPECT_TRUE(Frame().GetKeyUp(KeyCode::W));
    EXPECT_FALSE(input.Current().GetKey(KeyCode::W)) << "a repeat is no press";
}

TEST_F(SdlInputSourceTest, FingersGetSmallIdsAndBottomLeftPositions) {
    const SDL_TouchID screen = 7;
    EXPECT_TRUE(source.Handle(Finger(SDL_FINGERDOWN, screen, 1234, 0.5f, 0.25f)));
    source.Handle(Finger(SDL_FINGERDOWN, screen, 99, 0.0f, 0.0f));
    // This finger is one that SDL made from the mouse, so it is dropped and gets no id.
    source.Handle(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 5, 0.1f, 0.1f));
    const auto& s = Frame();
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.GetTouch(0).fingerId, 0);
    // 0.5 * 800 = 400, and 599 - 0.25 * 600 = 449.
    EXPECT_TRUE(s.GetTouch(0).position.Equals({400, 449}));
    EXPECT_EQ(s.GetTouch(1).fingerId, 1);
    EXPECT_TRUE(s.GetTouch(1).position.Equals({0, 599}));

    source.Handle(Finger(SDL_FINGERMOTION, screen, 1234, 0.5f, 0.5f));
    source.Handle(Finger(SDL_FINGERUP, screen, 1234, 0.5f, 0.5f));
    const auto& ended = Frame();
    EXPECT_EQ(ended.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(ended.GetTouch(0).position.Equals({400, 299}));

    // The freed id is handed out again.
    source.Handle(Finger(SDL_FINGERDOWN, screen, 555, 1.0f, 1.0f));
    const auto& again = Frame();
    ASSERT_EQ(again.touchCount(), 2);
    // Finger 99 still holds id 1, so the new finger gets 0, whatever its SDL id.
    EXPECT_EQ(again.GetTouch(0).fingerId, 0);
    EXPECT_EQ(again.GetTouch(0).phase, TouchPhase::Began);
    // Nothing is clamped: 1.0 lands on 800, and 599 - 600 = -1, just outside the screen.
    EXPECT_TRUE(again.GetTouch(0).position.Equals({800, -1}));
}

TEST_F(SdlInputSourceTest, FocusLossReleasesEverything) {
    source.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_D, SDLK_d));
    source.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1));
    source.Handle(Finger(SDL_FINGERDOWN, 1, 1, 0.5f, 0.5f));
    Frame();
    EXPECT_FALSE(source.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST)));
    const auto& s = Frame();
    EXPECT_TRUE(s.GetKeyUp(KeyCode::D));
    EXPECT_TRUE(s.GetMouseButtonUp(1));
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Canceled);
    // The key-up that arrives after focus comes back changes nothing.
    source.Handle(Key(SDL_KEYUP, SDL_SCANCODE_D, SDLK_d));
    EXPECT_FALSE(Frame().GetKeyUp(KeyCode::D));
}

TEST(SdlInputSource, OtherEventsAreNotInput) {
    InputSystem input;
    SdlInputSource source(input);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(source.Handle(quit));
}

TEST(SdlInputSource, HintsTurnOffSynthesis) {
    // This has to come before the reads: SDL_GetHint returns null for a hint that has no value,
    // and a std::string cannot be built from null.
    SdlInputSource::ConfigureHints();
    EXPECT_EQ(std::string(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS)), "0");
    EXPECT_EQ(std::string(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS)), "0");
}

} // namespace
} // namespace hideout
