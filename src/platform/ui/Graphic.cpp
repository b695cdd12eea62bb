/*
 * Holds what drawn widgets share: finding their canvas, mixing their colour and filling vertices.
 * Creating or destroying a graphic reports a change to UiStructure.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiStructure.h"

namespace hideout {

Graphic::Graphic() {
    receivesFrameSteps_ = false;
    UiStructure::Changed();
}

Graphic::~Graphic() { UiStructure::Changed(); }

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * tint_;
    // The group fades only the alpha; red, green and blue stay as tinted.
    c.a *= groupAlpha;
    return c;
}

UiVertex Graphic::MakeVertex(const UiDrawContext& ctx, const UiShapeParams& shape, const Vector2& local, const Vector2& uv,
                             const Color32& color) {
    UiVertex v;
    v.position = ctx.toScreen.MultiplyPoint(local);
    v.uv = uv;
    v.color = color;
    // Measured from the shape's centre, while position is in screen pixels: with the centre at
    // (10, 0), local (30, 5) becomes (20, 5).
    v.local = local - shape.center;
    v.halfSize = shape.halfSize;
    v.radius = shape.radius;
    v.outline = shape.outline;
    v.shade = static_cast<float>(shape.shade);
    v.softness = shape.softness;
    v.outlineColor = shape.outlineColor;
    for (int i = 0; i < 4; ++i) v.clip[i] = ctx.clip[i];
    return v;
}

} // namespace hideout
