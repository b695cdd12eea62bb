#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/ui/Affine2D.h"
#include "platform/ui/UiMesh.h"

namespace hideout {

class Canvas;
class RectTransform;

// Where and how a graphic is drawn this frame.
struct UiDrawContext {
    Rect rect;          // the widget's local rect
    Affine2D toScreen;  // local units to screen pixels
    float alpha = 1.0f; // canvas-group alpha
    float clip[4] = {-1e9f, -1e9f, 1e9f, 1e9f};
    float referencePixelsPerUnit = 100.0f;
};

// Shape settings for the vertices of one piece of geometry.
struct UiShapeParams {
    UiShade shade = UiShade::Shape;
    Vector2 center; // local
    Vector2 halfSize;
    float radius = 0.0f;
    float outline = 0.0f;
    float softness = 0.0f;
    Color32 outlineColor;
};

// Base of everything drawn on a canvas. The drawn colour is `color` times the tint set by
// selectable transitions times the canvas-group alpha. Graphics with raycastTarget receive pointer
// events (also when fully transparent); without it the pointer passes through to what lies below.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Multiplies the colour; driven by Selectable transitions.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }
    // color * tint * alpha.
    Color DrawColor(float groupAlpha) const;

    // Appends this graphic's geometry for one frame.
    virtual void Populate(UiMesh& mesh, const UiDrawContext& ctx) = 0;
    // Fine hit test in local coordinates, after the rect test passed. Raycasts keep their nodes
    // while nothing they read changed (UiSystem), so an override reads only its arguments.
    virtual bool HitTest(const Vector2& /*local*/, const Rect& /*rect*/) const { return true; }

    // One vertex: `local` is mapped to the screen; shape space is taken from `shape`.
    static UiVertex MakeVertex(const UiDrawContext& ctx, const UiShapeParams& shape, const Vector2& local, const Vector2& uv,
                               const Color32& color);

protected:
    Graphic();
    ~Graphic() override;

private:
    Color tint_ = Color::white();
};

} // namespace hideout
