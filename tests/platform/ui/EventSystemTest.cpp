/*
 * These tests feed touches and mouse input through the event system and check which object gets
 * which event. UiFixture supplies the canvases, the boxes, the input and a Recorder that writes
 * lines such as "B:click" to the shared log_, so most checks compare that log in order. Input is
 * acted on when a frame is stepped, which is why raw input() calls are followed by Frame().
 * Positions are in pixels with y growing upwards, on a screen of 1920 by 1080. The tests go from
 * hit testing through drags, selection and hover to finding widgets by name.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/input/PointerTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectMask2D.h"
#include "tests/platform/ui/UiFixture.h"

namespace hideout::test {
namespace {

// Logged tells whether a line came at all and Count how often it came, for tests where the full
// order of the log does not matter.
class EventSystemTest : public UiFixture {
protected:
    bool Logged(const std::string& line) const { return std::find(log_.begin(), log_.end(), line) != log_.end(); }
    int Count(const std::string& line) const { return static_cast<int>(std::count(log_.begin(), log_.end(), line)); }
};

// The boxes overlap and the tap at (200, 200) lies inside both, so only the sorting rules decide
// the winner: canvas order first, and sibling order within one canvas.
TEST_F(EventSystemTest, TheTopmostTargetWins) {
    struct Case {
        const char* what;
        int orderA, orderB; // sorting orders of the two canvases
        bool bFirstInHierarchy;
        const char* winner;
    };
    const Case cases[] = {
        {"later sibling on top", 0, 0, false, "B"},
        {"earlier sibling below", 0, 0, true, "A"},
        {"higher sorting order wins over hierarchy", 5, 0, false, "A"},
        {"higher sorting order wins", 0, 3, true, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        Canvas* ca = MakeCanvas("CanvasA", c.orderA);
        // Equal orders put both boxes into a single canvas, so that sibling order is what gets
        // compared. Different orders need a canvas each.
        Canvas* cb = c.orderA == c.orderB ? ca : MakeCanvas("CanvasB", c.orderB);
        RectTransform* a = nullptr;
        RectTransform* b = nullptr;
        // The box made first becomes the earlier sibling, and a later sibling lies on top.
        if (c.bFirstInHierarchy) {
            b = Box(cb->transform(), "B", 100, 100, 200, 200);
            a = Box(ca->transform(), "A", 150, 150, 200, 200);
        } else {
            a = Box(ca->transform(), "A", 100, 100, 200, 200);
            b = Box(cb->transform(), "B", 150, 150, 200, 200);
        }
        Record(a);
        Record(b);
        Tap(Vector2(200, 200));
        EXPECT_EQ(log_, (std::vector<std::string>{std::string(c.winner) + ":down", std::string(c.winner) + ":up",
                                                  std::string(c.winner) + ":click"}));
        Object::Destroy(ca->gameObject());
        if (cb != ca) Object::Destroy(cb->gameObject());
        // The frame lets the destruction take effect before the next case builds boxes in the same
        // place.
        Frame();
    }
}

// Three boxes of the same size are stacked. Glass opts out through its image and Ghost through its
// group, so the press falls through both of them to Below.
TEST_F(EventSystemTest, APointerPassesThroughWhatTakesNoRaycasts) {
    Canvas* canvas = MakeCanvas();
    RectTransform* below = Box(canvas->transform(), "Below", 100, 100, 400, 400);
    Record(below);
    RectTransform* glass = Box(canvas->transform(), "Glass", 100, 100, 400, 400);
    Record(glass);
    glass->GetComponent<Image>()->raycastTarget = false;
    RectTransform* ghost = Box(canvas->transform(), "Ghost", 100, 100, 400, 400);
    Record(ghost);
    auto* group = ghost->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Tap(Vector2(300, 300));
    EXPECT_EQ(log_, (std::vector<std::string>{"Below:down", "Below:up", "Below:click"}));

    // A fully transparent raycast target still catches the pointer.
    log_.clear();
    // Only Ghost takes raycasts again, while Glass stays out. Ghost's colour is now fully clear,
    // which shows that hits depend on the raycast settings and not on what can be seen.
    group->blocksRaycasts = true;
    ghost->GetComponent<Image>()->color = Color::clear();
    Tap(Vector2(300, 300));
    EXPECT_TRUE(Logged("Ghost:click"));
    EXPECT_FALSE(Logged("Below:click"));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlerAndMasksClipHits) {
    Canvas* canvas = MakeCanvas();
    RectTransform* button = Box(canvas->transform(), "Button", 100, 100, 300, 100);
    Record(button);
    // The label covers the whole button and is what the raycast hits, but with no handler of its
    // own the events go up to the button.
    RectTransform* label = Box(button->transform(), "Label", 0, 0, 300, 100); // has an image, no handler
    (void)label;
    Tap(Vector2(200, 150));
    EXPECT_EQ(log_, (std::vector<std::string>{"Button:down", "Button:up", "Button:click"}));

    log_.clear();
    RectTransform* view = Box(canvas->transform(), "View", 600, 100, 200, 200, false);
    view->gameObject()->AddComponent<RectMask2D>();
    // The view covers y from 100 to 300 and the item inside it reaches up to 700. A tap at y 500
    // is on the item but outside the mask and must reach nobody, while one at y 200 is inside
    // both.
    RectTransform* item = Box(view->transform(), "Item", 0, 0, 200, 600); // sticks out above the view
    Record(item);
    Tap(Vector2(700, 500));
    EXPECT_TRUE(log_.empty());
    Tap(Vector2(700, 200));
    EXPECT_TRUE(Logged("Item:click"));
}

// The pad handles both the press and the drag, so it still gets its click after dragging. The end
// of the drag comes last, after up and click.
TEST_F(EventSystemTest, DragsStartPastTheThresholdAndReportFrameDeltas) {
    Canvas* canvas = MakeCanvas();
    RectTransform* pad = Box(canvas->transform(), "Pad", 0, 0, 1000, 1000);
    Recorder* rec = Record(pad);
    Down(3, Vector2(500, 500));
    Move(3, Vector2(504, 500)); // under the 10 pixel threshold
    EXPECT_FALSE(Logged("Pad:begin"));
    // The pointer is now 20 pixels from the press, so the drag begins. The first delta is 16, from
    // 504 to 520, because it counts from the previous frame and not from the press.
    Move(3, Vector2(520, 500));
    Move(3, Vector2(520, 530));
    Up(3, Vector2(520, 530));
    EXPECT_EQ(log_,
              (std::vector<std::string>{"Pad:down", "Pad:begin", "Pad:drag", "Pad:drag", "Pad:up", "Pad:click", "Pad:end"}));
    ASSERT_EQ(rec->dragDeltas.size(), 2u);
    EXPECT_EQ(rec->dragDeltas[0], Vector2(16, 0));
    EXPECT_EQ(rec->dragDeltas[1], Vector2(0, 30));
    EXPECT_TRUE(std::all_of(rec->pointerIds.begin(), rec->pointerIds.end(), [](int id) { return id == 3; }));
}

// The button takes the press but the list above it in the hierarchy handles drags. Once the list
// takes over, the button must leave its pressed state and get no click on release, so scrolling a
// list does not set off its items.
TEST_F(EventSystemTest, ADragTakenByAnAncestorCancelsTheClick) {
    Canvas* canvas = MakeCanvas();
    RectTransform* list = Box(canvas->transform(), "List", 0, 0, 1000, 1000);
    Record(list); // handles drags
    RectTransform* item = Box(list->transform(), "Item", 100, 100, 300, 300);
    auto* button = item->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Subscribe(nullptr, &clicks, [&clicks] { ++clicks; });
    Down(0, Vector2(200, 200));
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    // Sixty pixels is well past the drag threshold, and the pointer stays inside the item, so
    // leaving the button cannot be the reason for the missing click.
    Move(0, Vector2(200, 260));
    Up(0, Vector2(200, 260));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Logged("List:begin"));
    EXPECT_TRUE(Logged("List:end"));
    EXPECT_NE(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    // A plain tap afterwards must click again, which shows that the cancelled press left nothing
    // behind.
    Tap(Vector2(200, 200));
    EXPECT_EQ(clicks, 1);
}

// Losing the selection is told to the old object with the position of the press that caused it, so
// a menu can judge where the player pressed.
TEST_F(EventSystemTest, APressElsewhereDeselectsWithThePointerPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* menu = Box(canvas->transform(), "Menu", 100, 100, 300, 300);
    Recorder* rec = Record(menu);
    // It has an image to hit but nothing that can be selected, so pressing it clears the selection
    // and leaves it empty.
    Box(canvas->transform(), "Backdrop", 800, 100, 300, 300);
    RectTransform* other = Box(canvas->transform(), "Other", 1200, 100, 300, 300);
    other->gameObject()->AddComponent<Button>();
    EventSystem* es = EventSystem::current();
    es->SetSelectedGameObject(menu->gameObject());
    EXPECT_EQ(log_, (std::vector<std::string>{"Menu:select"}));

    // Pressing inside the selection keeps it.
    Tap(Vector2(200, 200));
    EXPECT_EQ(Count("Menu:deselect"), 0);
    // Pressing something that cannot be selected loses it, with the press position.
    Tap(Vector2(900, 150));
    EXPECT_EQ(Count("Menu:deselect"), 1);
    EXPECT_EQ(rec->deselectPosition, Vector2(900, 150));
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
    // Pressing a selectable moves the selection there.
    es->SetSelectedGameObject(menu->gameObject());
    Tap(Vector2(1300, 200));
    EXPECT_EQ(Count("Menu:deselect"), 2);
    EXPECT_EQ(es->currentSelectedGameObject(), other->gameObject());
}

// Each pointer id has its own answer: touch 0 is over the panel while touch 1, outside it, is not.
// The mouse, asked for as -1, counts as over nothing until it has moved.
TEST_F(EventSystemTest, PointerOverInterfaceIsAnsweredPerPointer) {
    Canvas* canvas = MakeCanvas();
    Box(canvas->transform(), "Panel", 0, 0, 500, 500);
    EventSystem* es = EventSystem::current();
    input().TouchDown(0, Vector2(100, 100));
    input().TouchDown(1, Vector2(1000, 800));
    Frame();
    EXPECT_TRUE(es->IsPointerOverGameObject(0));
    EXPECT_FALSE(es->IsPointerOverGameObject(1));
    EXPECT_FALSE(es->IsPointerOverGameObject(-1)); // the mouse has not shown up
    input().TouchUp(0, Vector2(100, 100));
    Frame();
    EXPECT_TRUE(es->IsPointerOverGameObject(0)); // still answered in the frame it lifts
    Frame();
    EXPECT_FALSE(es->IsPointerOverGameObject(0));

    input().MouseMove(Vector2(200, 200));
    Frame();
    EXPECT_TRUE(es->IsPointerOverGameObject(-1));
    input().MouseMove(Vector2(900, 900));
    Frame();
    EXPECT_FALSE(es->IsPointerOverGameObject());
}

// The nodes a resting pointer is raycast against are kept while nothing that decides a raycast
// changed: each kind of change must still move the hover to what a new walk finds.
TEST_F(EventSystemTest, ARestingPointerFollowsEveryChangeBelowIt) {
    // The parts of the scene that the cases below change. Both functions of a case are plain
    // function pointers, so their lambdas cannot capture and get everything through this struct.
    struct Scene {
        Canvas *back, *front;
        CanvasGroup* group;
        RectMask2D* mask;
        RectTransform *holder, *under, *top;
    };
    struct Case {
        const char* what;
        void (*setup)(Scene&); // before the pointer comes to rest; may be null
        void (*change)(Scene&);
        const char* hovered;
    };
    // The pointer rests at (180, 180), Top spans 100 to 300 on both axes and Under 0 to 400.
    // Shrinking Top to 50 leaves it 100 to 150, so the pointer falls to Under. Holder is only 150
    // wide and high, so enabling its mask cuts Top off before 180, and growing it to 400 lets Top
    // through again. The scaler and screen cases change the scale of the whole front canvas: at
    // half size Top ends at 150 while Under still reaches 200.
    const Case cases[] = {
        {"nothing", nullptr, [](Scene&) {}, "Top"},
        {"deactivated", nullptr, [](Scene& s) { s.top->gameObject()->SetActive(false); }, "Under"},
        {"activated", [](Scene& s) { s.top->gameObject()->SetActive(false); },
         [](Scene& s) { s.top->gameObject()->SetActive(true); }, "Top"},
        {"image disabled", nullptr, [](Scene& s) { s.top->GetComponent<Image>()->SetEnabled(false); }, "Under"},
        {"raycast target off", nullptr, [](Scene& s) { s.top->GetComponent<Image>()->raycastTarget = false; }, "Under"},
        {"raycast target on", [](Scene& s) { s.top->GetComponent<Image>()->raycastTarget = false; },
         [](Scene& s) { s.top->GetComponent<Image>()->raycastTarget = true; }, "Top"},
        {"moved", nullptr, [](Scene& s) { s.top->anchoredPosition = Vector2(500, 500); }, "Under"},
        {"moved under the pointer", [](Scene& s) { s.top->anchoredPosition = Vector2(500, 500); },
         [](Scene& s) { s.top->anchoredPosition = Vector2(100, 100); }, "Top"},
        {"shrunk", nullptr, [](Scene& s) { s.top->sizeDelta = Vector2(50, 50); }, "Under"},
        {"anchored elsewhere", nullptr, [](Scene& s) { s.top->anchorMin = s.top->anchorMax = Vector2(1, 1); }, "Under"},
        {"pivot moved", nullptr, [](Scene& s) { s.top->pivot = Vector2(1, 1); }, "Under"},
        {"scaled down", nullptr, [](Scene& s) { s.top->localScale = Vector3(0.1f, 0.1f, 1); }, "Under"},
        {"turned", nullptr, [](Scene& s) { s.top->localRotationZ = 180; }, "Under"},
        {"parent moved", nullptr, [](Scene& s) { s.holder->anchoredPosition = Vector2(600, 600); }, "Under"},
        {"group blocks no raycasts", nullptr, [](Scene& s) { s.group->blocksRaycasts = false; }, "Under"},
        {"blocking group disabled", [](Scene& s) { s.group->blocksRaycasts = false; },
         [](Scene& s) { s.group->SetEnabled(false); }, "Top"},
        {"own group ignores a blocking parent",
         [](Scene& s) {
             // Top's own group is added while the parent group blocks, and that alone does not
             // help: the hover stays on Under until ignoreParentGroups is set.
             s.group->blocksRaycasts = false;
             s.top->gameObject()->AddComponent<CanvasGroup>();
         },
         [](Scene& s) { s.top->GetComponent<CanvasGroup>()->ignoreParentGroups = true; }, "Top"},
        {"mask enabled", nullptr, [](Scene& s) { s.mask->SetEnabled(true); }, "Under"},
        {"mask grown", [](Scene& s) { s.mask->SetEnabled(true); },
         [](Scene& s) { s.holder->sizeDelta = Vector2(400, 400); }, "Top"},
        {"reordered", nullptr, [](Scene& s) { s.under->transform()->SetAsLastSibling(); }, "Under"},
        {"reparented", nullptr, [](Scene& s) { s.under->SetParent(s.top->transform(), false); }, "Under"},
        {"destroyed", nullptr, [](Scene& s) { Object::Destroy(s.top->gameObject()); }, "Under"},
        {"covered by a new widget", nullptr, [](Scene& s) { Box(s.holder->transform(), "Cover", 0, 0, 400, 400); }, "Cover"},
        {"canvas order raised", nullptr, [](Scene& s) { s.back->sortingOrder = 5; }, "Back"},
        {"canvas disabled", nullptr, [](Scene& s) { s.front->SetEnabled(false); }, "Back"},
        {"scaler reference", nullptr,
         [](Scene& s) { s.front->GetComponent<CanvasScaler>()->referenceResolution = Vector2(960, 540); }, "Under"},
        {"screen size", nullptr, [](Scene&) { Screen::SetSize(960, 540); }, "Under"},
    };
    const Vector2 at(180, 180);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case changes the screen size, and the layout numbers hold only at 1920 by 1080,
        // so each case starts by setting it.
        Screen::SetSize(1920, 1080);
        Scene s;
        s.back = MakeCanvas("BackCanvas", -1);
        Box(s.back->transform(), "Back", 0, 0, 1920, 1080);
        s.front = MakeCanvas("FrontCanvas", 0);
        s.under = Box(s.front->transform(), "Under", 0, 0, 400, 400);
        s.holder = Box(s.front->transform(), "Holder", 0, 0, 150, 150, false);
        s.group = s.holder->gameObject()->AddComponent<CanvasGroup>();
        s.mask = s.holder->gameObject()->AddComponent<RectMask2D>();
        // The mask starts disabled, because enabled it would hide Top from the pointer before the
        // case has changed anything.
        s.mask->SetEnabled(false);
        s.top = Box(s.holder->transform(), "Top", 100, 100, 200, 200);
        if (c.setup) c.setup(s);
        input().MouseMove(at);
        // The second frame has no new movement, so the pointer is truly at rest and the change has
        // to be noticed without any input.
        Frame(2);
        const PointerEventData* mouse = EventSystem::current()->pointer(-1);
        ASSERT_NE(mouse, nullptr);
        ASSERT_NE(mouse->pointerEnter, nullptr);
        // Every setup takes Top out of the pointer's reach, so a case with a setup must begin on
        // Under. This makes sure the later result comes from the change and was not there already.
        EXPECT_EQ(mouse->pointerEnter->name(), c.setup ? "Under" : "Top");

        c.change(s);
        Frame(); // the pointer stays where it was
        // The pointer data is fetched again after the frame instead of relying on the address from
        // before it.
        mouse = EventSystem::current()->pointer(-1);
        ASSERT_NE(mouse, nullptr);
        ASSERT_NE(mouse->pointerEnter, nullptr);
        EXPECT_EQ(mouse->pointerEnter->name(), c.hovered);
        // The expected name could be right while the kept targets are stale, so the hover is also
        // compared with a raycast on freshly prepared targets.
        UiSystem::Of().PrepareTargets(); // a walk anew
        const GameObject* walked = UiSystem::Of().Raycast(at).gameObject;
        EXPECT_EQ(walked, mouse->pointerEnter);

        Object::Destroy(s.back->gameObject());
        Object::Destroy(s.front->gameObject());
        Frame();
    }
    // The screen size outlives the test, so it is put back after the final case.
    Screen::SetSize(1920, 1080);
}

// Each mouse button is a pointer of its own: button 0 reports id -1 and button 1 reports id -2.
TEST_F(EventSystemTest, MouseButtonsArePointersMinusOneToMinusThree) {
    Canvas* canvas = MakeCanvas();
    Recorder* rec = Record(Box(canvas->transform(), "Panel", 0, 0, 500, 500));
    input().MouseMove(Vector2(250, 250));
    Frame();
    input().MouseButtonDown(0);
    // Pressed and released with no frame between them, the button must still give down, up and
    // click; a fast click is not lost.
    input().MouseButtonUp(0);
    Frame();
    input().MouseButtonDown(1);
    Frame();
    input().MouseButtonUp(1);
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"Panel:down", "Panel:up", "Panel:click", "Panel:down", "Panel:up", "Panel:click"}));
    EXPECT_EQ(rec->pointerIds, (std::vector<int>{-1, -1, -1, -2, -2, -2}));
}

// Find gives a tap position only for a widget that a player could see and hit. Being transparent,
// covered or inactive each makes it return nothing, and the test undoes one obstacle before it
// tries the next.
TEST_F(EventSystemTest, ScriptTapsFindOnlyVisibleReachableWidgets) {
    Canvas* canvas = MakeCanvas();
    Button* play = UiFactory::Button(canvas->transform(), "Play", "Play");
    RectTransform* rt = play->rectTransform();
    rt->anchoredPosition = Vector2(-300, 0);
    int clicks = 0;
    play->onClick.Subscribe(nullptr, &clicks, [&clicks] { ++clicks; });
    Frame();

    auto found = PointerTargets::Find("Play");
    ASSERT_TRUE(found.has_value());
    // The button is anchored to the middle of the screen, so an offset of -300 puts its centre at
    // 960 - 300 = 660, and y stays at 540.
    EXPECT_NEAR(found->x, 960 - 300, 1e-3f);
    EXPECT_NEAR(found->y, 540, 1e-3f);
    EXPECT_FALSE(PointerTargets::Find("Nothing").has_value());
    // A tap there clicks it.
    Tap(*found, 10);
    EXPECT_EQ(clicks, 1);

    auto* group = play->gameObject()->AddComponent<CanvasGroup>();
    // An alpha of zero on the group hides the button from Find, although a clear image colour
    // alone does not keep a widget from catching the pointer.
    group->alpha = 0;
    EXPECT_FALSE(PointerTargets::Find("Play").has_value());
    group->alpha = 1;
    // The cover fills the whole screen as a later sibling, so the button is still active and
    // opaque but a tap would land on the cover.
    RectTransform* cover = Box(canvas->transform(), "Cover", 0, 0, 1920, 1080);
    EXPECT_FALSE(PointerTargets::Find("Play").has_value());
    cover->gameObject()->SetActive(false);
    EXPECT_TRUE(PointerTargets::Find("Play").has_value());
    play->gameObject()->SetActive(false);
    EXPECT_FALSE(PointerTargets::Find("Play").has_value());
}

} // namespace
} // namespace hideout::test

namespace hideout::test {
namespace {

// Turns its event system off from a click handler.
class SwitchOff : public Component, public IPointerClickHandler {
public:
    // It reacts to clicks alone and opts out of frame steps. The target is a plain pointer that is
    // not owned here and must still exist when the click comes.
    explicit SwitchOff(GameObject* target) : target_(target) { receivesFrameSteps_ = false; }
    void OnPointerClick(PointerEventData&) override { target_->SetActive(false); }

private:
    GameObject* target_;
};

// Both touches lift in the same frame and both are over the box. The first click switches the
// event system off while the other release is still waiting, so the event loop has to cope with
// losing its own object halfway through.
TEST_F(EventSystemTest, AHandlerMayTurnTheEventSystemOff) {
    Canvas* canvas = MakeCanvas();
    RectTransform* box = Box(canvas->transform(), "Off", 0, 0, 400, 400);
    box->gameObject()->AddComponent<SwitchOff>(EventSystem::current()->gameObject());
    input().TouchDown(0, Vector2(100, 100));
    input().TouchDown(1, Vector2(200, 200));
    Frame();
    input().TouchUp(0, Vector2(100, 100));
    input().TouchUp(1, Vector2(200, 200));
    Frame();
    EXPECT_EQ(EventSystem::current(), nullptr);
    // One more frame is stepped with no current event system, to show that the engine also runs
    // without one.
    Frame();
}

} // namespace
} // namespace hideout::test
