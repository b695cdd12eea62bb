#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace hideout {

// Scales a root canvas with the screen. With ScaleWithScreenSize the canvas is laid out for the
// reference resolution and scaled by width, height or a blend of both (0 = match width,
// 1 = match height, blended in log space), or with expand by the smaller of the two, so that the
// whole reference area always fits on screen (nothing laid out for it leaves a narrow or a
// portrait screen); ConstantPixelSize uses constantScaleFactor. A canvas with layouts of its own
// for portrait (OrientedPlacement) sets portraitReferenceResolution, used on a portrait screen.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    CanvasScaler();
    ~CanvasScaler() override;

    // The kept raycast nodes compare uiScaleMode to constantScaleFactor as one span.
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920.0f, 1080.0f};
    Vector2 portraitReferenceResolution{0.0f, 0.0f}; // none: the reference above in portrait too
    float matchWidthOrHeight = 0.0f;
    bool expand = false;
    float constantScaleFactor = 1.0f;
    // Sprite pixels per canvas unit at scale 1 (sliced borders use it).
    float referencePixelsPerUnit = 100.0f;

    float scaleFactor() const;
    // The factor for a screen and reference size; 1 for sizes that are not positive and finite.
    static float ComputeScaleFactor(const Vector2& screen, const Vector2& reference, float match);
    // The factor with expand: the whole reference fits on the screen.
    static float ExpandFactor(const Vector2& screen, const Vector2& reference);
};

} // namespace hideout
