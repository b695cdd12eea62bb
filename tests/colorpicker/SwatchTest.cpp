/*
 * Checks the swatch palette: when it scrolls, how it is saved, and how swatches and menus answer
 * mouse and touch. The first tests call the scrolling rule, the arrow step and the record parser
 * directly. The rest build a picker and drive its SwatchController, then compare three views of
 * the palette: the controller's list, the objects under the current layout, and the record on
 * disk. Pointer handlers are called directly, so each test has to keep the order down, up, click
 * that a real press would give.
 */
#include <gtest/gtest.h>

#include "colorpicker/swatches/ColorSwatch.h"
#include "colorpicker/colormath/ColorUtility.h"
#include "colorpicker/configuration/SerializationManager.h"
#include "colorpicker/configuration/StateEncoding.h"
#include "colorpicker/swatches/SwatchController.h"
#include "colorpicker/swatches/SwatchData.h"
#include "colorpicker/swatches/SwatchOperationsPanel.h"
#include "platform/core/Transform.h"
#include "platform/math/Color32.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "tests/colorpicker/PickerFixture.h"

namespace hideout {
namespace {

TEST(SwatchScrollingTest, ThresholdsWithHysteresis) {
    using L = SwatchLayout;
    struct Case {
        L layout;
        size_t count;
        bool now, needed;
    };
    // A list scrolls from 14 swatches and stops at 13. A grid starts at 272 but stops only at 254,
    // so in between the answer depends on the current state: 260 stays off, 255 stays on. The gap
    // keeps the scrollbar from flickering when swatches are added and removed near the limit.
    const Case cases[] = {
        {L::ListLayout, 13, false, false},  {L::ListLayout, 14, false, true},   {L::ListLayout, 13, true, false},
        {L::GridLayout, 271, false, false}, {L::GridLayout, 272, false, true},  {L::GridLayout, 255, true, true},
        {L::GridLayout, 254, true, false},  {L::GridLayout, 260, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwatchController::ScrollingNeeded(c.layout, c.count, c.now), c.needed)
            << int(c.layout) << " " << c.count << " " << c.now;
}

TEST(SwatchScrollingTest, ArrowSteps) {
    EXPECT_EQ(ScrollbarArrow::NextValue(0.1f, false), 0.0f); // 0.1 - (0.173125 - 0.1/640) < 0
    // A step is 0.173125 less value / 640: from 0.5 it is about 0.1723, which leads down to about
    // 0.3277.
    EXPECT_NEAR(ScrollbarArrow::NextValue(0.5f, false), 0.5f - (0.173125f - 0.5f / 640.0f), 1e-6f);
    EXPECT_NEAR(ScrollbarArrow::NextValue(0.0f, true), 0.173125f, 1e-6f);
    // 0.9 plus a step of about 0.17 passes the end, so the result is exactly 1.
    EXPECT_EQ(ScrollbarArrow::NextValue(0.9f, true), 1.0f);
}

TEST(SwatchDataTest, ParsesOnlyWellFormedRecords) {
    SwatchData d(SwatchLayout::ListLayout, true, {Color(1, 0, 0, 1), Color(0, 1, 0, 0.5f)}, "ref");
    StateWriter w(SwatchData::kTypeName);
    d.Write(w);
    auto back = ParseSwatchData(w.Finish());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Layout(), SwatchLayout::ListLayout);
    EXPECT_TRUE(back->SwatchPanelOn());
    ASSERT_EQ(back->Swatches().size(), 2u);
    // Colours are compared as bytes, where alpha 0.5 is 127.5 and becomes 128.
    EXPECT_EQ(Color32(back->Swatches()[1]), Color32(0, 255, 0, 128));
    EXPECT_FALSE(ParseSwatchData(""));
    EXPECT_FALSE(ParseSwatchData("HPST garbage"));
    // This record has all its fields with the right types. Only the layout number is out of range,
    // so the refusal must come from checking the value.
    StateWriter bad(SwatchData::kTypeName);
    bad.Int("layout", 7); // no such layout
    bad.Bool("swatchPanelOn", true);
    bad.IntArray("swatches", {});
    bad.String("reference", "ref");
    EXPECT_FALSE(ParseSwatchData(bad.Finish()));
}

class SwatchPanelTest : public test::PickerTest {
protected:
    // Both w and c point into the current engine and are set again by each Open. Swatches taken
    // from c do not outlive a Restart.
    ColorPickerWidgets w;
    SwatchController* c = nullptr;
    void Open(bool keepState = true) {
        w = Build([keepState](ColorPicker& p) {
            p.closedOnStart = false;
            p.useColorPreview = false;
            p.serializeColor = p.serializePosition = p.serializeSettings = false;
            p.serializeState = keepState;
        });
        c = w.swatches;
        ASSERT_NE(c, nullptr);
    }
    // The colours repeat after seven, so these tests also need equal colours to be kept as
    // separate swatches.
    void Add(int n) {
        for (int i = 0; i < n; ++i) c->AddSwatch(Color(float(i % 7) / 7.0f, 0.5f, 0.2f, 1.0f));
    }
    // The order is read from the objects under the current layout, not from the controller's list,
    // to catch the two drifting apart. Children that are not swatches of a controller are passed
    // over, such as the add button.
    std::vector<Color32> OnScreen() const {
        std::vector<Color32> out;
        Transform* layout = c->layout()->transform();
        for (int i = 0; i < layout->childCount(); ++i)
            if (auto* s = layout->GetChild(i)->gameObject()->GetComponent<ColorSwatch>(); s && s->controller)
                out.push_back(Color32(s->GetColor()));
        return out;
    }
    // The id tells the device: -1 is the left mouse button, -2 the right one, and 0 or more is a
    // finger.
    PointerEventData Pointer(int id, ColorSwatch* s) {
        PointerEventData e;
        e.pointerId = id;
        e.position = RectTransform::Of(s->gameObject())->screenCenter();
        return e;
    }
};

TEST_F(SwatchPanelTest, ListScrollsFrom14AndReturnsToItsStartWhenBackTo13) {
    Open();
    // The layout is chosen first, because the grid would not scroll at 14.
    c->ChangeLayout(SwatchLayout::ListLayout);
    Add(13);
    EXPECT_FALSE(c->IsScrolling());
    Add(1);
    EXPECT_TRUE(c->IsScrolling());
    EXPECT_TRUE(c->scrollUI->gameObject()->activeSelf());
    EXPECT_TRUE(c->scrollRect->vertical);
    c->layout()->anchoredPosition = Vector2(0, 40); // scrolled down a little
    // Going back to 13 turns scrolling off and must also undo the offset, or the list would stay
    // shifted with no way to move it back.
    c->RemoveSwatch(c->swatches()[3]);
    EXPECT_FALSE(c->IsScrolling());
    EXPECT_FALSE(c->scrollUI->gameObject()->activeSelf());
    EXPECT_EQ(c->layout()->anchoredPosition, Vector2(0, 0));
    // A frame passes before the objects are counted, so that the removed swatch is gone from the
    // layout.
    engine_->Frames(1);
    EXPECT_EQ(OnScreen().size(), 13u);
}

TEST_F(SwatchPanelTest, GridScrollsFrom272AndStaysOnDownTo255) {
    Open();
    auto* grid = c->gridLayout->gameObject()->GetComponent<GridLayoutGroup>();
    Add(271);
    EXPECT_FALSE(c->IsScrolling());
    EXPECT_EQ(grid->padding.right, 0.0f);
    Add(1);
    EXPECT_TRUE(c->IsScrolling());
    // The right padding of 20 is there only while the grid scrolls, and it has to go back to 0
    // afterwards.
    EXPECT_EQ(grid->padding.right, 20.0f);
    while (c->swatches().size() > 255) c->RemoveSwatch(c->swatches().back());
    EXPECT_TRUE(c->IsScrolling());
    // This leaves 254, the first count at which a scrolling grid stops.
    c->RemoveSwatch(c->swatches().back());
    EXPECT_FALSE(c->IsScrolling());
    EXPECT_EQ(grid->padding.right, 0.0f);
}

TEST_F(SwatchPanelTest, MoveToFrontShowsAndSavesTheNewOrder) {
    Open();
    const Color A(1, 0, 0, 1), B(0, 1, 0, 1), C(0, 0, 1, 1);
    for (const Color& col : {A, B, C}) c->AddSwatch(col);
    c->MoveSwatchToFirst(c->swatches()[2]);
    engine_->Frames(1);
    // The moved swatch goes in front and the others keep their order: A, B, C becomes C, A, B, not
    // C, B, A.
    const std::vector<Color32> expected{Color32(C), Color32(A), Color32(B)};
    EXPECT_EQ(OnScreen(), expected);
    // The add button keeps its own place, out of the palette.
    EXPECT_EQ(c->swatchAdder()->transform()->parent(), c->adderHolder->transform());
    Restart();
    // The record starts with an empty palette, so the colours compared below can only come from
    // the file.
    SwatchData saved(SwatchLayout::GridLayout, false, {}, kId.ToString());
    ASSERT_TRUE(SerializationManager::Deserialize(saved));
    std::vector<Color32> record;
    for (const Color& col : saved.Swatches()) record.push_back(Color32(col));
    EXPECT_EQ(record, expected);
    // And they come back in that order.
    Open();
    EXPECT_EQ(OnScreen(), expected);
}

// Without a holder of its own the add button follows the last swatch, in either layout.
TEST_F(SwatchPanelTest, WithoutAHolderTheAddButtonFollowsTheLastSwatch) {
    // The holder is taken away before the picker wakes, so the controller never sees one. The
    // search includes inactive objects, because the panel may be hidden at this point.
    w = Build([](ColorPicker& p) {
        p.serializeColor = p.serializePosition = p.serializeSettings = false;
        if (auto* panel = p.gameObject()->GetComponentInChildren<SwatchController>(true)) panel->adderHolder.reset();
    });
    c = w.swatches;
    ASSERT_NE(c, nullptr);
    auto adderIsLast = [this] {
        Transform* layout = c->layout()->transform();
        return layout->GetChild(layout->childCount() - 1) == c->swatchAdder()->transform();
    };
    // With an empty palette the button must already be the last child.
    EXPECT_TRUE(adderIsLast());
    const Color A(1, 0, 0, 1), B(0, 1, 0, 1), C(0, 0, 1, 1);
    for (const Color& col : {A, B, C}) c->AddSwatch(col);
    c->MoveSwatchToFirst(c->swatches()[2]);
    EXPECT_TRUE(adderIsLast());
    // Each layout has its own object, so a change of layout has to move the button along with the
    // swatches.
    c->ChangeLayout(SwatchLayout::ListLayout);
    EXPECT_TRUE(adderIsLast());
    engine_->Frames(1);
    EXPECT_EQ(OnScreen(), (std::vector<Color32>{Color32(C), Color32(A), Color32(B)}));
}

TEST_F(SwatchPanelTest, LayoutAndVisibilityComeBackOnlyWithSerializeState) {
    Open();
    c->AddSwatch(Color(0.2f, 0.4f, 0.6f, 0.8f));
    c->ChangeLayout(SwatchLayout::ListLayout);
    c->Toggle(true);
    Restart();
    Open(true);
    EXPECT_EQ(c->CurrentLayout(), SwatchLayout::ListLayout);
    EXPECT_TRUE(c->IsEnabled());
    // The button that opens the panel must agree with the restored visibility, or its next press
    // would do the wrong thing.
    EXPECT_TRUE(w.swatchesButton->state);
    ASSERT_EQ(c->swatches().size(), 1u);
    Restart();
    Open(false);
    ASSERT_EQ(c->swatches().size(), 1u); // the palette always comes back
    EXPECT_EQ(Color32(c->swatches()[0]->GetColor()), Color32(Color(0.2f, 0.4f, 0.6f, 0.8f)));
    // With serializeState off the layout and visibility fall back to a hidden grid, although the
    // record says otherwise.
    EXPECT_EQ(c->CurrentLayout(), SwatchLayout::GridLayout);
    EXPECT_FALSE(c->IsEnabled());
}

TEST_F(SwatchPanelTest, StateIsSavedWhenTheApplicationPauses) {
    Open();
    c->AddSwatch(Color(0, 1, 1, 1));
    engine_->engine().SetApplicationPaused(true);
    SwatchData saved(SwatchLayout::GridLayout, false, {}, kId.ToString());
    // The engine is still running here, so the record was written by the pause and not by the
    // shutdown.
    ASSERT_TRUE(SerializationManager::Deserialize(saved));
    EXPECT_EQ(saved.Swatches().size(), 1u);
}

TEST_F(SwatchPanelTest, AddButtonSavesThePickersColour) {
    Open();
    w.picker->SetCurrentColorHSV(HSVColor(0.3f, 0.5f, 0.7f, 1.0f));
    // The click is raised on the button itself, so this covers what the click does and not how the
    // pointer reaches it.
    c->swatchAdder()->GetComponent<Button>()->onClick.Raise();
    ASSERT_EQ(c->swatches().size(), 1u);
    EXPECT_EQ(Color32(c->swatches()[0]->GetColor()), Color32(HSVColor(0.3f, 0.5f, 0.7f, 1.0f).ToRGB()));
}

// Mouse: left applies, right opens the menu. Touch: a tap applies, a long press opens the menu.
TEST_F(SwatchPanelTest, SwatchesApplyAndOpenTheirMenuByMouseAndByTouch) {
    Open();
    c->AddSwatch(Color(0, 0, 1, 1));
    c->AddSwatch(Color(0, 1, 0, 1));
    c->Toggle(true);
    engine_->Frames(1);
    ColorSwatch* blue = c->swatches()[0];
    auto left = Pointer(-1, blue);
    blue->OnPointerClick(left);
    EXPECT_EQ(Color32(w.picker->CurrentColor()), Color32(0, 0, 255, 255));

    // The picker is set to red before each attempt, so a blue result can only come from that
    // attempt.
    w.picker->SetCurrentColorHSV(HSVColor(0, 1, 1, 1));
    auto tap = Pointer(0, blue);
    blue->OnPointerDown(tap);
    // Two frames are much shorter than the long press, so the lift counts as a tap.
    engine_->Frames(2);
    blue->OnPointerUp(tap);
    blue->OnPointerClick(tap);
    EXPECT_EQ(Color32(w.picker->CurrentColor()), Color32(0, 0, 255, 255)); // a tap applies
    EXPECT_FALSE(c->OperationsPanel()->IsOpen());

    w.picker->SetCurrentColorHSV(HSVColor(0, 1, 1, 1));
    // The finger's id is not 0, so the long press may not depend on the first finger.
    auto hold = Pointer(3, blue);
    blue->OnPointerDown(hold);
    // The menu must open while the finger is still down, before any lift.
    engine_->Seconds(ColorSwatch::kLongPressSeconds + 0.1);
    EXPECT_TRUE(c->OperationsPanel()->IsOpen());
    EXPECT_EQ(c->OperationsPanel()->swatch(), blue);
    blue->OnPointerUp(hold);
    blue->OnPointerClick(hold); // the lift after a long press applies nothing
    EXPECT_EQ(Color32(w.picker->CurrentColor()), Color32(255, 0, 0, 255));
    // The menu lies below the swatch, on the screen.
    const Rect menu = c->OperationsPanel()->menu->screenRect();
    // Screen y grows upwards, so the menu's top edge lies under the swatch's bottom edge.
    EXPECT_LT(menu.yMax(), RectTransform::Of(blue->gameObject())->screenRect().yMin());
    // A press on "Replace" replaces the swatch with the current colour and closes the menu.
    PointerEventData press;
    press.position = c->OperationsPanel()->replace->screenCenter();
    c->OperationsPanel()->OnPointerDown(press);
    EXPECT_FALSE(c->OperationsPanel()->IsOpen());
    // The picker was still red, because the long press did not apply the blue.
    EXPECT_EQ(Color32(blue->GetColor()), Color32(255, 0, 0, 255));

    // Right button, then "Delete".
    ColorSwatch* green = c->swatches()[1];
    auto right = Pointer(-2, green);
    green->OnPointerClick(right);
    ASSERT_TRUE(c->OperationsPanel()->IsOpen());
    press.position = c->OperationsPanel()->deleteOption->screenCenter();
    c->OperationsPanel()->OnPointerDown(press);
    EXPECT_EQ(c->swatches().size(), 1u);
    // A press outside the choices only closes the menu.
    green = c->swatches()[0];
    // The name now holds the swatch that is left, the former blue one. The event still carries the
    // deleted swatch's position, which does no harm here because the handler is called on the
    // swatch itself.
    green->OnPointerClick(right);
    press.position = Vector2(1, 1);
    c->OperationsPanel()->OnPointerDown(press);
    EXPECT_FALSE(c->OperationsPanel()->IsOpen());
    EXPECT_EQ(c->swatches().size(), 1u);
}

TEST_F(SwatchPanelTest, SettingsMenuSwitchesTheLayout) {
    Open();
    c->Toggle(true);
    // A frame runs first so that the panel is laid out before its screen rectangles are compared.
    engine_->Frames(1);
    SwatchSettingsPanel* settings = w.swatchSettings;
    settings->Open();
    EXPECT_LT(settings->menu->screenRect().yMax(), RectTransform::Of(w.swatchSettingsButton->gameObject())->screenRect().yMin());
    // The check mark shows the layout in use when the menu opens, here the grid it started with.
    EXPECT_TRUE(settings->gridCheckmark->gameObject()->activeSelf());
    EXPECT_FALSE(settings->listCheckmark->gameObject()->activeSelf());
    PointerEventData press;
    press.position = settings->listOption->screenCenter();
    settings->OnPointerDown(press);
    EXPECT_EQ(c->CurrentLayout(), SwatchLayout::ListLayout);
    // The scroll area must be given the list as its content, or scrolling would move the hidden
    // grid.
    EXPECT_EQ(c->scrollRect->content.get(), c->listLayout.get());
    EXPECT_FALSE(c->gridLayout->gameObject()->activeSelf());
}

} // namespace
} // namespace hideout
