/*
 * Moves an axis value by its held input, then wraps or clamps it into range.
 */
#include "platform/camera/AxisState.h"

#include "platform/math/Mathf.h"

namespace hideout {

void AxisState::Update(float deltaTime) {
    value += inputAxisValue * speed * deltaTime;
    Validate();
}

void AxisState::Validate() {
    const float range = maxValue - minValue;
    if (wrap && range > 0.0f) {
        // In -180..180, a value of 190 becomes -180 + Repeat(370, 360) = -170.
        value = minValue + Mathf::Repeat(value - minValue, range);
        if (value >= maxValue) value = minValue; // Repeat may land on the length itself
    } else {
        value = Mathf::Clamp(value, minValue, maxValue);
    }
}

} // namespace hideout
