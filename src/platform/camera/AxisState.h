#pragma once

namespace hideout {

// One orbit axis in degrees: a value kept inside [minValue, maxValue], wrapping round or clamped,
// moved by an input value (-1..1, held until changed) at `speed` degrees per second.
struct AxisState {
    float value = 0.0f;
    float minValue = -180.0f;
    float maxValue = 180.0f;
    bool wrap = true;
    float speed = 300.0f;
    float inputAxisValue = 0.0f;

    // Applies the input over `deltaTime`, then Validate.
    void Update(float deltaTime);
    // Wrapped axes land in [minValue, maxValue); others are clamped to [minValue, maxValue].
    void Validate();
};

} // namespace hideout
