#pragma once
#include <memory>

#include "platform/math/Vector2.h"

namespace hideout {

class Texture2D;

enum class CursorLockMode { None, Locked, Confined };

// The mouse cursor. In a window the state goes to SDL at once (relative mouse mode when locked,
// grab when confined, shown or hidden, a custom image); headless it is only recorded.
class Cursor {
public:
    static constexpr int kMaxImageSize = 256;

    static CursorLockMode lockState() { return lockState_; }
    static void SetLockState(CursorLockMode mode);
    static bool visible() { return visible_; }
    static void SetVisible(bool visible);
    // A custom image with its hot spot in pixels from the top-left corner (clamped into the image);
    // null restores the default arrow. The image is taken from the texture's pixels now.
    static void SetCursor(std::shared_ptr<Texture2D> texture, Vector2 hotspot);
    static const std::shared_ptr<Texture2D>& texture() { return texture_; }
    static Vector2 hotspot() { return hotspot_; }
    // True while the window shows the custom image.
    static bool customImageShown() { return systemCursor_ != nullptr; }

    // Sends the recorded state to the window (the renderer calls it once GL is up).
    static void ApplyToWindow();
    // Default state; frees the window's custom cursor.
    static void Reset();

private:
    static bool WindowActive();
    static void ApplyLock();
    static void ApplyVisibility();
    static void ApplyImage();

    inline static CursorLockMode lockState_ = CursorLockMode::None;
    inline static bool visible_ = true;
    inline static std::shared_ptr<Texture2D> texture_;
    inline static Vector2 hotspot_;
    inline static void* systemCursor_ = nullptr;
};

} // namespace hideout
