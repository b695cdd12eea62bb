/*
 * Answers the queries on a frame's input that need some arithmetic or a lookup by name. Key axes
 * come from the held keys, mouse axes from the frame's motion, and sticks from the raw pad axes
 * with the dead zone removed. Nothing here changes the snapshot; InputSystem fills it.
 */
#include "platform/input/InputSnapshot.h"

#include <algorithm>
#include <cmath>

namespace hideout {
namespace {

// Ten pixels of mouse motion read as 1.
constexpr float kMouseAxisScale = 0.1f;

} // namespace

Touch InputSnapshot::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return Touch{};
    return touches_[static_cast<std::size_t>(index)];
}

float InputSnapshot::GetGamepadAxis(GamepadAxis axis) const {
    const int i = static_cast<int>(axis);
    return i >= 0 && i < kGamepadAxisCount ? padAxes_[i] : 0.0f;
}

Vector2 InputSnapshot::Stick(GamepadAxis x, GamepadAxis y) const {
    const Vector2 v(GetGamepadAxis(x), GetGamepadAxis(y));
    const float m = v.magnitude();
    // Also keeps the division by m below away from zero.
    if (m <= kStickDeadZone) return Vector2::zero();
    // Stretches the rest of the range to 0..1: length 0.6 gives 0.4 / 0.8 = 0.5. Corners longer
    // than 1 are cut to 1.
    const float scaled = std::min(1.0f, (m - kStickDeadZone) / (1.0f - kStickDeadZone));
    return v * (scaled / m);
}

float InputSnapshot::RawHorizontal() const {
    const bool right = GetKey(KeyCode::D) || GetKey(KeyCode::RightArrow);
    const bool left = GetKey(KeyCode::A) || GetKey(KeyCode::LeftArrow);
    // Opposite keys held together cancel to 0.
    return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
}

float InputSnapshot::RawVertical() const {
    const bool up = GetKey(KeyCode::W) || GetKey(KeyCode::UpArrow);
    const bool down = GetKey(KeyCode::S) || GetKey(KeyCode::DownArrow);
    return (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
}

float InputSnapshot::GetAxis(std::string_view name) const {
    if (name == "Horizontal") return horizontal_;
    if (name == "Vertical") return vertical_;
    // Only the two key axes are smoothed; mouse axes read the same either way.
    return GetAxisRaw(name);
}

float InputSnapshot::GetAxisRaw(std::string_view name) const {
    if (name == "Horizontal") return RawHorizontal();
    if (name == "Vertical") return RawVertical();
    if (name == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
    if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisScale;
    if (name == "Mouse ScrollWheel") return scrollDelta_.y * kMouseAxisScale;
    return 0.0f;
}

} // namespace hideout
