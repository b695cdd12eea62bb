#pragma once
#include <deque>
#include <memory>
#include <optional>

#include "platform/math/Color32.h"

namespace hideout {

struct GlTextureSet;

// Reads single pixels of the finished frame without waiting for the GPU. A read asked at the end
// of a frame is a GPU copy of the pixel into a 1x1 target, made in the GPU's own time; it is
// collected in a later frame once its fence has passed, so no frame waits for the GPU to finish.
// Reads come back in the order they were asked. Without GL a read completes at once with the
// empty frame colour (what a headless frame shows).
class PixelReadback {
public:
    PixelReadback() = default;
    ~PixelReadback();
    PixelReadback(const PixelReadback&) = delete;
    PixelReadback& operator=(const PixelReadback&) = delete;

    // Starts reading pixel (x, y) of the current frame (bottom-left origin, clamped to the frame).
    // With every target still in flight it first waits for the oldest read.
    void Request(int x, int y);
    // The oldest finished read, or nothing while none has finished (wait: block until it has).
    std::optional<Color32> Collect(bool wait = false);
    // Reads asked and not collected yet.
    size_t pending() const { return done_.size() + inFlight_.size(); }
    // Forgets every read not collected yet.
    void Discard();

    static constexpr size_t kTargets = 3;

private:
    struct Target {
        unsigned int texture = 0, framebuffer = 0;
    };
    struct Read {
        Target target;
        void* fence = nullptr;
    };
    bool SameGl() const;
    void ForgetGl();
    Color32 Finish(const Read& read);

    std::deque<Color32> done_;
    std::deque<Read> inFlight_;
    std::deque<Target> free_;
    std::weak_ptr<GlTextureSet> glSet_;
};

} // namespace hideout
