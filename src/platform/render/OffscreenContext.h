#pragma once
#include <string>

struct SDL_Window;

namespace hideout {

// Keeps the loaded GL driver mapped for the life of the process; call once a context exists.
void PinGlDriver();

// A hidden SDL window with a current GL 3.3 core context, for tests, benchmarks and headless
// screenshots. Without a display (and no driver chosen) it picks SDL's offscreen video driver.
class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool Create(int width, int height, std::string* error);
    void Destroy();
    bool MakeCurrent();
    bool valid() const { return context_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    int width_ = 0, height_ = 0;
};

} // namespace hideout
