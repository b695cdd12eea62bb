/*
 * Drives two layout components on real engine frames and checks only their visible result: the
 * order of a list's children and the height of a grid. The first test builds a list of three rows,
 * lets the placer insert two windows and reads the children back by name. The second builds the
 * same grid twice with one flag changed, so that the difference between the two heights isolates
 * what the flag does.
 */
#include <gtest/gtest.h>

#include "CrossPromoFixture.h"
#include "crosspromo/AutoIHPlacer.h"
#include "crosspromo/CustomContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace hideout {
namespace {

struct PromotionLayoutTest : test::CrossPromoFixture {
    static std::vector<std::string> Names(Transform* parent) {
        std::vector<std::string> out;
        for (int i = 0; i < parent->childCount(); ++i) out.push_back(parent->GetChild(i)->gameObject()->name());
        return out;
    }
};

TEST_F(PromotionLayoutTest, ThePlacerMovesItsWindowsIntoTheListAfterItsDelay) {
    ScrollRect* list = UiFactory::ScrollView(canvas, "List");
    Transform* content = list->content->transform();
    for (const char* n : {"A", "B", "C"}) UiFactory::Node(content, n)->sizeDelta = Vector2(100, 300);
    list->content->sizeDelta = Vector2(0, 900);
    RectTransform* second = UiFactory::Node(canvas, "PromoSecond");
    RectTransform* last = UiFactory::Node(canvas, "PromoLast");
    auto* placer = list->gameObject()->AddComponent<AutoIHPlacer>();
    placer->scrollRect = list;
    placer->startDelay = 0.5f;
    // The entry with true ends up behind the last row. The one with index 1 lands between A and B,
    // whatever their order in this list.
    placer->items = {{last, 0, true}, {second, 1, false}};
    // The list goes off for one frame and on again, so the steps below count from this activation:
    // 0.3 s is short of the 0.5 s delay, 0.6 s is past it.
    list->gameObject()->SetActive(false);
    t->Frames(1);
    list->gameObject()->SetActive(true);
    t->Seconds(0.3);
    EXPECT_EQ(Names(content), (std::vector<std::string>{"A", "B", "C"}));
    t->Seconds(0.3);
    EXPECT_EQ(Names(content), (std::vector<std::string>{"A", "PromoSecond", "B", "C", "PromoLast"}));
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1.0f, 1e-4) << "held at the top";
}

TEST_F(PromotionLayoutTest, TheGridFitterMakesRoomForChildrenOutsideTheLayout) {
    // Both grids get four laid-out cells, an active card of height 150 and an inactive one of
    // height 400, the cards ignoring the layout. The 400 would show in the difference if inactive
    // children were counted.
    auto build = [&](const std::string& name, bool include) {
        RectTransform* grid = UiFactory::Node(canvas, name);
        grid->gameObject()->AddComponent<GridLayoutGroup>();
        auto* fitter = grid->gameObject()->AddComponent<CustomContentSizeFitter>();
        fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        fitter->SetIncludeIgnoredLayoutElements(include);
        for (int i = 0; i < 4; ++i) UiFactory::Node(grid->transform(), "Cell" + std::to_string(i));
        RectTransform* card = UiFactory::Node(grid->transform(), "Card");
        card->sizeDelta = Vector2(300, 150);
        card->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
        RectTransform* hidden = UiFactory::Node(grid->transform(), "HiddenCard");
        hidden->sizeDelta = Vector2(300, 400);
        hidden->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
        hidden->gameObject()->SetActive(false);
        return grid;
    };
    RectTransform* with = build("With", true);
    RectTransform* without = build("Without", false);
    t->Frames(2);
    // The plain grid must have a height from its cells alone; otherwise the difference below could
    // come from the card in an empty fit.
    EXPECT_GT(without->sizeDelta.y, 0.0f);
    EXPECT_NEAR(with->sizeDelta.y - without->sizeDelta.y, 150.0f, 0.5f);
}

} // namespace
} // namespace hideout
