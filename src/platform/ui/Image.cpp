/*
 * Turns an image's settings into vertices and triangles. Populate settles the colours and the
 * rect, emits the shadow, then adds one body: nine sliced quads, a partly filled polygon or a
 * whole quad. Corner radius and outline never become geometry; they travel in the UiShapeParams
 * handed to MakeVertex with each vertex. The size methods report the sprite's own size for layout
 * and for resizing the rect.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

namespace {

// Scales the colour channels and leaves alpha alone; an amount of 0.25 multiplies them by 0.75.
Color Darken(const Color& c, float amount) {
    const float k = 1.0f - Mathf::Clamp01(amount);
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Where a ray from the rect's centre at `degrees` leaves the rect.
Vector2 EdgePoint(const Rect& r, float degrees) {
    const float rad = degrees * Mathf::Deg2Rad;
    const Vector2 dir(std::cos(rad), std::sin(rad));
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // The nearer side wins. In a 200 x 100 rect at 45 degrees the vertical side is about 141 away
    // and the horizontal one about 71, so the ray leaves through the top. A component near zero is
    // skipped, since that pair of sides is never reached.
    float t = 1e30f;
    if (std::fabs(dir.x) > 1e-6f) t = std::min(t, hw / std::fabs(dir.x));
    if (std::fabs(dir.y) > 1e-6f) t = std::min(t, hh / std::fabs(dir.y));
    return r.center() + dir * t;
}

// fmod keeps the sign of its input, so negative remainders are lifted by a full turn: -90 becomes
// 270.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

// Shrinks one side and centres the result: a 200 x 100 rect with aspect 1 becomes 100 x 100, moved
// right by 50. Degenerate input comes back unchanged, which also keeps the divisions valid.
Rect FitAspect(const Rect& r, float aspect) {
    if (aspect <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
    Rect out = r;
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * 0.5f;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * 0.5f;
    }
    return out;
}

} // namespace

// At 100 pixels per unit one sprite pixel is one canvas unit; at 200 the size halves. A
// non-positive setting counts as 100.
Vector2 Image::nativeSize() const {
    if (!sprite) return Vector2::zero();
    const float ppu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
    const float scale = 100.0f / ppu;
    return sprite->rect.size() * scale;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (RectTransform* rt = rectTransform()) {
        const Vector2 size = nativeSize();
        rt->SetSizeWithCurrentAnchors(0, size.x);
        rt->SetSizeWithCurrentAnchors(1, size.y);
    }
}

// Sliced images ask for no preferred size because they are meant to stretch; minimum and flexible
// stay 0 for every type.
LayoutSizes Image::GetLayoutSizes(int axis) const {
    LayoutSizes s;
    if (sprite && type != Type::Sliced) s.preferred = axis == 0 ? nativeSize().x : nativeSize().y;
    return s;
}

// Emits a triangle fan around points[0], so the points must run in order along the outline and all
// be visible from the first. Texture coordinates and gradient come from each point's position
// within uvFrom, not within the polygon.
void Image::EmitPolygon(UiMesh& mesh, const UiDrawContext& ctx, const UiShapeParams& shape, const Vector2* points, int count,
                        const Rect& uvFrom, const Rect& uvRect, const Color& top, const Color& bottom) const {
    if (count < 3) return;
    // Indices are relative to what the mesh already holds, such as the shadow's four vertices.
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    const Color32 top32(top), bottom32(bottom);
    const bool flat = top32 == bottom32;
    for (int i = 0; i < count; ++i) {
        const Vector2 p = points[i];
        const float tx = uvFrom.width != 0.0f ? (p.x - uvFrom.x) / uvFrom.width : 0.0f;
        const float ty = uvFrom.height != 0.0f ? (p.y - uvFrom.y) / uvFrom.height : 0.0f;
        const Vector2 uv(uvRect.x + tx * uvRect.width, uvRect.y + ty * uvRect.height);
        // Points on or beyond the top and bottom edges take the exact end colours; only those
        // between are blended.
        const Color32 c = flat || ty >= 1.0f ? top32 : ty <= 0.0f ? bottom32 : Color32(Color::Lerp(bottom, top, ty));
        mesh.Add(MakeVertex(ctx, shape, p, uv, c));
    }
    for (int i = 1; i + 1 < count; ++i) mesh.Triangle(first, first + i, first + i + 1);
}

void Image::Populate(UiMesh& mesh, const UiDrawContext& ctx) {
    const Color top = DrawColor(ctx.alpha);
    const Color bottom = Darken(top, gradient);
    Rect r = ctx.rect;
    const bool hasSprite = sprite && sprite->texture;
    if (hasSprite && preserveAspect && type != Type::Sliced && sprite->rect.height > 0.0f)
        r = FitAspect(r, sprite->rect.width / sprite->rect.height);
    // Later steps divide by r.height, so an empty rect has to stop here.
    if (r.width <= 0.0f || r.height <= 0.0f) return;

    // A radius above half the shorter side would make opposite corners overlap; a 200 x 100 rect
    // allows 50 at most.
    const float maxRadius = std::min(r.width, r.height) * 0.5f;
    const float radius = Mathf::Clamp(cornerRadius, 0.0f, maxRadius);

    // Soft shadow: a blurred rounded rect behind the shape, fading with the image.
    if (shadowColor.a > 0.0f && top.a > 0.0f) {
        Color sc = shadowColor;
        sc.a *= top.a;
        const float soft = std::max(shadowSoftness, 0.5f);
        Rect sr(r.x + shadowOffset.x, r.y + shadowOffset.y, r.width, r.height);
        UiShapeParams s;
        s.shade = UiShade::Shape;
        s.center = sr.center();
        s.halfSize = sr.size() * 0.5f;
        s.radius = radius;
        s.softness = soft;
        // The quad grows by the softness on each side while the shape keeps its size, leaving room
        // for the blur outside the edge. With softness 12 a 100 x 50 shadow gets a 124 x 74 quad.
        const Rect grown(sr.x - soft, sr.y - soft, sr.width + 2 * soft, sr.height + 2 * soft);
        const Vector2 quad[4] = {grown.min(), {grown.xMin(), grown.yMax()}, grown.max(), {grown.xMax(), grown.yMin()}};
        EmitPolygon(mesh, ctx, s, quad, 4, grown, Rect(0, 0, 1, 1), sc, sc);
    }
    // A fully transparent fill still has to be drawn when its outline is visible.
    if (top.a <= 0.0f && !(outlineWidth > 0.0f && outlineColor.a > 0.0f)) return;

    UiShapeParams shape;
    shape.center = r.center();
    shape.halfSize = r.size() * 0.5f;
    shape.radius = radius;
    shape.outline = std::max(outlineWidth, 0.0f);
    Color oc = outlineColor;
    // The outline fades with the canvas and the tint, but the image's own colour alpha is not
    // applied here.
    oc.a *= ctx.alpha * tint().a;
    shape.outlineColor = Color32(oc);
    Rect uvRect(0, 0, 1, 1);
    if (hasSprite) {
        shape.shade = (radius > 0.0f || shape.outline > 0.0f) ? UiShade::TexturedShape : UiShade::Textured;
        uvRect = sprite->uvRect();
        mesh.UseTexture(sprite->texture.get());
    } else {
        shape.shade = UiShade::Shape;
    }

    // A sprite without borders falls through to the plain quad at the end.
    if (type == Type::Sliced && hasSprite && sprite->border != Vector4::zero()) {
        // Nine quads: borders keep their size, the middle stretches.
        const float ppu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
        // Converts border pixels to canvas units: with 100 pixels per unit on both sides and a
        // multiplier of 2, a 20 pixel border is 10 units wide. The floors keep the divisors above
        // zero.
        const float mult = std::max(ppu / std::max(ctx.referencePixelsPerUnit, 1e-3f) * pixelsPerUnitMultiplier, 1e-3f);
        float l = sprite->border.x / mult, b = sprite->border.y / mult;
        float rr = sprite->border.z / mult, t = sprite->border.w / mult;
        // When opposite borders don't fit, both shrink in proportion: 20 + 20 in a width of 30
        // gives 15 each and an empty middle column.
        if (l + rr > r.width && l + rr > 0.0f) {
            const float k = r.width / (l + rr);
            l *= k;
            rr *= k;
        }
        if (b + t > r.height && b + t > 0.0f) {
            const float k = r.height / (b + t);
            b *= k;
            t *= k;
        }
        const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
        const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
        const float tw = static_cast<float>(sprite->texture->width()), th = static_cast<float>(sprite->texture->height());
        const Rect& sr = sprite->rect;
        // The texture cuts use the unscaled border pixels, so a shrunken corner still shows its
        // whole artwork.
        const float us[4] = {sr.xMin() / tw, (sr.xMin() + sprite->border.x) / tw, (sr.xMax() - sprite->border.z) / tw,
                             sr.xMax() / tw};
        const float vs[4] = {sr.yMin() / th, (sr.yMin() + sprite->border.y) / th, (sr.yMax() - sprite->border.w) / th,
                             sr.yMax() / th};
        for (int iy = 0; iy < 3; ++iy) {
            for (int ix = 0; ix < 3; ++ix) {
                if (ix == 1 && iy == 1 && !fillCenter) continue;
                if (xs[ix + 1] <= xs[ix] || ys[iy + 1] <= ys[iy]) continue;
                const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
                const Vector2 pts[4] = {{xs[ix], ys[iy]}, {xs[ix], ys[iy + 1]}, {xs[ix + 1], ys[iy + 1]}, {xs[ix + 1], ys[iy]}};
                const Vector2 uvs[4] = {{us[ix], vs[iy]}, {us[ix], vs[iy + 1]}, {us[ix + 1], vs[iy + 1]}, {us[ix + 1], vs[iy]}};
                for (int k = 0; k < 4; ++k) {
                    // The gradient runs over the whole rect rather than restarting in each slice.
                    const float ty = (pts[k].y - r.y) / r.height;
                    mesh.Add(MakeVertex(ctx, shape, pts[k], uvs[k], Color32(Color::Lerp(bottom, top, ty))));
                }
                mesh.Quad(first, first + 1, first + 2, first + 3);
            }
        }
        return;
    }

    if (type == Type::Filled && fillAmount < 1.0f) {
        const float f = Mathf::Clamp01(fillAmount);
        if (f <= 0.0f) return;
        if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
            Rect part = r;
            if (fillMethod == FillMethod::Horizontal) {
                part.width = r.width * f;
                if (fillOrigin == Right) part.x = r.xMax() - part.width;
            } else {
                part.height = r.height * f;
                if (fillOrigin == Top) part.y = r.yMax() - part.height;
            }
            const Vector2 quad[4] = {part.min(), {part.xMin(), part.yMax()}, part.max(), {part.xMax(), part.yMin()}};
            // Passing r instead of part as the reference crops the sprite rather than squeezing
            // it: a horizontal fill of 0.25 from the left shows its left quarter.
            EmitPolygon(mesh, ctx, shape, quad, 4, r, uvRect, top, bottom);
            return;
        }
        // Radial: a fan from the centre over the swept share of the rect's outline.
        static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        const float start = kStart[Mathf::Clamp(fillOrigin, 0, 3)];
        const float dir = fillClockwise ? -1.0f : 1.0f;
        const float sweep = 360.0f * f;
        // Seven points at most: the centre, the two ends of the sweep and four corners.
        Vector2 pts[8];
        int n = 0;
        pts[n++] = r.center();
        pts[n++] = EdgePoint(r, start);
        const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
        float offsets[4];
        int order[4] = {0, 1, 2, 3};
        for (int i = 0; i < 4; ++i) {
            const Vector2 d = corners[i] - r.center();
            const float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
            // Degrees travelled from the start in the fill direction. Clockwise from the top of a
            // square, the top right corner lies at 45 and the top left at 315.
            offsets[i] = Wrap360(dir * (angle - start));
        }
        // Corners must follow the sweep, or the fan's triangles would cross.
        std::sort(order, order + 4, [&](int a, int b) { return offsets[a] < offsets[b]; });
        // Only corners passed by the sweep belong to the outline. A quarter clockwise from the top
        // of a square gives centre, top middle, top right corner, right middle.
        for (int i : order)
            if (offsets[i] > 0.0f && offsets[i] < sweep) pts[n++] = corners[i];
        pts[n++] = EdgePoint(r, start + dir * sweep);
        EmitPolygon(mesh, ctx, shape, pts, n, r, uvRect, top, bottom);
        return;
    }

    // Reached by Simple images, by completely filled ones, and by Sliced ones lacking a sprite or
    // borders.
    const Vector2 quad[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
    EmitPolygon(mesh, ctx, shape, quad, 4, r, uvRect, top, bottom);
}

} // namespace hideout
