#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/runner/GameWindow.h"

namespace hideout {
namespace {

// The window is resizable and F11's toggle goes to the whole screen and back.
TEST(GameWindow, ResizableAndTogglesFullScreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GameWindow window;
    std::string error;
    ASSERT_TRUE(window.Open("hideout test", 320, 200, error)) << error;
    const auto flags = [&] { return SDL_GetWindowFlags(window.window()); };
    EXPECT_NE(flags() & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_EQ(flags() & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    window.ToggleFullscreen();
    EXPECT_EQ(flags() & SDL_WINDOW_FULLSCREEN_DESKTOP, Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP));
    window.ToggleFullscreen();
    EXPECT_EQ(flags() & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

} // namespace
} // namespace hideout
