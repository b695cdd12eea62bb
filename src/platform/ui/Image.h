#pragma once
#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"

namespace hideout {

struct Sprite;

// A sprite, or without one a procedural (rounded) rectangle with optional outline and soft drop
// shadow. Simple stretches the sprite over the rect, Sliced keeps the sprite's 9-slice borders,
// Filled shows the fillAmount share of it (horizontal, vertical or radial).
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;               // Sliced: draw the middle
    bool preserveAspect = false;          // Simple/Filled with a sprite: fit the sprite's aspect
    float pixelsPerUnitMultiplier = 1.0f; // Sliced: scales the borders

    float cornerRadius = 0.0f; // canvas units
    float outlineWidth = 0.0f; // canvas units, inside the edge
    Color outlineColor = Color::white();
    float gradient = 0.0f;              // the bottom edge is this much darker than the top
    Color shadowColor = Color::clear(); // soft drop shadow behind the shape
    Vector2 shadowOffset{0.0f, -6.0f};
    float shadowSoftness = 12.0f;

    void Populate(UiMesh& mesh, const UiDrawContext& ctx) override;
    LayoutSizes GetLayoutSizes(int axis) const override;
    // Size of the sprite in canvas units (zero without one).
    Vector2 nativeSize() const;
    void SetNativeSize();

private:
    void EmitPolygon(UiMesh& mesh, const UiDrawContext& ctx, const UiShapeParams& shape, const Vector2* points, int count,
                     const Rect& uvFrom, const Rect& uvRect, const Color& top, const Color& bottom) const;
};

} // namespace hideout
