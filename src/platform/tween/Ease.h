#pragma once

namespace hideout {

// Curves from 0 to 1 over the normalised time t in 0..1; OutBack overshoots above 1 on its way.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
};

// t is clamped to 0..1 first.
float EaseValue(Ease ease, float t);

} // namespace hideout
