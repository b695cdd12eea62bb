/*
 * Checks the arithmetic that turns anchors, pivot, offsets, scale and rotation into a rectangle in
 * screen pixels, with y growing upwards. A test builds nodes under a canvas, sets the screen size
 * and compares screenRect() with numbers worked out by hand. Tests that need one canvas unit to
 * equal one pixel switch the CanvasScaler off first; the later ones test that scaler and what it
 * does to anchored widgets. Only the turning-canvas test runs a frame between resizing and
 * reading, so elsewhere the rects must be up to date as soon as they are asked for.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/OrientedPlacement.h"
#include "tests/platform/ui/UiFixture.h"

namespace hideout::test {
namespace {

// The checks are non-fatal, so one bad rect reports each side that is off and the remaining cases
// still run.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// Where the anchors coincide, size is the rect's own size; where they are apart, it is added to
// the span between them, so a negative size insets the rect.
struct AnchorCase {
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected; // screen pixels
};

class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRect) {
    Screen::SetSize(1000, 500);
    // In the fourth row the anchors span the whole 1000x500 parent, so the size is 1000-20 by
    // 500-40 = 980x460, centred at (500, 250), which puts the corner at (10, 20). The fifth row
    // stretches in x only: 1000-100 = 900 wide, but 30 high, with its bottom edge 10 above the
    // middle, at 260. In the last row position is measured from the point at the pivot's fraction
    // of the anchor span, so a top-left pivot with no offset fills the span exactly.
    const AnchorCase cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 225, 100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {890, 430, 100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 980, 460}},
        {{0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 10}, {-100, 30}, {50, 260, 900, 30}},
        {{0.25f, 0.25f}, {0.75f, 0.75f}, {0, 1}, {0, 0}, {0, 0}, {250, 125, 500, 250}},
    };
    Canvas* canvas = MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->SetEnabled(false);
    for (const AnchorCase& c : cases) {
        RectTransform* rt = UiFactory::Node(canvas->transform(), "Box");
        EXPECT_EQ(rt->Place(c.anchorMin, c.anchorMax, c.position, c.size, c.pivot), rt);
        SCOPED_TRACE(testing::Message() << "expected x " << c.expected.x << " y " << c.expected.y);
        ExpectRect(rt->screenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        // With a single anchor point, the shorter overload must give the same rect as the one
        // taking a minimum and a maximum.
        if (c.anchorMin == c.anchorMax) {
            RectTransform* point = UiFactory::Node(canvas->transform(), "Point")->Place(c.anchorMin, c.position, c.size, c.pivot);
            ExpectRect(point->screenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        }
        // The local rect is measured from the pivot.
        ExpectRect(rt->rect(), -c.pivot.x * c.expected.width, -c.pivot.y * c.expected.height, c.expected.width,
                   c.expected.height);
    }
}

TEST_F(RectTransformTest, ChildrenAreLaidOutInTheirParentsRect) {
    Screen::SetSize(1000, 500);
    Canvas* canvas = MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->SetEnabled(false);
    RectTransform* parent = Box(canvas->transform(), "Parent", 10, 20, 100, 50);
    RectTransform* child = UiFactory::Node(parent->transform(), "Child");
    child->Stretch(10);
    ExpectRect(child->screenRect(), 20, 30, 80, 30);
    // Scaling works about the parent's pivot, here its bottom-left corner (10, 20): the child's
    // inset of 10 becomes 20, giving (30, 40), and its 80x30 becomes 160x60.
    parent->localScale = Vector3(2, 2, 1);
    ExpectRect(child->screenRect(), 30, 40, 160, 60);
}

TEST_F(RectTransformTest, RotationTurnsTheCornersAboutThePivot) {
    Screen::SetSize(1000, 500);
    Canvas* canvas = MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->SetEnabled(false);
    RectTransform* rt = UiFactory::Node(canvas->transform(), "Box");
    rt->sizeDelta = Vector2(100, 50);
    rt->localRotationZ = 90;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Bottom-left (-50, -25) turns counter-clockwise to (25, -50) around the centre (500, 250).
    EXPECT_NEAR(corners[0].x, 525, 1e-3f);
    EXPECT_NEAR(corners[0].y, 200, 1e-3f);
    ExpectRect(rt->screenRect(), 475, 200, 50, 100);
    // Both points tell the turned box from the unturned one. (500, 290) lies only in the turned
    // box, which spans y 200 to 300; (540, 250) lies only in the unturned one, which spans x 450
    // to 550.
    EXPECT_TRUE(rt->ContainsScreenPoint(Vector2(500, 290)));
    EXPECT_FALSE(rt->ContainsScreenPoint(Vector2(540, 250)));
}

TEST_F(RectTransformTest, ScreenPositionsRoundTripThroughRotatedScaledParents) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = Box(canvas->transform(), "Parent", 300, 200, 400, 300);
    parent->localRotationZ = 30;
    // Unequal scales under a rotation make the order of the steps matter, so an inverse that
    // undoes them in the wrong order misses the target.
    parent->localScale = Vector3(1.5f, 0.5f, 1);
    RectTransform* child = Box(parent->transform(), "Child", 0, 0, 40, 40);
    child->SetPosition(Vector2(800, 450));
    EXPECT_NEAR(child->position().x, 800, 1e-2f);
    EXPECT_NEAR(child->position().y, 450, 1e-2f);
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, Vector2(800, 450), local));
    EXPECT_NEAR(local.x, 0, 1e-2f);
    EXPECT_NEAR(local.y, 0, 1e-2f);
}

TEST_F(RectTransformTest, ReparentingKeepsTheScreenRect) {
    Canvas* canvas = MakeCanvas();
    RectTransform* a = Box(canvas->transform(), "A", 100, 100, 400, 400);
    RectTransform* b = Box(canvas->transform(), "B", 900, 300, 600, 200);
    RectTransform* child = UiFactory::Node(a->transform(), "Child");
    child->Stretch(50);
    const Rect before = child->screenRect();
    // The child is 300x300 in A but B is 600x200, so keeping its old offsets would resize it; they
    // have to be worked out anew against B.
    child->SetParent(b->transform(), true);
    EXPECT_EQ(child->transform()->parent(), b->transform());
    const Rect after = child->screenRect();
    ExpectRect(after, before.x, before.y, before.width, before.height);
}

struct ScalerCase {
    int width, height;
    float match, scale;
};

TEST_F(RectTransformTest, ScalerMatchesWidthHeightOrABlend) {
    const ScalerCase cases[] = {
        {1920, 1080, 0.0f, 1.0f},    {960, 540, 0.5f, 0.5f},   {1280, 720, 0.0f, 2.0f / 3.0f},
        {2400, 1080, 0.0f, 1.25f},   {2400, 1080, 1.0f, 1.0f}, {2400, 1080, 0.5f, std::sqrt(1.25f)},
        {1080, 1080, 0.0f, 0.5625f}, {1080, 1080, 1.0f, 1.0f},
    };
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    // With expand on, the smaller factor is taken instead and the match values in the table would
    // not be what decides the scale.
    scaler->expand = false;
    for (const ScalerCase& c : cases) {
        Screen::SetSize(c.width, c.height);
        scaler->matchWidthOrHeight = c.match;
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        EXPECT_NEAR(scaler->scaleFactor(), c.scale, 1e-4f);
        // The canvas covers the screen in canvas units.
        const Rect r = canvas->rectTransform()->rect();
        EXPECT_NEAR(r.width * c.scale, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(r.height * c.scale, static_cast<float>(c.height), 1e-2f);
        ExpectRect(canvas->rectTransform()->screenRect(), 0, 0, static_cast<float>(c.width), static_cast<float>(c.height));
    }
    // Expanding, the smaller of the width and height factors: the whole reference area fits.
    scaler->expand = true;
    // For 720x1280 the factors are 0.375 and about 1.185; taking 0.375 leaves a canvas 1920 wide
    // and about 3413 high.
    const ScalerCase expanding[] = {{2400, 1080, 0.5f, 1.0f}, {720, 1280, 0.5f, 0.375f}, {3440, 1440, 0.5f, 1440.0f / 1080.0f}};
    for (const ScalerCase& c : expanding) {
        Screen::SetSize(c.width, c.height);
        scaler->matchWidthOrHeight = c.match;
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " expanding");
        EXPECT_NEAR(scaler->scaleFactor(), c.scale, 1e-4f);
        const Rect r = canvas->rectTransform()->rect();
        EXPECT_GE(r.width, 1920.0f - 1e-2f);
        EXPECT_GE(r.height, 1080.0f - 1e-2f);
    }
    // Degenerate input falls back to a scale of 1. The NAN case needs its own handling even though
    // both factors are 1, since a NAN weight would carry through the blend.
    EXPECT_FLOAT_EQ(CanvasScaler::ComputeScaleFactor({1920, 1080}, {0, 1080}, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(CanvasScaler::ComputeScaleFactor({1920, 1080}, {1920, 1080}, NAN), 1.0f);
}

// A turning canvas is laid out for 1080x1920 upright, and a widget with a portrait placement takes
// it there and its own back in landscape, whether it was shown or hidden while the screen turned.
TEST_F(RectTransformTest, APortraitPlacementFollowsTheScreenAsItTurns) {
    Canvas* canvas = nullptr;
    RectTransform *shown = nullptr, *hidden = nullptr;
    {
        Engine::BuildScope scope;
        canvas = UiFactory::TurningCanvas("Turning");
        shown = UiFactory::Node(canvas->transform(), "Shown");
        shown->Place(Vector2(1, 0), Vector2(-100, 50), Vector2(400, 200));
        OrientedPlacement::Portrait(shown, Vector2(0.5f, 1), Vector2(0, -80), Vector2(900, 300));
        hidden = UiFactory::Node(canvas->transform(), "Hidden");
        hidden->Place(Vector2(0, 0.5f), Vector2(40, 0), Vector2(300, 300));
        // Only position and scale change here, so the 300x300 size carries over from landscape,
        // and the scale of 0.5 has to be undone on the way back.
        OrientedPlacement::Portrait(hidden, [](RectTransform& r) {
            r.anchoredPosition = Vector2(0, 500);
            r.localScale = Vector3(0.5f, 0.5f, 1);
        });
        hidden->gameObject()->SetActive(false);
    }
    struct Turn {
        int width, height;
        float scale;
        Rect shown, hidden; // screen pixels
    };
    // At 1080x2400 the scale is the smaller of 1080/1080 and 2400/1920, so 1. The shown box then
    // starts at x 540-450 = 90 and y 2400-80-300 = 2020; the hidden one is centred at y 1200+500 =
    // 1700 and is 150 high, so it starts at 1625. The last row returns to landscape and proves
    // that the first placements come back.
    const Turn turns[] = {
        {1920, 1080, 1.0f, {1420, 50, 400, 200}, {40, 390, 300, 300}},
        {1080, 2400, 1.0f, {90, 2020, 900, 300}, {0, 1625, 150, 150}},
        {720, 1280, 720.0f / 1080.0f, {60, 1280 - 380 * 720.0f / 1080.0f, 600, 200}, {0, 1385 * 720.0f / 1080.0f, 100, 100}},
        {1280, 720, 1280.0f / 1920.0f, {1280 - 500 * 1280.0f / 1920.0f, 50 * 1280.0f / 1920.0f, 400 * 1280.0f / 1920.0f, 200 * 1280.0f / 1920.0f},
         {40 * 1280.0f / 1920.0f, 360 - 100, 200, 200}},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(testing::Message() << turn.width << "x" << turn.height);
        hidden->gameObject()->SetActive(false);
        Screen::SetSize(turn.width, turn.height);
        Frame();
        // The widget sleeps through the resize and the frame, and its rect is read with no further
        // frame, so its placement must be right as soon as it is active again.
        hidden->gameObject()->SetActive(true);
        EXPECT_NEAR(canvas->GetComponent<CanvasScaler>()->scaleFactor(), turn.scale, 1e-4f);
        const Rect a = shown->screenRect(), b = hidden->screenRect();
        ExpectRect(a, turn.shown.x, turn.shown.y, turn.shown.width, turn.shown.height);
        ExpectRect(b, turn.hidden.x, turn.hidden.y, turn.hidden.width, turn.hidden.height);
    }
}

TEST_F(RectTransformTest, AWidgetAnchoredToACornerFollowsTheScreen) {
    Canvas* canvas = MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f;
    RectTransform* rt = UiFactory::Node(canvas->transform(), "TopRight");
    rt->Place(Vector2(1, 1), Vector2(-20, -20), Vector2(100, 100)); // the pivot is the anchor
    EXPECT_EQ(rt->pivot, Vector2(1, 1));
    Screen::SetSize(2340, 1080); // a wide phone: the height matches, the width grows
    ExpectRect(rt->screenRect(), 2340 - 120, 1080 - 120, 100, 100);
    Screen::SetSize(960, 540);
    // The scale is 540/1080 = 0.5, so the margin of 20 and the size of 100 shrink to 10 and 50,
    // and the left edge lies 60 pixels from the right side.
    ExpectRect(rt->screenRect(), 960 - 60, 540 - 60, 50, 50);
}

} // namespace
} // namespace hideout::test
