/*
 * Checks tweens on widget properties by running a test engine for a counted number of frames and
 * reading the widgets back. A tween is started on a component and advances as frames pass, so the
 * value read depends on how many frames came before. At 0.125 seconds a frame, four frames are
 * half of a one second tween and eight are its end. The cases also cover missing and destroyed
 * targets, and text that is revealed bit by bit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// An eighth is exact in binary, so eight steps add up to exactly 1 and end values can be compared
// without a tolerance.
constexpr double kDt = 0.125;

int Occurrences(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

struct UiTweensTest : ::testing::Test {
    // Must stay above the widget: members are initialized in declaration order, so the engine
    // exists before the object is created.
    test::TestEngine t{kDt};
    GameObject* go = GameObject::Create("Widget");
};

TEST_F(UiTweensTest, ShortcutsMoveTheirPropertyAndTargetTheWidget) {
    auto* group = go->AddComponent<CanvasGroup>();
    auto* image = go->AddComponent<Image>();
    auto* rect = go->AddComponent<RectTransform>();
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    GameObject* child = GameObject::Create("Child", parent->transform());
    image->fillAmount = 0;
    DOFade(group, 0, 1).SetEase(Ease::Linear);
    DOFade(image, 0.5f, 1).SetEase(Ease::Linear);
    // The half way check tells a clamped end from a clamped value: 0 to 1 gives 0.5 there, 0 to 2
    // would already give 1.
    DOFillAmount(image, 2, 1).SetEase(Ease::Linear); // the end is kept within 0..1
    DOScale(rect, 3, 1).SetEase(Ease::Linear);
    DOAnchorPos(rect, Vector2(100, -50), 1).SetEase(Ease::Linear);
    // The target is a world position. With the parent at x 10 the child runs from 10 to 14, passes
    // 12 half way and ends at local x 4.
    DOMove(child->transform(), Vector3(14, 2, 0), 1).SetEase(Ease::Linear);
    DOScale(child->transform(), Vector3(1, 2, 3), 1).SetEase(Ease::Linear);
    EXPECT_TRUE(Tweens::IsTweening(group));
    EXPECT_TRUE(Tweens::IsTweening(rect));
    t.Frames(4);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(image->color.a, 0.75f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
    EXPECT_EQ(rect->localScale, Vector3(2, 2, 2));
    EXPECT_EQ(rect->anchoredPosition, Vector2(50, -25));
    EXPECT_EQ(child->transform()->position(), Vector3(12, 1, 0));
    t.Frames(4);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_EQ(image->fillAmount, 1.0f);
    EXPECT_EQ(rect->localScale, Vector3(3, 3, 3));
    EXPECT_EQ(child->transform()->localPosition(), Vector3(4, 2, 0));
    EXPECT_EQ(child->transform()->localScale(), Vector3(1, 2, 3));
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(UiTweensTest, NullTargetsGiveEmptyTweensAndDestroyedWidgetsAreLeftAlone) {
    Tween none = DOFade(static_cast<CanvasGroup*>(nullptr), 0, 1);
    EXPECT_FALSE(none);
    none.SetEase(Ease::OutBack).Kill();
    EXPECT_FALSE(DOText(nullptr, "x", 1));
    auto* image = go->AddComponent<Image>();
    DOFade(image, 0, 1);
    DOFillAmount(image, 0, 1);
    // Only 0.25 of 1 second has passed, so both tweens are still running when their widget is
    // destroyed.
    t.Frames(2);
    Object::Destroy(go);
    t.Frames(10); // the sanitizer would see a write to the freed image
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(UiTweensTest, TextRevealKeepsRichTextBalancedAtEveryStepInRealTime) {
    auto* text = go->AddComponent<Text>();
    const std::string full = "<color=#FFCC00>Load<b>ing</b></color>...";
    const std::string plain = RichText::StripTags(full);
    text->SetText("");
    bool done = false;
    DOText(text, full, 1).SetEase(Ease::InOutSine).SetUpdate(true).OnComplete([&] { done = true; });
    // With scaled time stopped, the reveal can finish only because SetUpdate(true) put it on real
    // time.
    Time::setTimeScale(0);
    size_t shown = 0;
    std::vector<std::string> seen;
    for (int frame = 0; frame < 9; ++frame) {
        t.Frames(1);
        const std::string& now = text->text();
        seen.push_back(now);
        EXPECT_EQ(Occurrences(now, "<b>"), Occurrences(now, "</b>")) << now;
        EXPECT_EQ(Occurrences(now, "<color"), Occurrences(now, "</color>")) << now;
        const std::string visible = RichText::StripTags(now);
        // Zero means that the visible part is a prefix of "Loading...", so no character is skipped
        // or shown early.
        EXPECT_EQ(plain.compare(0, visible.size(), visible), 0) << now;
        EXPECT_GE(visible.size(), shown) << now;
        shown = visible.size();
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(text->text(), full);
    // Index 3 is the fourth frame, at 0.5 seconds, where InOutSine is also at 0.5.
    EXPECT_EQ(seen[3], "<color=#FFCC00>Load<b>i</b></color>"); // half way on the curve: 5 of 10
}

TEST_F(UiTweensTest, TextRevealWithoutRichTextShowsTagsAsCharacters) {
    auto* text = go->AddComponent<Text>();
    text->richText = false;
    DOText(text, "<b>ab</b>", 0.5f).SetEase(Ease::Linear); // 9 characters over 4 frames
    t.Frames(2);
    EXPECT_EQ(text->text(), "<b>ab"); // 4.5 characters round up
    t.Frames(2);
    EXPECT_EQ(text->text(), "<b>ab</b>");
}

} // namespace
} // namespace hideout
