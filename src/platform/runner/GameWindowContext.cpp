// The desktop window with its OpenGL 3.3 core context.
#include "platform/runner/GameWindow.h"

#include <SDL.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/render/OffscreenContext.h"

namespace hideout {

namespace {

// Start-up benchmarks only: HIDEOUT_FIRST_FRAME_FD names a pipe the parent gave this process; one
// byte is written to it, and it is closed, once the first frame is on screen. Standard streams
// and anything that is not a number are refused.
void SignalFirstFrame() {
    const char* env = std::getenv("HIDEOUT_FIRST_FRAME_FD");
    if (!env) return;
    int fd = -1;
    const char* end = env + std::strlen(env);
    const auto parsed = std::from_chars(env, end, fd);
    unsetenv("HIDEOUT_FIRST_FRAME_FD");
    if (parsed.ec != std::errc() || parsed.ptr != end || fd <= 2) return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    close(fd);
}

} // namespace

bool GameWindow::Open(const std::string& title, int width, int height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 1);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    PinGlDriver();
    return true;
}

void GameWindow::Present() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    if (!presented_) {
        presented_ = true;
        SignalFirstFrame();
    }
}

} // namespace hideout
