/*
 * Checks the hue ring and the saturation and value square in the middle of the picker. Taps and
 * drags are sent straight to the drawers and handles, and the tests then read the picker's colour,
 * the handle positions and the drawn texture. The link is tested both ways: input moves the
 * colour, and a colour set by code redraws the square and recolours its handle. No frames are run
 * in between, so these updates have to happen within the call itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "colorpicker/ColorDrawer.h"
#include "colorpicker/ColorSelector.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/colorpicker/PickerFixture.h"

namespace hideout {
namespace {

class MiddlePanelTest : public test::PickerTest {
protected:
    ColorPickerWidgets w;
    // Nothing is restored from saved records, so each test starts from the same state.
    void SetUp() override {
        PickerTest::SetUp();
        w = Build([](ColorPicker& p) {
            p.closedOnStart = false;
            p.serializeColor = p.serializePosition = p.serializeSettings = p.serializeState = false;
        });
    }
    // Clicks a drawer at a point given in its local units.
    void Click(ColorDrawer* drawer, float x, float y) {
        RectTransform* r = drawer->rectTransform();
        PointerEventData e;
        e.position = r->localToScreen().MultiplyPoint(Vector2(x, y));
        drawer->OnPointerClick(e);
    }
};

TEST_F(MiddlePanelTest, RingTapsSetTheHueByAngleAndTheHoleDoesNothing) {
    // Halfway between the two radii, so every tap lands well inside the ring.
    const float mid = (w.hueDrawer->radius() + w.hueDrawer->innerCircleRadius()) * 0.5f;
    struct Case {
        float degrees, hue;
    };
    // Hue is the angle divided by 360, counted from the right towards the top: 45° gives 0.125.
    for (const Case& c : {Case{0, 0}, Case{90, 0.25f}, Case{180, 0.5f}, Case{270, 0.75f}, Case{45, 0.125f}}) {
        const float a = c.degrees * 3.14159265f / 180.0f;
        Click(w.hueDrawer, mid * std::cos(a), mid * std::sin(a));
        EXPECT_NEAR(w.picker->CurrentColorHSV().h, c.hue, 1e-3f) << c.degrees;
        // The handle sits on the middle of the ring in that direction.
        const Vector3 p = w.hueSelector->localPosition();
        // Both sides go through atan2, which returns angles from -π to π; 270° would otherwise be
        // compared with -90°.
        EXPECT_NEAR(std::atan2(p.y, p.x), std::atan2(std::sin(a), std::cos(a)), 1e-3f) << c.degrees;
        EXPECT_NEAR(std::hypot(p.x, p.y), w.hueSelector->distanceFromCenter(), 1e-2f);
    }
    const HSVColor before = w.picker->CurrentColorHSV();
    Click(w.hueDrawer, 0, 0);                            // the hole
    Click(w.hueDrawer, w.hueDrawer->radius() + 5.0f, 0); // outside the ring
    EXPECT_EQ(w.picker->CurrentColorHSV(), before);
    // The centre has no direction. A tap there is ignored, but the same point set by code is
    // accepted and turns the hue from 0.125 to 0.
    w.hueSelector->SelectPosition(Vector3::zero()); // by code: hue 0
    EXPECT_EQ(w.picker->CurrentColorHSV().h, 0.0f);
}

TEST_F(MiddlePanelTest, SquareTapsAndDragsSetSaturationAndValue) {
    const float half = w.svSelector->squareHalfSize();
    ASSERT_GT(half, 0.0f);
    struct Case {
        float x, y, s, v;
    };
    // Each axis runs from -half to half and maps to 0..1 as (x + half) / (2 × half), so x = half ×
    // 0.5 gives saturation 0.75.
    for (const Case& c :
         {Case{half, half, 1, 1}, Case{-half, -half, 0, 0}, Case{0, 0, 0.5f, 0.5f}, Case{half * 0.5f, -half, 0.75f, 0}}) {
        Click(w.svDrawer, c.x, c.y);
        EXPECT_NEAR(w.picker->CurrentColorHSV().s, c.s, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(w.picker->CurrentColorHSV().v, c.v, 1e-3f) << c.x << "," << c.y;
    }
    // A drag past the right edge: saturation 1, the handle on the edge.
    PointerEventData drag;
    // Ten half-widths pass the edge from wherever the handle stands.
    drag.delta = Vector2(half * 10.0f, 0.0f);
    w.svSelector->OnDrag(drag);
    EXPECT_FLOAT_EQ(w.picker->CurrentColorHSV().s, 1.0f);
    EXPECT_NEAR(w.svSelector->localPosition().x, half, 1e-3f);
}

TEST_F(MiddlePanelTest, SquareIsRedrawnForTheHueAndTheHandleContrasts) {
    w.picker->SetCurrentColorHSV(HSVColor(1.0f / 3.0f, 0.2f, 1.0f, 1.0f)); // bright green-ish
    Image* square = w.svDrawer->image();
    ASSERT_TRUE(square->sprite && square->sprite->texture);
    const Texture2D& tex = *square->sprite->texture;
    const int n = tex.width();
    EXPECT_EQ(square->sprite->name, "SVDrawer");
    struct Texel {
        int i, j;
    };
    // Two corners and one point off the diagonal; the last would expose swapped axes, as its
    // saturation is about 0.5 and its value about 0.25.
    for (const Texel& t : {Texel{0, 0}, Texel{n - 1, n - 1}, Texel{n / 2, n / 4}}) {
        // The divisor is n, not n - 1, so the last texel stands just below 1. Saturation runs
        // along i and value along j, whatever the current colour's own saturation and value are.
        const Color want = HSVColor(1.0f / 3.0f, float(t.i) / float(n), float(t.j) / float(n), 1).ToRGB();
        const Color got = tex.GetPixel(t.i, t.j);
        EXPECT_NEAR(got.r, want.r, 1.5f / 255.0f) << t.i << "," << t.j;
        EXPECT_NEAR(got.g, want.g, 1.5f / 255.0f) << t.i << "," << t.j;
    }
    // White handle over a bright colour turns to its inverse (black); over a dark one it is white again.
    EXPECT_EQ(w.svSelector->self()->color, w.svSelector->inverseColor);
    w.picker->SetCurrentColorHSV(HSVColor(0.0f, 1.0f, 0.1f, 1.0f));
    EXPECT_EQ(w.svSelector->self()->color, w.svSelector->normalColor);
    // With the adjustment off, even full white, the brightest colour, leaves the handle in its
    // normal colour.
    w.picker->adjustSVSelectorColorBasedOnBrightness = false;
    w.picker->SetCurrentColorHSV(HSVColor(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(w.svSelector->self()->color, w.svSelector->normalColor);
}

} // namespace
} // namespace hideout
