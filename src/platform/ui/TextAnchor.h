#pragma once

namespace hideout {

// Nine places in a rect, for text alignment and for the alignment of layout groups' children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 top, 0.5 middle, 1 bottom.
inline float VerticalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

} // namespace hideout
