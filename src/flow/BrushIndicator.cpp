/*
 * Copies the brush's colour to the swatch each frame, forced opaque, and writes only when it
 * differs.
 */
#include "flow/BrushIndicator.h"

#include "platform/paint/PaintBrush.h"
#include "platform/ui/Graphic.h"

namespace hideout {

void BrushIndicator::Update() {
    PaintBrush* b = brush.get();
    Graphic* g = swatch.get();
    if (!b || !g) return;
    Color c = b->color;
    c.a = 1.0f;
    if (!(g->color == c)) g->color = c;
}

} // namespace hideout
