/*
 * Records the wanted cursor state and passes it to SDL while SDL's video subsystem is up. Each
 * setter stores its value first and then applies what depends on it, so a call made before video
 * starts is kept until ApplyToWindow sends it. Lock state and visibility are coupled, as a locked
 * cursor is hidden whatever visible_ says. The state is static, and systemCursor_ owns the SDL
 * cursor built from the texture.
 */
#include "platform/render/Cursor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/render/Texture2D.h"

namespace hideout {
namespace {

const bool registered = StaticReset::Register([] { Cursor::Reset(); });

} // namespace

bool Cursor::WindowActive() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

void Cursor::SetLockState(CursorLockMode mode) {
    lockState_ = mode;
    if (!WindowActive()) return;
    ApplyLock();
    // Entering or leaving Locked changes whether the cursor shows, even though visible_ stays the
    // same.
    ApplyVisibility();
}

void Cursor::SetVisible(bool visible) {
    visible_ = visible;
    if (WindowActive()) ApplyVisibility();
}

void Cursor::SetCursor(std::shared_ptr<Texture2D> texture, Vector2 hotspot) {
    texture_ = std::move(texture);
    if (texture_) {
        // The hot spot must lie on a pixel, so a 32 pixel wide image allows x from 0 to 31. NaN
        // and infinity become 0, since clamp would let NaN through.
        const float maxX = static_cast<float>(texture_->width() - 1), maxY = static_cast<float>(texture_->height() - 1);
        hotspot_.x = std::isfinite(hotspot.x) ? std::clamp(hotspot.x, 0.0f, maxX) : 0.0f;
        hotspot_.y = std::isfinite(hotspot.y) ? std::clamp(hotspot.y, 0.0f, maxY) : 0.0f;
    } else {
        hotspot_ = Vector2::zero();
    }
    if (WindowActive()) ApplyImage();
}

void Cursor::ApplyLock() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    // With no GL window current, the focused window takes the grab; with neither, only relative
    // mode is set.
    if (!window) window = SDL_GetKeyboardFocus();
    SDL_SetRelativeMouseMode(lockState_ == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    if (window) SDL_SetWindowGrab(window, lockState_ == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
}

void Cursor::ApplyVisibility() { SDL_ShowCursor(visible_ && lockState_ != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE); }

void Cursor::ApplyImage() {
    // Kept alive until its replacement is set below, so the cursor in use is not the one freed.
    SDL_Cursor* previous = static_cast<SDL_Cursor*>(systemCursor_);
    systemCursor_ = nullptr;
    if (texture_) {
        const int w = texture_->width(), h = texture_->height();
        if (w > kMaxImageSize || h > kMaxImageSize) {
            Log::Warning("Cursor image of " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
                         std::to_string(kMaxImageSize) + "; default cursor kept");
        } else if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
            // The surface starts with the top row, the texture with the bottom one.
            const auto& px = texture_->pixels32();
            for (int y = 0; y < h; ++y) {
                // Steps by pitch because SDL may pad rows.
                auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
                for (int x = 0; x < w; ++x) {
                    // Flips the rows: with h = 4, surface row 0 reads texture row 3.
                    const Color32& c = px[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                    row[x * 4] = c.r, row[x * 4 + 1] = c.g, row[x * 4 + 2] = c.b, row[x * 4 + 3] = c.a;
                }
            }
            systemCursor_ = SDL_CreateColorCursor(s, static_cast<int>(hotspot_.x), static_cast<int>(hotspot_.y));
            SDL_FreeSurface(s);
            // A null cursor here falls through to the default one below.
            if (!systemCursor_) Log::Warning(std::string("Cursor image not shown: ") + SDL_GetError());
        }
    }
    if (systemCursor_)
        SDL_SetCursor(static_cast<SDL_Cursor*>(systemCursor_));
    else
        SDL_SetCursor(SDL_GetDefaultCursor());
    if (previous) SDL_FreeCursor(previous);
}

void Cursor::ApplyToWindow() {
    if (!WindowActive()) return;
    ApplyLock();
    ApplyVisibility();
    if (texture_) ApplyImage();
}

void Cursor::Reset() {
    lockState_ = CursorLockMode::None;
    visible_ = true;
    texture_.reset();
    hotspot_ = Vector2::zero();
    if (WindowActive()) {
        ApplyLock();
        ApplyVisibility();
        SDL_SetCursor(SDL_GetDefaultCursor());
    }
    if (systemCursor_ && WindowActive()) SDL_FreeCursor(static_cast<SDL_Cursor*>(systemCursor_));
    // Cleared even when video is down, so no stale handle is left to free later.
    systemCursor_ = nullptr;
}

} // namespace hideout
