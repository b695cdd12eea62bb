#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace hideout {

enum class KeyCode : std::uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Delete,
    Period,
    Comma,
    Minus,
    Equals,
    Count,
    // The "=" key carries "+".
    Plus = Equals,
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// Case-insensitive. Takes the canonical names ("Alpha1", "UpArrow", "LeftShift") and the
// short forms "1", "Up", "Shift", "Ctrl", "Alt", "Enter", "Esc", "Del", "Plus", "=", "+",
// "-", ".", ",". "None", "Count" and unknown names give nullopt.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

// Canonical name; "" for values outside None..Equals.
std::string_view KeyCodeName(KeyCode key);

} // namespace hideout
