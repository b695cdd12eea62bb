// The web build draws only into the page's canvas: there is no hidden context to make, and no
// driver to keep loaded.
#include "platform/render/OffscreenContext.h"

namespace hideout {

void PinGlDriver() {}

OffscreenContext::~OffscreenContext() { Destroy(); }

bool OffscreenContext::Create(int, int, std::string* error) {
    if (error) *error = "no offscreen GL context on the web build";
    return false;
}

bool OffscreenContext::MakeCurrent() { return false; }

void OffscreenContext::Destroy() {
    context_ = nullptr;
    window_ = nullptr;
    sdlStarted_ = false;
    width_ = height_ = 0;
}

} // namespace hideout
