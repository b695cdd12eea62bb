/*
 * Drives the UI widgets the way a player would, with presses, drags, keys and typed text, and
 * checks both their state and the notices they raise. Each test builds its widgets on a fresh
 * canvas through UiFactory, subscribes listeners that count or record, and runs a frame before it
 * asks for a screen position to press. Several tests set a value from code and by pointer in turn,
 * because the two paths can differ in whether listeners hear of the change. Expected numbers
 * follow from the sizes and ranges set in the tests, so changing one of those means working the
 * results out again.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "platform/input/PointerTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/core/Utf8.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/ui/UiFixture.h"

namespace hideout::test {
namespace {

class WidgetTest : public UiFixture {
protected:
    // The target is looked up at the moment of the tap, so it must already be on screen under that
    // name. A failed ASSERT leaves only this helper, and the calling test goes on.
    void TapNamed(const std::string& name) {
        auto p = PointerTargets::Find(name);
        ASSERT_TRUE(p.has_value()) << name;
        Tap(*p);
    }
    // Filled by listeners that capture this. GoogleTest builds a new fixture object for each test,
    // so both vectors start empty.
    std::vector<float> floats_;
    std::vector<std::string> strings_;
};

TEST_F(WidgetTest, ButtonsClickOnlyWhenInteractableAndShowTheirState) {
    Canvas* canvas = MakeCanvas();
    Button* button = UiFactory::Button(canvas->transform(), "Go", "Go");
    int clicks = 0;
    button->onClick.Subscribe(nullptr, &clicks, [&clicks] { ++clicks; });
    Frame();
    // Read once and reused for the later taps, as nothing in the test moves the button.
    const Vector2 centre = button->rectTransform()->screenCenter();
    Graphic* look = button->targetGraphic.get();

    Down(0, centre);
    EXPECT_EQ(look->tint(), button->colors.pressedColor); // pressed darkening shows at once
    Up(0, centre);
    EXPECT_EQ(clicks, 1);
    // Thirty frames let the tint finish its change, since the check is for an exact colour. The
    // button stays selected after the click, so it does not go back to its normal colour.
    Frame(30);
    EXPECT_EQ(look->tint(), button->colors.selectedColor);

    button->SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    Frame(30);
    EXPECT_EQ(look->tint(), button->colors.disabledColor);

    button->SetInteractable(true);
    // The group sits on the canvas, above the button. The button's own flag is on again by now, so
    // only the group can be what stops the next tap.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    Tap(centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, SliderValueFromCodeRaisesOnlyOnChange) {
    // The slider is brought to start silently, then given set; raises is how many notices that
    // second call alone may cause.
    struct Case {
        const char* what;
        float min, max;
        bool whole;
        float start, set;
        bool notify;
        float expected;
        int raises;
    };
    // The new value is clamped and rounded before it is compared with the old one. From 0.5, 2.0
    // becomes 1.0 and raises once; from 1.0, 5.0 also becomes 1.0 and raises nothing. With whole
    // numbers, 3.4 becomes 3 again, while 3.6 becomes 4. NAN is dropped and the old value stays.
    const Case cases[] = {
        {"same value", 0, 1, false, 0.5f, 0.5f, true, 0.5f, 0},
        {"new value", 0, 1, false, 0.5f, 0.7f, true, 0.7f, 1},
        {"clamped above", 0, 1, false, 0.5f, 2.0f, true, 1.0f, 1},
        {"clamped to where it is", 0, 1, false, 1.0f, 5.0f, true, 1.0f, 0},
        {"rounds to the same whole number", 0, 10, true, 3, 3.4f, true, 3, 0},
        {"rounds to a new whole number", 0, 10, true, 3, 3.6f, true, 4, 1},
        {"not a number", 0, 1, false, 0.5f, NAN, true, 0.5f, 0},
        {"without notify", 0, 1, false, 0.5f, 0.9f, false, 0.9f, 0},
    };
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slider* slider = UiFactory::Slider(canvas->transform(), "Slider", c.min, c.max, 0);
        slider->SetWholeNumbers(c.whole);
        slider->SetValueWithoutNotify(c.start);
        int raises = 0;
        // Subscribed after the range, rounding and start value are in place, so the setup adds
        // nothing to the count.
        slider->onValueChanged.Subscribe(nullptr, &raises, [&raises](float) { ++raises; });
        if (c.notify)
            slider->SetValue(c.set);
        else
            slider->SetValueWithoutNotify(c.set);
        // This also catches a stored NAN, which compares unequal to everything.
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
        EXPECT_EQ(raises, c.raises);
        // The slider outlives this pass of the loop but raises does not, so the listener that
        // refers to it is removed here.
        slider->onValueChanged.Clear();
    }
}

TEST_F(WidgetTest, SliderFollowsPressAndDragAlongItsTrack) {
    Canvas* canvas = MakeCanvas();
    Slider* slider = UiFactory::Slider(canvas->transform(), "Volume", 0, 1, 0);
    slider->onValueChanged.Subscribe(nullptr, &floats_, [this](float v) { floats_.push_back(v); });
    Frame();
    // Positions are measured along the handle's parent, not the whole slider, because that is the
    // stretch the value is spread over.
    const Rect track = slider->handleRect->parentRect()->screenRect();
    const float y = track.center().y;
    Down(0, Vector2(track.xMin() + track.width * 0.25f, y));
    EXPECT_NEAR(slider->value(), 0.25f, 1e-3f);
    Move(0, Vector2(track.xMin() + track.width * 0.75f, y));
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
    // 300 beyond the right end still gives the maximum, and the drag stays with the slider outside
    // its rectangle.
    Move(0, Vector2(track.xMax() + 300, y));
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Up(0, Vector2(track.xMax() + 300, y));
    // One notice each for the press and the two moves. The release repeats the last position and
    // adds none.
    EXPECT_EQ(floats_.size(), 3u);
    // The handle sits at the value.
    EXPECT_NEAR(slider->handleRect->screenCenter().x, track.xMax(), 1e-2f);
    // The fill grows by its right anchor, which is 1 when the value is at the maximum.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);

    // Whole numbers snap while dragging.
    slider->SetMaxValue(4);
    slider->SetWholeNumbers(true);
    // The maximum is now 4, so 0.6 of the track stands for 0.6 * 4 = 2.4 before rounding.
    Down(0, Vector2(track.xMin() + track.width * 0.6f, y));
    EXPECT_FLOAT_EQ(slider->value(), 2.0f); // 2.4 snaps to 2
    Up(0, Vector2(track.xMin() + track.width * 0.6f, y));
}

TEST_F(WidgetTest, TogglesFlipAndGroupsKeepOneOn) {
    Canvas* canvas = MakeCanvas();
    Toggle* a = UiFactory::Toggle(canvas->transform(), "A", "A", true);
    Toggle* b = UiFactory::Toggle(canvas->transform(), "B", "B");
    // Keeps B clear of A, so that a tap on the centre of one cannot land on the other.
    b->rectTransform()->anchoredPosition = Vector2(0, -200);
    int changes = 0;
    a->onValueChanged.Subscribe(nullptr, &changes, [&changes](bool) { ++changes; });
    Frame();
    Tap(a->rectTransform()->screenCenter());
    EXPECT_FALSE(a->isOn());
    EXPECT_FALSE(a->graphic->enabled());
    // A is already off after the tap, so this call changes nothing and the count stays at 1.
    a->SetIsOn(false);
    EXPECT_EQ(changes, 1);

    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    a->SetGroup(group);
    b->SetGroup(group);
    // A is put on first, so that the tap on B has a member of the group to switch off.
    a->SetIsOn(true);
    Tap(b->rectTransform()->screenCenter());
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    Tap(b->rectTransform()->screenCenter());
    EXPECT_TRUE(b->isOn()); // the last one on stays on
}

// One typing run: typed is pushed in one go and expected is what the filter and the limit let
// through. A limit of 0 means no limit.
struct FieldCase {
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* expected;
};

TEST_F(WidgetTest, InputFieldsFilterTypedTextByContentType) {
    // A minus counts only in front and a decimal point only once, so "3.1.4-5" becomes 3.145. In
    // the Alphanumeric row the underscore, the space and the two-byte letter are dropped and do
    // not use up the limit: abCd9xyz is left and is cut to six, abCd9x.
    const FieldCase cases[] = {
        {InputField::ContentType::Standard, 0, "Hi there!", "Hi there!"},
        {InputField::ContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
        {InputField::ContentType::DecimalNumber, 0, "3.1.4-5", "3.145"},
        {InputField::ContentType::DecimalNumber, 0, "-0.5", "-0.5"},
        {InputField::ContentType::Alphanumeric, 6, "ab_C d9\xC3\xA9xyz", "abCd9x"},
        {InputField::ContentType::Standard, 3, "abcdef", "abc"},
    };
    Canvas* canvas = MakeCanvas();
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.typed);
        InputField* field = UiFactory::InputField(canvas->transform(), "Field", "type here", c.type);
        field->SetCharacterLimit(c.limit);
        std::vector<std::string> seen;
        field->onValueChanged.Subscribe(nullptr, &seen, [&seen](const std::string& t) { seen.push_back(t); });
        Frame();
        Tap(field->rectTransform()->screenCenter());
        ASSERT_TRUE(field->isFocused());
        // Typed text reaches the focused field during the next frame, so the checks have to wait
        // for one.
        UiTextInput::Push(c.typed);
        Frame();
        EXPECT_EQ(field->text(), c.expected);
        EXPECT_EQ(field->textComponent->text(), c.expected);
        // Calling back() on an empty vector is undefined, so the test stops here if nothing was
        // heard.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.expected);
        // Decoding makes this a count of characters, not bytes. Rejected keys raise nothing: the
        // Alphanumeric row types eleven characters and expects six notices.
        EXPECT_EQ(seen.size(), std::u32string(Utf8::Decode(c.expected)).size()); // one notice per accepted key
        // The listener refers to seen, which ends with this pass, so it goes before the field is
        // deactivated and destroyed.
        field->onValueChanged.Clear();
        field->DeactivateInputField();
        // The next pass builds its field in the same way on the same canvas, so this one is
        // removed and a frame run before that field is tapped.
        Object::Destroy(field->gameObject());
        Frame();
    }
}

// A field that selects its text on focus: typing replaces it, Backspace clears it; a listener
// that rewrites the text keeps its rewrite, and the next keystroke (even in the same frame)
// appends to it.
TEST_F(WidgetTest, InputFieldTypesOverItsSelectionAndAfterAListenersRewrite) {
    Canvas* canvas = MakeCanvas();
    InputField* field = UiFactory::InputField(canvas->transform(), "Code", "", InputField::ContentType::Alphanumeric);
    field->SetCharacterLimit(6);
    field->selectAllOnFocus = true;
    std::vector<std::string> seen;
    field->onValueChanged.Subscribe(nullptr, &seen, [&](const std::string& t) {
        // Recorded before the rewrite, so seen holds the text as the field reported it, not the
        // upper-case form.
        seen.push_back(t);
        std::string upper = t;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        field->SetTextWithoutNotify(upper);
    });
    Frame();
    field->SetTextWithoutNotify("FF0000"); // full: without the selection nothing could be typed
    Tap(field->rectTransform()->screenCenter());
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(field->allSelected());
    UiTextInput::Push("ab");
    Frame();
    EXPECT_EQ(field->text(), "AB");
    // The first key replaces the selected FF0000 and reports "a", which the listener turns into
    // "A". The second key is added to that and reports "Ab". Had the field kept its own copy of
    // the text, this would read "ab".
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "Ab"}));
    EXPECT_FALSE(field->allSelected());
    // Focus has to be given up and gained anew, because the selection is made when the field is
    // focused.
    field->DeactivateInputField();
    Tap(field->rectTransform()->screenCenter());
    ASSERT_TRUE(field->allSelected());
    // With everything selected, one Backspace removes both letters and not just the last.
    input().KeyDown(KeyCode::Backspace);
    Frame();
    input().KeyUp(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "");
    // Without the option, typing appends.
    field->DeactivateInputField();
    field->selectAllOnFocus = false;
    field->SetTextWithoutNotify("AB");
    Tap(field->rectTransform()->screenCenter());
    UiTextInput::Push("c");
    Frame();
    EXPECT_EQ(field->text(), "ABC");
}

TEST_F(WidgetTest, InputFieldEditsEndOnReturnOrLosingFocusAndCodeNeverNotifies) {
    Canvas* canvas = MakeCanvas();
    InputField* field = UiFactory::InputField(canvas->transform(), "Hex", "", InputField::ContentType::Alphanumeric);
    int changes = 0;
    field->onValueChanged.Subscribe(nullptr, &changes, [&](const std::string& t) {
        ++changes;
        field->SetText(t + "!"); // rewriting from the handler does not re-enter it; "!" is filtered
    });
    field->onEndEdit.Subscribe(nullptr, &strings_, [this](const std::string& t) { strings_.push_back(t); });
    Frame();
    // Neither setter raises onValueChanged here, unlike the slider, whose SetValue does notify on
    // a change.
    field->SetText("AB");
    field->SetTextWithoutNotify("ABC");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(strings_.empty());
    // The placeholder gives way to any text, including text set from code without an edit.
    EXPECT_FALSE(field->placeholder->enabled());

    Tap(field->rectTransform()->screenCenter());
    UiTextInput::Push("d");
    Frame();
    // The handler's own SetText adds no second notice. It asks for "ABCd!" and the filter brings
    // that back to "ABCd".
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(field->text(), "ABCd");
    input().KeyDown(KeyCode::Backspace);
    Frame();
    input().KeyUp(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "ABC");
    EXPECT_EQ(changes, 2);
    input().KeyDown(KeyCode::Return);
    Frame();
    input().KeyUp(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    // Return reports the finished text once and drops the focus.
    EXPECT_EQ(strings_, (std::vector<std::string>{"ABC"}));

    // Typing while not focused goes nowhere; focus then a press elsewhere ends the edit once.
    UiTextInput::Push("zz");
    Frame();
    EXPECT_EQ(field->text(), "ABC");
    Tap(field->rectTransform()->screenCenter());
    // The request for text input follows the focus: on while a field is being edited, off once the
    // edit has ended.
    EXPECT_TRUE(UiTextInput::wanted());
    Tap(Vector2(10, 10));
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(UiTextInput::wanted());
    // One entry from Return and one from the press elsewhere, though that second edit changed
    // nothing.
    EXPECT_EQ(strings_.size(), 2u);
}

TEST_F(WidgetTest, DropdownPicksFromItsListAndClampsValues) {
    Canvas* canvas = MakeCanvas();
    Dropdown* dropdown = UiFactory::Dropdown(canvas->transform(), "Quality", {"Low", "Medium", "High"});
    std::vector<int> values;
    dropdown->onValueChanged.Subscribe(nullptr, &values, [&values](int v) { values.push_back(v); });
    Frame();
    EXPECT_EQ(dropdown->captionText->text(), "Low");
    TapNamed("Quality");
    ASSERT_TRUE(dropdown->IsExpanded());
    // List entries are found by their index from zero and their text, so "High", the third option,
    // is item 2.
    TapNamed("Item 2: High");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionText->text(), "High");
    EXPECT_EQ(values, (std::vector<int>{2}));
    // The entries stop being pointer targets once the list closes, so a later tap cannot hit a
    // leftover one.
    EXPECT_FALSE(PointerTargets::Find("Item 2: High").has_value());

    // A press beside the list closes it and changes nothing.
    TapNamed("Quality");
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap(Vector2(20, 20));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(values.size(), 1u);

    // 7 is clamped to the last index, 2, which is already chosen, so no notice follows. -3 is
    // clamped to 0, a real change, and adds the second entry to values.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->SetValue(-3);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(values, (std::vector<int>{2, 0}));
}

TEST_F(WidgetTest, ScrollViewsFollowTheDragAndStopAtTheirEnds) {
    Canvas* canvas = MakeCanvas();
    ScrollRect* scroll = UiFactory::ScrollView(canvas->transform(), "List");
    scroll->rectTransform()->sizeDelta = Vector2(600, 400);
    // Clamped movement without inertia makes the content follow the finger exactly and stay put
    // after the release, so positions can be checked against the drag distance.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    RectTransform* content = scroll->content.get();
    // 1000 of content in a view 400 high leaves 600 to scroll, the divisor in the checks below.
    content->sizeDelta = Vector2(0, 1000);
    Button* row = UiFactory::Button(content->transform(), "Row", "Row");
    // Tied to the top edge of the content, so the row is in view at the start and moves along with
    // it.
    row->rectTransform()->anchorMin = row->rectTransform()->anchorMax = row->rectTransform()->pivot = Vector2(0.5f, 1);
    row->rectTransform()->anchoredPosition = Vector2(0, -20);
    int clicks = 0;
    row->onClick.Subscribe(nullptr, &clicks, [&clicks] { ++clicks; });
    Frame(2);
    // The normalized position runs from 1 at the top to 0 at the bottom.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);

    const Vector2 start = row->rectTransform()->screenCenter();
    Down(0, start);
    Move(0, start + Vector2(0, 100));
    Move(0, start + Vector2(0, 200));
    Up(0, start + Vector2(0, 200));
    // The press began on the button, but once it turned into a drag the scroll view took it and
    // the release is no click.
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition.y, 200, 1e-2f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 200.0f / 600.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalScrollbar()->value(), 1.0f - 200.0f / 600.0f, 1e-3f);
    // The scrollbar's size is the visible share of the content, 400 / 1000.
    EXPECT_NEAR(scroll->verticalScrollbar()->size(), 0.4f, 1e-3f);

    // Past the end it stops.
    Down(0, start);
    // The content already stands at 200, so 900 more would take it to 1100; it is held at 1000 -
    // 400 = 600.
    Move(0, start + Vector2(0, 450));
    Move(0, start + Vector2(0, 900));
    Up(0, start + Vector2(0, 900));
    EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-2f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f);

    // The scrollbar moves the content back.
    scroll->verticalScrollbar()->SetValue(1.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-2f);
}

TEST_F(WidgetTest, JoystickDirectionIsClampedAndReturnsToTheCentre) {
    Canvas* canvas = MakeCanvas();
    Joystick* stick = UiFactory::Joystick(canvas->transform(), "Stick");
    Frame();
    const Vector2 centre = stick->rectTransform()->screenCenter(); // radius 150
    struct Case {
        // Offsets are measured from the centre and divided by the radius of 150, so 75 gives 0.5.
        // Beyond the rim only the length is cut: (300, 300) keeps its diagonal and becomes about
        // 0.707 on each axis.
        Vector2 offset;
        Vector2 expected;
    };
    const Case cases[] = {
        {{75, 0}, {0.5f, 0}},
        {{0, -150}, {0, -1}},
        {{300, 0}, {1, 0}},
        {{300, 300}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
    };
    // One press is held through all the cases, so each Move starts from where the last one left
    // the stick.
    Down(2, centre);
    for (const Case& c : cases) {
        Move(2, centre + c.offset);
        EXPECT_NEAR(stick->Direction().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(stick->Direction().y, c.expected.y, 1e-3f);
        EXPECT_LE(stick->Direction().magnitude(), 1.0f + 1e-5f);
    }
    // The last case was beyond the rim, so the handle rests on it at the full radius.
    EXPECT_NEAR(stick->handle->anchoredPosition.magnitude(), 150.0f, 1e-2f);
    Up(2, centre + Vector2(300, 300));
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    EXPECT_EQ(stick->handle->anchoredPosition, Vector2::zero());

    // A second finger cannot take it over; ResetInput lets go.
    Down(0, centre + Vector2(75, 0));
    input().TouchDown(1, centre + Vector2(-75, 0));
    Frame();
    // If the second touch had taken over, the direction would have turned to -0.5.
    EXPECT_EQ(stick->heldPointerId(), 0);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);
    // Both fingers are still down here; the stick lets go without waiting for a release.
    stick->ResetInput();
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    EXPECT_FALSE(stick->isHeld());

    // Axis options and the dead zone shape the input.
    stick->axisOptions = Joystick::AxisOptions::Horizontal;
    stick->deadZone = 0.2f;
    // Both fingers are lifted and frames run, so that the next Down is a new press.
    Up(0, centre);
    input().TouchUp(1, centre);
    Frame(2);
    Down(0, centre + Vector2(15, 100));
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-5f); // 0.1 is inside the dead zone
    Move(0, centre + Vector2(90, 100));
    // 90 / 150 = 0.6 comes through as it is: the dead zone cuts small values off but does not
    // rescale the rest. The offset of 100 on the other axis counts neither as output nor towards
    // the dead zone.
    EXPECT_NEAR(stick->Horizontal(), 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
    Up(0, centre);

    // With no finger on it, the script's joystick drives it.
    stick->axisOptions = Joystick::AxisOptions::Both;
    // This vector has length 1, so clamping leaves it unchanged.
    input().SetVirtualJoystick(Vector2(0.6f, 0.8f));
    Frame();
    EXPECT_NEAR(stick->Direction().x, 0.6f, 1e-5f);
    EXPECT_NEAR(stick->Direction().y, 0.8f, 1e-5f);

    stick->SetOpacity(0.35f);
    EXPECT_FLOAT_EQ(stick->opacity(), 0.35f);
    // The opacity is kept as the alpha of the stick's CanvasGroup, so it applies to the base and
    // the handle together.
    EXPECT_FLOAT_EQ(stick->GetComponent<CanvasGroup>()->alpha, 0.35f);
}

} // namespace
} // namespace hideout::test
