/*
 * Turns the current screen size into one canvas scale factor, read afresh on each call. In the
 * screen-size mode it picks the portrait or the normal reference, then blends the width and height
 * ratios or takes the smaller one. Unusable sizes fall back to 1.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>

#include <cmath>

#include "platform/core/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UiStructure.h"

namespace hideout {

namespace {
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }
} // namespace

CanvasScaler::CanvasScaler() {
    receivesFrameSteps_ = false;
    UiStructure::Changed();
}

CanvasScaler::~CanvasScaler() { UiStructure::Changed(); }

float CanvasScaler::ComputeScaleFactor(const Vector2& screen, const Vector2& reference, float match) {
    if (!Positive(screen.x) || !Positive(screen.y) || !Positive(reference.x) || !Positive(reference.y)) return 1.0f;
    if (!std::isfinite(match)) match = 0.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Blending exponents treats doubling and halving evenly: a 3840x1080 screen on a 1920x1080
    // reference has logs 1 and 0, so match 0.5 gives about 1.41, while expand gives 1.
    return std::exp2(Mathf::Lerp(logWidth, logHeight, match));
}

float CanvasScaler::ExpandFactor(const Vector2& screen, const Vector2& reference) {
    return std::min(ComputeScaleFactor(screen, reference, 0.0f), ComputeScaleFactor(screen, reference, 1.0f));
}

float CanvasScaler::scaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return Positive(constantScaleFactor) ? constantScaleFactor : 1.0f;
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Both portrait sides must be usable, so the default of zeros keeps the normal reference.
    const bool tall = Screen::portrait() && Positive(portraitReferenceResolution.x) && Positive(portraitReferenceResolution.y);
    const Vector2 reference = tall ? portraitReferenceResolution : referenceResolution;
    if (expand) return ExpandFactor(screen, reference);
    return ComputeScaleFactor(screen, reference, matchWidthOrHeight);
}

} // namespace hideout
