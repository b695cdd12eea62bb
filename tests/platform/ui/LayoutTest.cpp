/*
 * Builds small widget trees with layout groups and fitters, runs the layout and compares the
 * resulting rects with sums worked out by hand. The settings have to be in place before the layout
 * runs, and rects are read only afterwards. Some tests call the layout step directly, others let a
 * whole frame do it. Screen rects are given by their lower left corner, so stacking from the top
 * means subtracting from the upper edge.
 */
#include <gtest/gtest.h>

#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/ui/UiFixture.h"

namespace hideout::test {
namespace {

// Allows an error of 0.01 in each value, since positions come out of float sums.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-2f);
    EXPECT_NEAR(r.y, y, 1e-2f);
    EXPECT_NEAR(r.width, w, 1e-2f);
    EXPECT_NEAR(r.height, h, 1e-2f);
}

class LayoutTest : public UiFixture {
protected:
    // A child left at the default flexible height of -1 takes no share of spare space and keeps
    // its preferred height.
    RectTransform* Child(RectTransform* parent, const std::string& name, float preferredHeight, float flexibleHeight = -1) {
        RectTransform* rt = UiFactory::Node(parent->transform(), name);
        auto* le = rt->gameObject()->AddComponent<LayoutElement>();
        le->preferredHeight = preferredHeight;
        le->flexibleHeight = flexibleHeight;
        return rt;
    }
};

TEST_F(LayoutTest, VerticalGroupStacksPreferredSizesAndGivesTheRestToFlexibleChildren) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = Box(canvas->transform(), "Panel", 760, 240, 400, 600);
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 10, 10};
    group->spacing = 5;
    // Otherwise A and B could be given part of the spare height as well, and C would not get all
    // of it.
    group->childForceExpandHeight = false;
    RectTransform* a = Child(panel, "A", 100);
    RectTransform* b = Child(panel, "B", 50);
    RectTransform* c = Child(panel, "C", 0, 1);
    RectTransform* skipped = Child(panel, "Hidden", 1000);
    // An inactive child must add neither its 1000 pixels nor another gap, or C would have no room
    // left.
    skipped->gameObject()->SetActive(false);
    UiSystem::Of().UpdateLayout();
    // From the top (y 840) down: 10 padding, A 100, 5, B 50, 5, C takes the remaining 420.
    ExpectRect(a->screenRect(), 770, 730, 380, 100);
    ExpectRect(b->screenRect(), 770, 675, 380, 50);
    ExpectRect(c->screenRect(), 770, 250, 380, 420);
    // Axis 1 is the vertical one. The total is 180, because the 420 pixels that C receives are
    // spare space and not part of what the group prefers.
    const LayoutSizes s = group->GetLayoutSizes(1);
    EXPECT_FLOAT_EQ(s.preferred, 10 + 100 + 5 + 50 + 5 + 0 + 10);
}

TEST_F(LayoutTest, HorizontalGroupWithoutControlCentresChildrenAtTheirOwnSize) {
    Canvas* canvas = MakeCanvas();
    RectTransform* row = Box(canvas->transform(), "Row", 100, 100, 500, 200);
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // With control and expansion off, the group only places the children, and their size stays the
    // one set in sizeDelta.
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    group->spacing = 10;
    group->childAlignment = TextAnchor::MiddleCenter;
    RectTransform* kids[3];
    for (int i = 0; i < 3; ++i) {
        kids[i] = UiFactory::Node(row->transform(), "Kid");
        kids[i]->sizeDelta = Vector2(100, 40);
    }
    UiSystem::Of().UpdateLayout();
    // 3 x 100 + 2 x 10 = 320 wide, centred in 500: starts 90 in.
    for (int i = 0; i < 3; ++i) ExpectRect(kids[i]->screenRect(), 190.0f + 110.0f * static_cast<float>(i), 180, 100, 40);
}

TEST_F(LayoutTest, GridFillsRowsOfFixedColumnsAndAFitterTakesItsHeight) {
    Canvas* canvas = MakeCanvas();
    RectTransform* content = UiFactory::Node(canvas->transform(), "Content");
    // Pinned to the top left corner, so a change of height moves only the lower edge and the cells
    // keep their distance from the top.
    content->anchorMin = content->anchorMax = content->pivot = Vector2(0, 1);
    // The height of 10 is only a start value that the fitter must replace.
    content->sizeDelta = Vector2(400, 10);
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = Vector2(100, 50);
    grid->spacing = Vector2(10, 10);
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    auto* fit = content->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(UiFactory::Node(content->transform(), "Cell"));
    Frame();
    // Seven cells in three columns need three rows: 3 x 50 plus two gaps of 10 is 170.
    EXPECT_FLOAT_EQ(content->rect().height, 3 * 60 - 10);
    // Cell 4 is column 1 of row 1, counted from the top-left corner (0, 1080).
    ExpectRect(cells[4]->screenRect(), 110, 1080 - 60 - 50, 100, 50);
    // Index 6 is column 0 of row 2, alone in the last row, and its top edge lies 120 below the
    // corner.
    ExpectRect(cells[6]->screenRect(), 0, 1080 - 120 - 50, 100, 50);
}

TEST_F(LayoutTest, FittersSizeToTextAndAspect) {
    Canvas* canvas = MakeCanvas();
    Text* label = UiFactory::Label(canvas->transform(), "Label", "Hide and seek", 40);
    label->wrap = false;
    auto* fit = label->gameObject()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    // The ratio of 2 has to turn the height of 10 into 300 / 2 = 150.
    RectTransform* wide = Box(canvas->transform(), "Wide", 0, 0, 300, 10);
    auto* aspect = wide->gameObject()->AddComponent<AspectRatioFitter>();
    aspect->aspectMode = AspectRatioFitter::AspectMode::WidthControlsHeight;
    aspect->aspectRatio = 2;
    RectTransform* holder = Box(canvas->transform(), "Holder", 0, 0, 1000, 500, false);
    RectTransform* inside = UiFactory::Node(holder->transform(), "Inside");
    auto* fitIn = inside->gameObject()->AddComponent<AspectRatioFitter>();
    fitIn->aspectMode = AspectRatioFitter::AspectMode::FitInParent;
    // A square in a 1000 x 500 parent is limited by the height. It becomes 500 x 500, and centring
    // leaves 250 on either side.
    fitIn->aspectRatio = 1;
    Frame();
    // Keeps the next check meaningful: two widths of zero would also be equal.
    EXPECT_GT(label->preferredWidth(), 100.0f);
    EXPECT_NEAR(label->rectTransform()->rect().width, label->preferredWidth(), 1e-3f);
    EXPECT_NEAR(wide->rect().height, 150, 1e-3f);
    ExpectRect(inside->screenRect(), 250, 0, 500, 500);
}

} // namespace
} // namespace hideout::test
