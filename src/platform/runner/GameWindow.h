#pragma once
#include <string>

struct SDL_Window;

namespace hideout {

// The desktop window with its OpenGL 3.3 core context.
class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False with `error` set when no window can be opened here.
    bool Open(const std::string& title, int width, int height, std::string& error);
    // The first present also tells a start-up benchmark, when one asked (HIDEOUT_FIRST_FRAME_FD).
    void Present();
    // Between a window and the whole screen (F11).
    void ToggleFullscreen();
    int drawableWidth() const;
    int drawableHeight() const;
    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    bool presented_ = false;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
};

} // namespace hideout
