/*
 * Turns anchors, pivot and offsets into a rect and a map to screen pixels by recursing up the
 * parents to a root canvas or the bare screen. Frames are not stored: a changed field shows in the
 * next query, at the cost of another walk up the tree. What is cached is the component list and
 * the direct parent's rect, both stamped with UiStructure::generation() and refetched once that
 * number moves. The setters solve the same layout formulas backwards and write just
 * anchoredPosition and sizeDelta, unless the caller is setting anchors too.
 */
#include "platform/ui/RectTransform.h"

#include <typeinfo>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UiStructure.h"

namespace hideout {

namespace {

Vector2 LerpV(const Vector2& a, const Vector2& b, const Vector2& t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

Vector2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// What sits above the top RectTransform of a tree: the screen itself.
RectTransform::Frame ScreenFrame() { return {Rect(Vector2::zero(), ScreenSize()), Affine2D::identity()}; }

// Non-owning lookup used by Of for objects whose RectTransform is not in the second component
// slot. The destructor removes the entry, which keeps the raw pointers from dangling.
std::unordered_map<const GameObject*, RectTransform*>& Registry() {
    static std::unordered_map<const GameObject*, RectTransform*> registry;
    return registry;
}

} // namespace

RectTransform::RectTransform() {
    receivesFrameSteps_ = false;
    UiStructure::Changed();
}

RectTransform::~RectTransform() {
    UiStructure::Changed();
    auto& registry = Registry();
    auto it = registry.find(gameObject());
    // The entry may belong to another RectTransform on the same object, so it is erased only when
    // it points here.
    if (it != registry.end() && it->second == this) registry.erase(it);
}

RectTransform* RectTransform::Of(const GameObject* object) {
    if (!object) return nullptr;
    // Usually added right after the Transform.
    const auto& components = object->components();
    if (components.size() > 1) {
        Component* second = components[1].get();
        // The exact type comparison is enough because RectTransform is final, and it skips both
        // the map and the component search.
        if (typeid(*second) == typeid(RectTransform))
            return second->IsDestroyPending() ? nullptr : static_cast<RectTransform*>(second);
    }
    auto& registry = Registry();
    auto it = registry.find(object);
    // An entry stays until the destructor runs, so one already marked for destruction has to be
    // reported as null here.
    if (it != registry.end()) return it->second->IsDestroyPending() ? nullptr : it->second;
    RectTransform* rt = object->GetComponent<RectTransform>();
    // A miss is not stored: an object without a RectTransform is searched again on the next call,
    // and one added later is found.
    if (rt) registry.emplace(object, rt);
    return rt;
}

// Refills parts_ in place when the generation has moved, so the returned reference shows new
// contents, and its vectors' iterators become invalid, after a structure change.
const RectTransform::Parts& RectTransform::parts() const {
    if (partsGeneration_ == UiStructure::generation()) return parts_;
    parts_ = Parts{};
    for (const auto& owned : gameObject()->components()) {
        Component* c = owned.get();
        if (c == this || dynamic_cast<Transform*>(c)) continue;
        // Graphic and ILayoutElement are tested outside the else-chain because one component can
        // be either of them and something else too. For the single-pointer kinds the first
        // component found wins.
        if (auto* g = dynamic_cast<Graphic*>(c)) parts_.graphics.push_back(g);
        if (auto* e = dynamic_cast<const ILayoutElement*>(c)) parts_.layoutElements.emplace_back(c, e);
        if (auto* cv = dynamic_cast<Canvas*>(c)) {
            if (!parts_.canvas) parts_.canvas = cv;
        } else if (auto* sc = dynamic_cast<CanvasScaler*>(c)) {
            if (!parts_.scaler) parts_.scaler = sc;
        } else if (auto* cg = dynamic_cast<CanvasGroup*>(c)) {
            parts_.groups.push_back(cg);
        } else if (auto* m = dynamic_cast<RectMask2D*>(c)) {
            if (!parts_.mask) parts_.mask = m;
        } else if (auto* le = dynamic_cast<LayoutElement*>(c)) {
            if (!parts_.layoutElement) parts_.layoutElement = le;
        }
    }
    partsGeneration_ = UiStructure::generation();
    return parts_;
}

// A canvas pending destruction counts as absent both here and above, so a nested canvas becomes
// the root as soon as its outer one is marked.
bool RectTransform::IsRootCanvas() const {
    const Canvas* c = parts().canvas;
    if (!c || c->IsDestroyPending()) return false;
    for (const RectTransform* p = parentRect(); p; p = p->parentRect())
        if (p->parts().canvas && !p->parts().canvas->IsDestroyPending()) return false;
    return true;
}

RectTransform* RectTransform::parentRect() const {
    const Transform* direct = transform()->parent();
    // Comparing the direct parent as well as the generation catches a reparenting that did not
    // raise the generation.
    if (direct == parentFor_ && parentGeneration_ == UiStructure::generation()) return parentCache_;
    RectTransform* found = nullptr;
    bool skipped = false;
    for (const Transform* t = direct; t; t = t->parent()) {
        // Ancestors without a RectTransform are stepped over, so the result may be several levels
        // up.
        if ((found = Of(t->gameObject()))) break;
        skipped = true;
    }
    // Only a direct parent's rect is remembered: objects without one could move independently.
    if (!skipped) {
        parentCache_ = found;
        parentFor_ = direct;
        parentGeneration_ = UiStructure::generation();
    }
    return found;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The walk does not stop at the first hit: later finds overwrite earlier ones, which leaves
    // the topmost live canvas.
    for (const RectTransform* r = this; r; r = r->parentRect())
        if (Canvas* c = r->parts().canvas; c && !c->IsDestroyPending()) found = c;
    return found;
}

RectTransform::Frame RectTransform::FrameIn(const Frame& parent) const {
    const Vector2 psize = parent.rect.size();
    // Size is the anchored share of the parent plus sizeDelta. With a parent 200 wide, anchors
    // 0.25 to 0.75 and sizeDelta 20, it is 0.5 * 200 + 20 = 120; a pivot of 0.5 then gives a rect
    // from -60 to 60.
    const Vector2 size = Vector2::Scale(anchorMax - anchorMin, psize) + sizeDelta;
    Frame f;
    f.rect = Rect(Vector2(-pivot.x * size.x, -pivot.y * size.y), size);
    // The reference point lies between the anchors at the pivot's fraction. In the same example,
    // with a parent rect starting at -100, it is -100 + 0.5 * 200 = 0, and anchoredPosition is
    // added to that.
    const Vector2 local = parent.rect.min() + Vector2::Scale(LerpV(anchorMin, anchorMax, pivot), psize) + anchoredPosition;
    f.toScreen = parent.toScreen * Affine2D::TRS(local, localRotationZ, Vector2(localScale.x, localScale.y));
    return f;
}

RectTransform::Frame RectTransform::frame() const {
    // A root canvas ignores its own anchors and fills the screen, centred on its origin. At
    // 1920x1080 and scale 2 the rect is 960x540 starting at (-480, -270), and its origin maps to
    // pixel (960, 540).
    if (IsRootCanvas()) {
        const float s = parts().canvas->scaleFactor();
        const Vector2 screen = ScreenSize();
        const Vector2 size = screen / s;
        return {Rect(size * -0.5f, size), Affine2D::TRS(screen * 0.5f, 0.0f, Vector2(s, s))};
    }
    const RectTransform* p = parentRect();
    return FrameIn(p ? p->frame() : ScreenFrame());
}

Vector2 RectTransform::localPosition() const {
    const RectTransform* p = parentRect();
    if (IsRootCanvas()) return ScreenSize() * 0.5f;
    const Rect pr = p ? p->rect() : Rect(Vector2::zero(), ScreenSize());
    // Must stay in step with the local point in FrameIn, since SetLocalPosition relies on the two
    // agreeing.
    return pr.min() + Vector2::Scale(LerpV(anchorMin, anchorMax, pivot), pr.size()) + anchoredPosition;
}

// The local position changes one for one with anchoredPosition, so adding the difference reaches
// the target without touching the anchors.
void RectTransform::SetLocalPosition(const Vector2& p) { anchoredPosition += p - localPosition(); }

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Frame f = frame();
    const Vector2 pts[4] = {{f.rect.xMin(), f.rect.yMin()},
                            {f.rect.xMin(), f.rect.yMax()},
                            {f.rect.xMax(), f.rect.yMax()},
                            {f.rect.xMax(), f.rect.yMin()}};
    for (int i = 0; i < 4; ++i) {
        const Vector2 s = f.toScreen.MultiplyPoint(pts[i]);
        corners[i] = Vector3(s.x, s.y, 0);
    }
}

// For a rotated widget this box is larger than the rect: a 100x100 square turned 45 degrees gives
// about 141x141.
Rect RectTransform::screenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = Mathf::Min(x0, c[i].x);
        x1 = Mathf::Max(x1, c[i].x);
        y0 = Mathf::Min(y0, c[i].y);
        y1 = Mathf::Max(y1, c[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Vector2 RectTransform::screenCenter() const {
    const Frame f = frame();
    return f.toScreen.MultiplyPoint(f.rect.center());
}

Vector2 RectTransform::position() const { return frame().toScreen.MultiplyPoint(Vector2::zero()); }

void RectTransform::SetPosition(const Vector2& screenPoint) {
    // A root canvas takes its place from the screen, so there is nothing to move.
    if (IsRootCanvas()) return;
    const RectTransform* p = parentRect();
    const Affine2D parentToScreen = p ? p->localToScreen() : Affine2D::identity();
    // A parent scaled to zero on an axis has no inverse; the widget then stays where it was.
    if (!parentToScreen.invertible()) return;
    SetLocalPosition(parentToScreen.inverse().MultiplyPoint(screenPoint));
}

bool RectTransform::ScreenToLocal(const Vector2& screenPoint, Vector2& local) const {
    const Affine2D m = localToScreen();
    // On failure the output argument is left untouched, which callers can use to keep a default.
    if (!m.invertible()) return false;
    local = m.inverse().MultiplyPoint(screenPoint);
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    const Frame f = frame();
    if (!f.toScreen.invertible()) return false;
    // Testing in local space makes the hit follow rotation and scale. The edges are inclusive, so
    // two touching widgets can both contain a point on their shared edge.
    const Vector2 p = f.toScreen.inverse().MultiplyPoint(screenPoint);
    return p.x >= f.rect.xMin() && p.x <= f.rect.xMax() && p.y >= f.rect.yMin() && p.y <= f.rect.yMax();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }

Vector2 RectTransform::offsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot); }

void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 offset = v - offsetMin();
    // Moves the lower-left corner and holds the upper-right one. With size 100, pivot 0.5 and
    // position 10 the offsets are -40 and 60; setting the minimum to -20 gives size 80 and
    // position 20, and the maximum is still 20 + 40 = 60.
    sizeDelta -= offset;
    anchoredPosition += Vector2::Scale(offset, Vector2::one() - pivot);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 offset = v - offsetMax();
    // The mirror case: growing by the offset and shifting by its pivot share holds the lower-left
    // corner.
    sizeDelta += offset;
    anchoredPosition += Vector2::Scale(offset, pivot);
}

