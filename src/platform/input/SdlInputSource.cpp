/*
 * Translates SDL keyboard, mouse, touch and focus events into InputSystem calls, one event at a
 * time through Handle. Positions are flipped to a bottom-left origin using the stored screen size,
 * which must be set before the first pointer event and then follows window size changes. Touches
 * go through a small table that gives each SDL finger a low number from its down to its up. Losing
 * focus releases everything held and empties that table.
 */
#include "platform/input/SdlInputSource.h"

#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"

#include <SDL.h>

#include <algorithm>

namespace hideout {
namespace {

// Scancodes name physical places on the keyboard, so the result does not depend on the user's
// layout. Keys without a KeyCode give None.
KeyCode FromScancode(SDL_Scancode code) {
    // Both enums list the letters in one unbroken run, so an offset is enough: D is three past A
    // in each.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    }
    // SDL puts 0 after 9 while KeyCode puts Alpha0 before Alpha1, so only 1 to 9 share an offset
    // and 0 is handled in the switch.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        // The keypad's Enter counts as Return, so game code sees one key for both.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_PERIOD:
            return KeyCode::Period;
        case SDL_SCANCODE_COMMA:
            return KeyCode::Comma;
        case SDL_SCANCODE_MINUS:
            return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS:
            return KeyCode::Equals;
        default:
            return KeyCode::None;
    }
}

// SDL buttons 1 left, 2 middle, 3 right, 4 and 5 side; ours 0 left, 1 right, 2 middle.
int FromSdlButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        // Further buttons give -1, which Handle ignores.
        default:
            return -1;
    }
}

} // namespace

// SDL can invent touches from the mouse and mouse events from touches. Both are turned off so that
// one gesture does not arrive twice; Handle also filters such events by their device id.
void SdlInputSource::ConfigureHints() {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

void SdlInputSource::SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
}

// Rows count from 0 to height - 1, hence the -1: at height 600 the top row 0 becomes 599 and row
// 599 becomes 0.
Vector2 SdlInputSource::ToScreen(float x, float yFromTop) const { return {x, static_cast<float>(height_ - 1) - yFromTop}; }

// Matches on both ids, so equal finger ids on two touch devices stay apart. Gives -1 for a finger
// that is not tracked.
int SdlInputSource::FindFinger(std::int64_t touchId, std::int64_t fingerId) const {
    for (const auto& f : fingers_) {
        if (f.touchId == touchId && f.fingerId == fingerId) return f.id;
    }
    return -1;
}

int SdlInputSource::AddFinger(std::int64_t touchId, std::int64_t fingerId) {
    // A finger over the limit gets no slot, so its later moves and its up are not found either and
    // the whole touch is ignored.
    if (static_cast<int>(fingers_.size()) >= kMaxFingers) return -1;
    // Takes the lowest free number: with 0 and 2 in use, the next finger becomes 1.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const FingerSlot& f) { return f.id == id; })) ++id;
    fingers_.push_back({touchId, fingerId, id});
    return id;
}

void SdlInputSource::RemoveFinger(int id) {
    std::erase_if(fingers_, [id](const FingerSlot& f) { return f.id == id; });
}

bool SdlInputSource::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat sends further key-downs while a key is held; dropping them leaves one
            // KeyDown per press.
            if (event.key.repeat) return true;
            const KeyCode key = FromScancode(event.key.keysym.scancode);
            if (key == KeyCode::None) return true;
            if (event.type == SDL_KEYDOWN) {
                input_.KeyDown(key);
            } else {
                input_.KeyUp(key);
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            const auto& m = event.motion;
            if (m.which == SDL_TOUCH_MOUSEID) return true;
            // The position needs the height to flip, but the motion is a difference and only
            // changes sign: 5 pixels down is a delta y of -5.
            input_.MouseMove(ToScreen(static_cast<float>(m.x), static_cast<float>(m.y)),
                             {static_cast<float>(m.xrel), -static_cast<float>(m.yrel)});
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID) return true;
            const int button = FromSdlButton(b.button);
            if (button < 0) return true;
            // Puts the pointer where the click is, without motion.
            input_.MouseMove(ToScreen(static_cast<float>(b.x), static_cast<float>(b.y)), {});
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input_.MouseButtonDown(button);
            } else {
                input_.MouseButtonUp(button);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            const auto& w = event.wheel;
            if (w.which == SDL_TOUCH_MOUSEID) return true;
            Vector2 delta{w.preciseX, w.preciseY};
            // Precise values keep fractions from smooth wheels and touchpads. When both are zero
            // the whole-step values are used instead.
            if (delta.x == 0.0f && delta.y == 0.0f) delta = {static_cast<float>(w.x), static_cast<float>(w.y)};
            // With flipped (natural) scrolling SDL reports opposite signs; negating gives the same
            // direction on every setup.
            if (w.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            input_.Scroll(delta);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto& f = event.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) return true;
            // SDL gives finger positions as fractions of the window, so they are scaled to pixels
            // first. At height 600, y 0.25 is 150 from the top and becomes 449.
            const Vector2 pos = ToScreen(f.x * static_cast<float>(width_), f.y * static_cast<float>(height_));
            int id = FindFinger(f.touchId, f.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                // A second down for a finger already tracked keeps its number.
                if (id < 0) id = AddFinger(f.touchId, f.fingerId);
                if (id >= 0) input_.TouchDown(id, pos);
            } else if (id >= 0) {
                // Only tracked fingers get here; moves and ups of one that found no slot, or was
                // forgotten on focus loss, are dropped.
                if (event.type == SDL_FINGERMOTION) {
                    input_.TouchMove(id, pos);
                } else {
                    input_.TouchUp(id, pos);
                    // Frees the number for the next finger that comes down.
                    RemoveFinger(id);
                }
            }
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input_.ReleaseAll();
                // The release above already ends these touches. A finger still on the glass is
                // ignored from here until it comes down again.
                fingers_.clear();
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // For this event SDL puts the new width in data1 and the height in data2.
                SetScreenSize(event.window.data1, event.window.data2);
            }
            // Window events are reported as not handled even when used here, so the caller can
            // still act on them.
            return false;
        default:
            return false;
    }
}

} // namespace hideout
