// What the desktop window and the web build's canvas share; opening the window with its GL
// context and presenting a frame are in GameWindowContext.cpp (web/ for the browser).
#include "platform/runner/GameWindow.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace hideout {

// Undoes Open in reverse: the context belongs to the window, and both need the video system.
GameWindow::~GameWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// In pixels, asked anew each time because the user can resize the window.
int GameWindow::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GameWindow::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void GameWindow::ToggleFullscreen() {
    if (!window_) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("Cannot switch to full screen: ") + SDL_GetError());
}

} // namespace hideout
