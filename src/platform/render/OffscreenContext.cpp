/*
 * Brings up SDL video, a hidden window and a GL context in that order, and takes them down in
 * reverse. Create starts by destroying what the object already holds, and its failures past the
 * size check go through the same Destroy, so no half-built state remains.
 */
#include "platform/render/OffscreenContext.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

namespace hideout {

// Reloading the driver for every context is slow, and what it leaves behind could no longer be
// traced to it once it is unloaded.
void PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The driver proper and the vendor libraries the GL dispatch loaded for it.
            const char* name = info->dlpi_name;
            // RTLD_NOLOAD finds only libraries that are already mapped, and RTLD_NODELETE keeps
            // them so, even after their other users close them.
            if (name && (std::strstr(name, "/dri/") || std::strstr(name, "_mesa.so") || std::strstr(name, "libgallium")))
                (void)dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero lets the iteration go on to the next library.
            return 0;
        },
        nullptr);
}

OffscreenContext::~OffscreenContext() { Destroy(); }

bool OffscreenContext::Create(int width, int height, std::string* error) {
    Destroy();
    auto fail = [&](const std::string& what) {
        // The SDL error is read before Destroy, whose own SDL calls could replace it.
        if (error) *error = what + ": " + SDL_GetError();
        Destroy();
        return false;
    };
    if (width < 1 || height < 1) {
        if (error) *error = "offscreen size must be at least 1x1";
        return false;
    }
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // SDL reads this variable when video starts, so it has to be set before the init call.
    if (!display && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start the video system");
    // Set as soon as init succeeds, so that Destroy quits the subsystem exactly when this object
    // started it.
    sdlStarted_ = true;
    // SDL applies these attributes when the window and context are created; setting them later
    // would have no effect on either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("hideout offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return fail("cannot create the offscreen window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail("cannot create an OpenGL 3.3 core context");
    if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) return fail("cannot use the GL context");
    PinGlDriver();
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    if (width_ < 1 || height_ < 1) width_ = width, height_ = height;
    return true;
}

bool OffscreenContext::MakeCurrent() {
    return context_ && SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

// Copes with a partly built or empty object, and with repeated calls, as each step checks its own
// member and all are reset at the end.
void OffscreenContext::Destroy() {
    if (context_) {
        // Another context that is current on this thread is left alone.
        if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    context_ = nullptr;
    window_ = nullptr;
    sdlStarted_ = false;
    width_ = height_ = 0;
}

} // namespace hideout
