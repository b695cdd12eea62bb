#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Affine2D.h"

namespace hideout {

class Canvas;
class CanvasGroup;
class CanvasScaler;
class Graphic;
class ILayoutElement;
class LayoutElement;
class RectMask2D;

// Where a widget sits in its parent's rectangle. Lives beside the object's Transform, whose parent
// and children give the widget tree; the Transform's own pose is not used under a canvas.
//
// The parent's rect is split by anchorMin/anchorMax (fractions of the parent's size); sizeDelta adds
// to the anchored span, anchoredPosition moves the pivot from its anchored reference point. Units
// are canvas units: screen pixels divided by the canvas scale factor. Rotation is about the view
// axis, counter-clockwise in degrees, around the pivot.
class RectTransform final : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    // The RectTransform of an object (null when it has none), without a component search.
    static RectTransform* Of(const GameObject* object);

    // The kept raycast nodes compare anchorMin to localScale as one span: layout fields go between.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    float localRotationZ = 0.0f;
    Vector3 localScale{1.0f, 1.0f, 1.0f};

    // The rect and the map from its local space (origin at the pivot) to screen pixels.
    struct Frame {
        Rect rect;
        Affine2D toScreen;
    };
    // This widget's frame inside a parent frame.
    Frame FrameIn(const Frame& parent) const;
    // Computed from the parent chain (a root canvas, or the screen for an orphan).
    Frame frame() const;

    // The nearest ancestor's RectTransform; null at the top of a tree.
    RectTransform* parentRect() const;
    // The root canvas this widget belongs to, or null.
    Canvas* canvas() const;

    // Local rect, relative to the pivot.
    Rect rect() const { return frame().rect; }
    // The pivot in the parent's local space.
    Vector2 localPosition() const;
    void SetLocalPosition(const Vector2& p);
    Affine2D localToScreen() const { return frame().toScreen; }

    // Corners in screen pixels (z = 0): bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    void GetLocalCorners(Vector3 corners[4]) const;
    // Screen-space bounds of the four corners.
    Rect screenRect() const;
    // Centre of the rect on screen.
    Vector2 screenCenter() const;
    // The pivot on screen.
    Vector2 position() const;
    void SetPosition(const Vector2& screenPoint);
    // Screen point to local (pivot-relative) coordinates; false when the map is degenerate.
    bool ScreenToLocal(const Vector2& screenPoint, Vector2& local) const;
    bool ContainsScreenPoint(const Vector2& screenPoint) const;

    // Lower-left and upper-right corners relative to their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchors at one point of the parent and puts the pivot `position` away from it, at `size`.
    // Without a pivot the pivot is the anchor itself: the widget keeps to that corner or edge.
    RectTransform* Place(const Vector2& anchor, const Vector2& position, const Vector2& size) {
        return Place(anchor, anchor, position, size, anchor);
    }
    RectTransform* Place(const Vector2& anchor, const Vector2& position, const Vector2& size, const Vector2& pivotPoint) {
        return Place(anchor, anchor, position, size, pivotPoint);
    }
    // Anchors over a span of the parent, from `spanMin` to `spanMax`; `size` is added to the span.
    RectTransform* Place(const Vector2& spanMin, const Vector2& spanMax, const Vector2& position, const Vector2& size,
                         const Vector2& pivotPoint);
    // Anchors over the whole parent with the given inset on every side.
    void Stretch(float inset = 0.0f);
    // Sets the rect size on one axis (0 = x, 1 = y) without touching the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Reparents; with worldPositionStays the widget keeps its place and size on screen.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // The interface components on this widget's object, found once per structure change.
    struct Parts {
        Canvas* canvas = nullptr;
        CanvasScaler* scaler = nullptr;
        std::vector<Graphic*> graphics;
        std::vector<CanvasGroup*> groups;
        RectMask2D* mask = nullptr;
        LayoutElement* layoutElement = nullptr;
        std::vector<std::pair<const Component*, const ILayoutElement*>> layoutElements;
    };
    const Parts& parts() const;
    // True when this widget's object holds a canvas with no canvas above it.
    bool IsRootCanvas() const;

private:
    mutable Parts parts_;
    mutable uint64_t partsGeneration_ = 0;
    mutable RectTransform* parentCache_ = nullptr;
    mutable const Transform* parentFor_ = nullptr;
    mutable uint64_t parentGeneration_ = 0;
};

// Static helpers that game code uses with pointer positions.
class RectTransformUtility {
public:
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint, Vector2& localPoint);
};

} // namespace hideout
