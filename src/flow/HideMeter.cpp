/*
 * Copies the hide score, clamped to 0..1, to the bar and label after the frame's Update calls.
 */
#include "flow/HideMeter.h"

#include <cmath>
#include <string>

#include "match/HideScore.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hideout {

void HideMeter::LateUpdate() {
    const HideScore* score = hideScore.get();
    if (!score) return;
    const float value = Mathf::Clamp01(score->totalHideScore);
    // `shown_` starts at -1, outside the clamped range, so the first score is always drawn; later,
    // unchanged scores leave the widgets alone.
    if (value == shown_) return;
    shown_ = value;
    const Color colour = value >= safeScore ? hiddenColor : exposedColor;
    if (Image* bar = fill.get()) {
        bar->fillAmount = value;
        bar->color = colour;
    }
    if (Text* text = label.get()) text->SetText("HIDDEN " + std::to_string(static_cast<int>(std::lround(value * 100.0f))) + "%");
}

} // namespace hideout