RectTransform* RectTransform::Place(const Vector2& spanMin, const Vector2& spanMax, const Vector2& position, const Vector2& size,
                                    const Vector2& pivotPoint) {
    anchorMin = spanMin;
    anchorMax = spanMax;
    pivot = pivotPoint;
    anchoredPosition = position;
    sizeDelta = size;
    return this;
}

void RectTransform::Stretch(float inset) {
    anchorMin = Vector2::zero();
    anchorMax = Vector2::one();
    pivot = Vector2(0.5f, 0.5f);
    anchoredPosition = Vector2::zero();
    // The inset comes off both sides, hence the factor of two: an inset of 10 in a parent 200 wide
    // leaves 180.
    sizeDelta = Vector2(-2.0f * inset, -2.0f * inset);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* p = parentRect();
    const Vector2 psize = p ? p->rect().size() : ScreenSize();
    // Solves the size formula of FrameIn for sizeDelta: in a parent 400 wide with anchors 0 to
    // 0.5, a size of 250 needs 250 - 200 = 50. Any axis other than 0 is taken as y.
    if (axis == 0)
        sizeDelta.x = size - psize.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - psize.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetParent(Transform* parent, bool worldPositionStays) {
    if (!worldPositionStays) {
        transform()->SetParent(parent, false);
        return;
    }
    // Position and size have to be read while the old parent chain still applies; afterwards the
    // same fields resolve against the new parent. The size is the local rect's, and localScale and
    // rotation are not adjusted.
    const Vector2 oldPosition = position();
    const Vector2 oldSize = rect().size();
    transform()->SetParent(parent, false);
    SetSizeWithCurrentAnchors(0, oldSize.x);
    SetSizeWithCurrentAnchors(1, oldSize.y);
    SetPosition(oldPosition);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint) {
    return rect && rect->ContainsScreenPoint(screenPoint);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              Vector2& localPoint) {
    return rect && rect->ScreenToLocal(screenPoint, localPoint);
}

} // namespace hideout
