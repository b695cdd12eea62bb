/*
 * Stays registered with the UiSystem while enabled and resizes its rect in ApplyLayout so that
 * width / height equals aspectRatio. Two modes derive one side from the other; the two parent
 * modes derive both sides from the parent, or from the screen when there is none, and also
 * overwrite the anchors and position.
 */
#include "platform/ui/AspectRatioFitter.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace hideout {

void AspectRatioFitter::OnEnable() { UiSystem::Of().RegisterLayout(this); }

void AspectRatioFitter::OnDisable() {
    if (UiSystem* ui = UiSystem::Current()) ui->UnregisterLayout(this);
}

void AspectRatioFitter::ApplyLayout() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !std::isfinite(aspectRatio) || aspectRatio <= 0.0f) return;
    const Rect r = rt->rect();
    switch (aspectMode) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight:
            rt->SetSizeWithCurrentAnchors(1, r.width / aspectRatio);
            return;
        case AspectMode::HeightControlsWidth:
            rt->SetSizeWithCurrentAnchors(0, r.height * aspectRatio);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            const RectTransform* parent = rt->parentRect();
            const Vector2 ps = parent ? parent->rect().size()
                                      : Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
            if (ps.x <= 0.0f || ps.y <= 0.0f) return;
            // Tries the full parent width first. In a 1600x900 parent, ratio 1 gives 1600x1600,
            // which is too tall: FitInParent changes to 900x900 and EnvelopeParent keeps it. Ratio
            // 2 gives 1600x800: FitInParent keeps that and EnvelopeParent changes to 1800x900.
            Vector2 size(ps.x, ps.x / aspectRatio);
            const bool tooTall = size.y > ps.y;
            if ((aspectMode == AspectMode::FitInParent) == tooTall) size = Vector2(ps.y * aspectRatio, ps.y);
            rt->anchorMin = Vector2::zero();
            rt->anchorMax = Vector2::one();
            rt->anchoredPosition = Vector2::zero();
            // With stretched anchors sizeDelta is the difference from the parent's size, so
            // 900x900 in 1600x900 becomes (-700, 0).
            rt->sizeDelta = size - ps;
            return;
        }
    }
}

} // namespace hideout
