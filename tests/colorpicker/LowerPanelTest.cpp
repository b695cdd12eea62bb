/*
 * Checks the picker's component rows, hex field, mode dropdown and sliders, first as plain
 * functions and then on a built picker. The table tests call the component strategies and the text
 * parsers directly, with no engine running. The fixture tests feed keystrokes, pointer events or
 * mode changes into the widgets, run frames, and read back both the widget texts and the picker's
 * colour. Fields that follow a colour are read only after a frame has run. The persistence tests
 * end one engine and start another, so what the second shows can only have come from the saved
 * record.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "colorpicker/inputs/ColorComponentStrategy.h"
#include "colorpicker/inputs/ColorModeData.h"
#include "colorpicker/inputs/ColorModeDropdown.h"
#include "colorpicker/inputs/ColorSlider.h"
#include "colorpicker/inputs/HexadecimalInputField.h"
#include "colorpicker/inputs/PartialColorInputField.h"
#include "colorpicker/configuration/SerializationManager.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTextInput.h"
#include "tests/colorpicker/PickerFixture.h"

namespace hideout {
namespace {

// This order is also the column order of the value and upper arrays in the table test, so the two
// must change together.
constexpr ColorMode kModes[] = {ColorMode::RGB0_255, ColorMode::RGB0_1, ColorMode::HSV};

// Component values and boundaries of one colour in every mode, and what writing a value gives.
TEST(ColorComponentStrategyTest, ComponentTimesModeTable) {
    // Red, green, blue and alpha all differ, so reading the wrong channel gives a wrong number.
    const HSVColor orange = HSVColor::FromRGB(Color(1.0f, 0.5f, 0.0f, 0.4f)); // h 30°, s 1, v 1
    struct Case {
        ColorComponent component;
        float value[3];
        float upper[3];
    };
    // Alpha 0.4 reads as 0.4 * 255 = 102, as 0.4 itself, and as 40 percent. Green 0.5 reads as
    // 127.5: the strategy does not round, that is left to the slider and the text.
    const Case cases[] = {
        {ColorComponent::RH, {255, 1, 30}, {255, 1, 360}},
        {ColorComponent::GS, {127.5f, 0.5f, 100}, {255, 1, 100}},
        {ColorComponent::BV, {0, 0, 100}, {255, 1, 100}},
        {ColorComponent::A, {102, 0.4f, 40}, {255, 1, 100}},
    };
    for (const Case& c : cases) {
        auto s = ColorComponentStrategy::For(c.component);
        for (int m = 0; m < 3; ++m) {
            SCOPED_TRACE(std::string(ColorComponentName(c.component)) + " in " + std::string(ColorModeName(kModes[m])));
            EXPECT_NEAR(s->GetColorComponent(orange, kModes[m]), c.value[m], 1e-3f);
            // The upper end belongs to the mode as well as the row: row RH ends at 255, 1 or 360.
            EXPECT_EQ(s->GetComponentUpperBoundary(kModes[m]), c.upper[m]);
            // Writing back what was read changes nothing.
            const HSVColor same = s->ChangeComponentInTheColor(c.value[m], orange, kModes[m]);
            EXPECT_NEAR(same.h, orange.h, 1e-4f);
            EXPECT_NEAR(same.s, orange.s, 1e-4f);
            EXPECT_NEAR(same.v, orange.v, 1e-4f);
            EXPECT_NEAR(same.a, orange.a, 1e-4f);
        }
        // A mode outside the three: 0, boundary 0, colour unchanged.
        EXPECT_EQ(s->GetColorComponent(orange, static_cast<ColorMode>(7)), 0.0f);
        EXPECT_EQ(s->GetComponentUpperBoundary(static_cast<ColorMode>(7)), 0.0f);
        // The colour is compared exactly here, because an unknown mode must hand it back untouched
        // and not converted to RGB and back.
        EXPECT_EQ(s->ChangeComponentInTheColor(5, orange, static_cast<ColorMode>(7)), orange);
    }
    // Each row writes only its own component, and keeps alpha.
    auto rh = ColorComponentStrategy::For(ColorComponent::RH);
    // Red goes from 1 to 0 and leaves (0, 0.5, 0). Hue and value change with that, but green and
    // alpha must not.
    const HSVColor blueish = rh->ChangeComponentInTheColor(0, orange, ColorMode::RGB0_255);
    EXPECT_NEAR(blueish.ToRGB().g, 0.5f, 1e-4f);
    EXPECT_NEAR(blueish.a, 0.4f, 1e-6f);
    // Hue is held as a fraction of the circle: 180 / 360 = 0.5.
    EXPECT_NEAR(rh->ChangeComponentInTheColor(180, orange, ColorMode::HSV).h, 0.5f, 1e-6f);
    // Out of range or not finite: unchanged.
    EXPECT_EQ(rh->ChangeComponentInTheColor(400, orange, ColorMode::HSV), orange);
    // The strategy refuses a value above the row's end, such as 400 of 360, and does not clamp it.
    // Clamping typed numbers is the job of ParseComponentInput.
    EXPECT_EQ(rh->ChangeComponentInTheColor(NAN, orange, ColorMode::RGB0_1), orange);
    auto alpha = ColorComponentStrategy::For(ColorComponent::A);
    EXPECT_EQ(alpha->ChangeComponentInTheColor(300, orange, ColorMode::RGB0_255), orange);
    EXPECT_EQ(alpha->ChangeComponentInTheColor(INFINITY, orange, ColorMode::RGB0_1), orange);
    // Gradients: the hue row shows pure hues; saturation over black is drawn at value 0.2; alpha keeps alpha.
    const Color pure = rh->GetColorIfComponentValueIs(120, HSVColor(0, 0, 0, 0.5f), ColorMode::HSV);
    // The colour passed in is black with alpha 0.5, yet 120 degrees gives full green with alpha 1.
    // Otherwise the hue bar would be black for a black colour.
    EXPECT_NEAR(pure.g, 1.0f, 1e-5f);
    EXPECT_EQ(pure.a, 1.0f);
    auto gs = ColorComponentStrategy::For(ColorComponent::GS);
    // At value 0 every saturation would look the same. With the value raised to 0.2, hue 0 and
    // saturation 100 give (0.2, 0, 0).
    const Color lit = gs->GetColorIfComponentValueIs(100, HSVColor(0, 0, 0, 1), ColorMode::HSV);
    EXPECT_NEAR(lit.r, 0.2f, 1e-5f);
    EXPECT_NEAR(alpha->GetColorIfComponentValueIs(0.25f, orange, ColorMode::RGB0_1).a, 0.25f, 1e-6f);
}

// The kept text and the colour are separate results: the text can look like a complete code while
// no colour is given, as for "#ff8800".
TEST(HexInputTest, TypedCodes) {
    struct Case {
        const char* typed;
        const char* kept;
        bool parses;
        Color32 color;
    };
    // Three digits are doubled: F80 becomes FF 88 00, which is 255, 136, 0. With four digits the
    // last one is dropped, so ABCD gives AA BB CC and stays opaque.
    const Case cases[] = {
        {"ff", "FF", false, {}},
        {"f80", "F80", true, Color32(255, 136, 0, 255)},
        {"abcd", "ABCD", true, Color32(170, 187, 204, 255)},
        {"12345g", "12345", false, {}},
        {"ff8800", "FF8800", true, Color32(255, 136, 0, 255)},
        {"", "", false, {}},
        {"#ff8800", "FF8800", false, {}},  // seven typed characters
        {"FF880080", "FF8800", false, {}}, // eight
        {"zz12", "12", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const HexInput h = ParseHexInput(c.typed);
        EXPECT_EQ(h.filtered, c.kept);
        // This has to be an ASSERT, since the lines below read the optional.
        ASSERT_EQ(h.color.has_value(), c.parses);
        if (c.parses) {
            EXPECT_EQ(Color32(*h.color), c.color);
            EXPECT_EQ(h.color->a, 1.0f);
        }
    }
    // 0.5333 * 255 is about 136, hexadecimal 88. Alpha 0.2 leaves no trace in the text.
    EXPECT_EQ(HexText(Color(1.0f, 0.5333f, 0.0f, 0.2f)), "FF8800");
}

// There are two kinds of bad input. Text that is not a plain number counts as 0, while a number
// that is not finite gives no value at all, so the caller can tell it from a real 0.
TEST(ComponentInputTest, ParsesClampsAndRefuses) {
    EXPECT_EQ(ParseComponentInput("300", 255), 255.0f);
    EXPECT_EQ(ParseComponentInput("-4", 255), 0.0f);
    EXPECT_EQ(ParseComponentInput("0.25", 1), 0.25f);
    EXPECT_EQ(ParseComponentInput("", 255), 0.0f);
    EXPECT_EQ(ParseComponentInput("-", 255), 0.0f);
    EXPECT_EQ(ParseComponentInput("1e3", 255), 0.0f);                         // not a plain number
    EXPECT_FALSE(ParseComponentInput("nan", 255).has_value());                // not finite: refused
    EXPECT_FALSE(ParseComponentInput(std::string(60, '9'), 255).has_value()); // too large to hold
    // A half in whole-number mode is shown as 254, not 255.
    EXPECT_EQ(ComponentText(254.5f, true), "254");
    EXPECT_EQ(ComponentText(0.25f, false), "0.25");
}

// The pointers in w belong to the engine of the latest Open. Restart or another Open destroys that
// engine, so widgets must be fetched from w again afterwards.
class LowerPanelTest : public test::PickerTest {
protected:
    ColorPickerWidgets w;
    void Open(bool keepState = false) {
        w = Build([keepState](ColorPicker& p) {
            p.closedOnStart = false;
            p.useColorPreview = false;
            // With these records off, a second Open starts from the same colour and place, and the
            // mode is the one thing keepState can bring back.
            p.serializeColor = p.serializePosition = p.serializeSettings = false;
            p.serializeState = keepState;
        });
    }
    // Typing adds to the text already there: "ff" and then "8800" gives "FF8800". A test that
    // wants an empty field clears it first.
    void Type(InputField* field, const std::string& text) {
        field->ActivateInputField();
        for (char c : text) { // one keystroke a frame, as a person types
            UiTextInput::Push(std::string(1, c));
            engine_->Frames(1);
        }
    }
    // Fields put their text in order after losing focus, so frames must run before the text is
    // read.
    void Unfocus() {
        EventSystem::current()->SetSelectedGameObject(nullptr);
        engine_->Frames(2);
    }
    // The dropdown's value is a position among the modes on offer, not the number of the enum, so
    // the position is looked up first. A mode that is not on offer leaves the dropdown as it was.
    void SetMode(ColorMode mode) {
        const auto& modes = w.colorModeDropdown->modes();
        for (size_t i = 0; i < modes.size(); ++i)
            if (modes[i] == mode) w.colorModeDropdown->GetComponent<Dropdown>()->SetValue(static_cast<int>(i));
        engine_->Frames(1);
    }
    // Rows run from 0 to 3: red or hue, green or saturation, blue or value, alpha. The sliders use
    // the same order.
    std::string FieldText(int row) { return w.fields[size_t(row)]->inputField()->text(); }
    std::string LabelText(int row) { return w.labels[size_t(row)]->GetComponent<Text>()->text(); }
};

TEST_F(LowerPanelTest, RedFieldShows255ThenHueZeroLabelledH) {
    Open();
    w.picker->SetCurrentColorHSV(HSVColor::FromRGB(Color(1, 0, 0, 1)));
    engine_->Frames(1);
    EXPECT_EQ(w.colorModeDropdown->CurrentMode(), ColorMode::RGB0_255);
    EXPECT_EQ(FieldText(0), "255");
    EXPECT_EQ(LabelText(0), "R");
    EXPECT_EQ(w.hexField->inputField()->text(), "FF0000");
    SetMode(ColorMode::HSV);
    EXPECT_EQ(FieldText(0), "0");
    EXPECT_EQ(LabelText(0), "H");
    EXPECT_EQ(LabelText(1), "S");
    EXPECT_EQ(FieldText(1), "100");
    EXPECT_EQ(LabelText(3), "A");
    // The mode also sets what may be typed: whole numbers for degrees, decimals for 0..1, where a
    // value like 0.25 could not be entered otherwise.
    EXPECT_EQ(w.fields[0]->inputField()->contentType(), InputField::ContentType::IntegerNumber);
    SetMode(ColorMode::RGB0_1);
    EXPECT_EQ(FieldText(0), "1");
    EXPECT_EQ(w.fields[0]->inputField()->contentType(), InputField::ContentType::DecimalNumber);
}

TEST_F(LowerPanelTest, NumericFieldClampsAtOnceAndRewritesAfterFocusIsLost) {
    Open();
    InputField* green = w.fields[1]->inputField();
    // The field is cleared without a notice, because an empty text parses as 0 and would be
    // written into the colour.
    green->SetTextWithoutNotify("");
    // The colour follows every keystroke: 3, then 30, then 300, which is cut to 255 and gives
    // green 1.
    Type(green, "300");
    EXPECT_NEAR(w.picker->CurrentColor().g, 1.0f, 1e-5f); // 300 is taken as 255 at once
    EXPECT_EQ(green->text(), "300");                      // the text waits while typing
    Unfocus();
    EXPECT_EQ(green->text(), "255");
    // Not a number: 0 at once, shown once the field is left.
    InputField* red = w.fields[0]->inputField();
    red->SetTextWithoutNotify("");
    Type(red, "-");
    EXPECT_NEAR(w.picker->CurrentColor().r, 0.0f, 1e-5f);
    Unfocus();
    EXPECT_EQ(red->text(), "0");
}

TEST_F(LowerPanelTest, TextSetByTheFieldDoesNotSwallowTheNextKeystroke) {
    Open();
    InputField* hex = w.hexField->inputField();
    hex->SetTextWithoutNotify("");
    // The listener replaces the text between two keystrokes, "f" by "F" and so on. If that marked
    // the typed input as handled, the next character would be lost.
    Type(hex, "f80"); // each keystroke is rewritten upper-case by the field's listener
    EXPECT_EQ(hex->text(), "F80");
    EXPECT_EQ(Color32(w.picker->CurrentColor()), Color32(255, 136, 0, 255));
    // Several characters in one frame are kept too.
    hex->SetTextWithoutNotify("");
    hex->ActivateInputField();
    // All four characters arrive as one string, so the field must take in the whole string and not
    // one character a frame.
    UiTextInput::Push("abcd");
    engine_->Frames(1);
    EXPECT_EQ(hex->text(), "ABCD");
    EXPECT_EQ(Color32(w.picker->CurrentColor()), Color32(170, 187, 204, 255));
}

// A "c" typed into the code is text, not the picker's close key.
TEST_F(LowerPanelTest, TypingIntoAFieldLeavesTheOpenCloseKeyAlone) {
    Open();
    ASSERT_TRUE(w.picker->Isopen());
    w.hexField->inputField()->ActivateInputField();
    // The key stays down while the frame runs, because the picker looks at the keys during the
    // frame.
    InputSystem::Instance().KeyDown(KeyCode::C);
    engine_->Frames(1);
    InputSystem::Instance().KeyUp(KeyCode::C);
    EXPECT_TRUE(w.picker->Isopen());
    // The same key must close the picker once the focus is gone. This shows that the focus held it
    // back before, and not that the key does nothing.
    Unfocus();
    InputSystem::Instance().KeyDown(KeyCode::C);
    engine_->Frames(1);
    InputSystem::Instance().KeyUp(KeyCode::C);
    EXPECT_FALSE(w.picker->Isopen());
}

TEST_F(LowerPanelTest, HexFieldSetsOpaqueColoursAndFollowsOnceLeft) {
    Open();
    // Alpha starts at 0.3 so that the typed code's change to opaque can be seen.
    w.picker->SetCurrentColorHSV(HSVColor(0.5f, 1, 1, 0.3f));
    engine_->Frames(1);
    InputField* hex = w.hexField->inputField();
    hex->SetTextWithoutNotify("");
    Type(hex, "ff");
    EXPECT_EQ(hex->text(), "FF");
    EXPECT_NEAR(w.picker->CurrentColorHSV().h, 0.5f, 1e-6f); // nothing yet
    // On the way FF8 and FF88 both give FF FF 88, FF880 gives nothing, and FF8800 gives the final
    // colour.
    Type(hex, "8800");
    EXPECT_EQ(Color32(w.picker->CurrentColor()), Color32(255, 136, 0, 255)); // alpha 1
    hex->SetTextWithoutNotify("");
    Type(hex, "12345"); // "123" on the way is a code of its own
    // The colour is that of 123, 11 22 33: the fourth digit is dropped and five digits are no
    // code.
    const HSVColor before = w.picker->CurrentColorHSV();
    // The letter is filtered out of the text, and the refused input must not touch the colour,
    // hence the exact comparison.
    Type(hex, "g");
    EXPECT_EQ(hex->text(), "12345");
    EXPECT_EQ(w.picker->CurrentColorHSV(), before);
    Unfocus();
    EXPECT_EQ(hex->text(), "12345"); // left as it is until the colour changes
    w.picker->SetCurrentColorHSV(HSVColor(0, 1, 1, 1));
    engine_->Frames(1);
    EXPECT_EQ(hex->text(), "FF0000");
}

TEST_F(LowerPanelTest, AlphaSliderSnapsToWholeStepsIn0To255AndTapsAreClamped) {
    Open();
    ColorSlider* slider = w.sliders[3];
    ColorSliderHandle* handle = slider->handle();
    ASSERT_NE(handle, nullptr);
    // With a bar of no width every value would put the handle in the same place, and the position
    // check would prove nothing.
    ASSERT_GT(handle->colorBarWidth, 0.0f);
    slider->OnSlide(handle, 0.5f); // 127.5 → 128
    EXPECT_EQ(slider->componentValue, 128.0f);
    EXPECT_NEAR(w.picker->CurrentColorHSV().a, 128.0f / 255.0f, 1e-6f);
    // The handle's position is its distance along the bar less the half width, so value 0 lies at
    // minus colorBarHalfWidth.
    EXPECT_NEAR(handle->localX(), handle->colorBarWidth * (128.0f / 255.0f) - handle->colorBarHalfWidth, 1e-3f);
    // Dragging by a third of a step leaves the value on a whole step.
    PointerEventData drag;
    drag.delta = Vector2(0.3f * handle->colorBarWidth / 255.0f, 0);
    handle->OnDrag(drag);
    const float steps = w.picker->CurrentColorHSV().a * 255.0f;
    // Any whole step will do here; which one the drag ends on is left open.
    EXPECT_NEAR(steps, std::round(steps), 1e-3f);
    slider->OnSlide(handle, NAN); // ignored
    EXPECT_NEAR(w.picker->CurrentColorHSV().a * 255.0f, std::round(steps), 1e-3f);
    // A tap beyond the bar's end (on the handle's overhang) counts as the end.
    RectTransform* r = RectTransform::Of(slider->gameObject());
    PointerEventData tap;
    // Pointer events carry screen positions, so the point 6 units past the end is worked out in
    // the slider's own space and then converted.
    tap.position = r->localToScreen().MultiplyPoint(Vector2(r->rect().width * 0.5f + 6.0f, 0));
    slider->OnPointerClick(tap);
    EXPECT_EQ(w.picker->CurrentColorHSV().a, 1.0f);
    tap.position = r->localToScreen().MultiplyPoint(Vector2(-r->rect().width * 0.5f - 6.0f, 0));
    slider->OnPointerClick(tap);
    EXPECT_EQ(w.picker->CurrentColorHSV().a, 0.0f);
    // In 0..1 it does not snap.
    SetMode(ColorMode::RGB0_1);
    // On the 0..255 scale 0.3 would be 76.5 and move to a whole step, so an unchanged 0.3 shows
    // that snapping is off.
    slider->OnSlide(handle, 0.3f);
    EXPECT_NEAR(w.picker->CurrentColorHSV().a, 0.3f, 1e-6f);
}

TEST_F(LowerPanelTest, SaturationGradientOverBlackIsNotBlack) {
    Open();
    SetMode(ColorMode::HSV);
    w.picker->SetCurrentColorHSV(HSVColor(0, 1, 0, 1));
    engine_->Frames(1);
    Image* img = w.sliders[1]->image();
    ASSERT_TRUE(img->sprite && img->sprite->texture);
    const Texture2D& tex = *img->sprite->texture;
    EXPECT_EQ(tex.width(), 256); // the configuration's slider texture size
    // The last column is saturation 100 at hue 0, drawn at value 0.2, so its red is 0.2 although
    // the colour itself is black.
    EXPECT_NEAR(tex.GetPixel(tex.width() - 1, 0).r, 0.2f, 0.01f);
}

TEST_F(LowerPanelTest, ModeIsSavedAndRestoredOnlyWithSerializeState) {
    Open(true);
    SetMode(ColorMode::HSV);
    Restart();
    Open(true);
    EXPECT_EQ(w.colorModeDropdown->CurrentMode(), ColorMode::HSV);
    EXPECT_EQ(LabelText(0), "H");
    Restart();
    Open(false); // saved, but not read
    EXPECT_EQ(w.colorModeDropdown->CurrentMode(), ColorMode::RGB0_255);
    // A pause writes the mode (and the picker's own record) without waiting for the end.
    SetMode(ColorMode::RGB0_1);
    engine_->engine().SetApplicationPaused(true);
    // The record starts with a mode other than the expected one, so RGB0_1 can only come from the
    // file. The id selects which picker's record is read.
    ColorModeData saved(ColorMode::RGB0_255, kId.ToString());
    ASSERT_TRUE(SerializationManager::Deserialize(saved));
    EXPECT_EQ(saved.GetColorMode(), ColorMode::RGB0_1);
}

TEST_F(LowerPanelTest, SavedModeAmongFewerOffersPicksItsPosition) {
    // The record is written before a picker exists, as if left by an earlier run that offered all
    // three modes.
    SerializationManager::Serialize(ColorModeData(ColorMode::HSV, kId.ToString()));
    config.otherData.includeRGB0_255 = false; // RGB0_1 and HSV on offer
    Open(true);
    ASSERT_EQ(w.colorModeDropdown->modes().size(), 2u);
    // HSV is second of the two modes left, so its position is 1. The record names the mode, and
    // the position is found from the current offer.
    EXPECT_EQ(w.colorModeDropdown->GetComponent<Dropdown>()->value(), 1);
    EXPECT_EQ(w.colorModeDropdown->CurrentMode(), ColorMode::HSV);
    // A record of a mode no longer offered falls back to the first offer.
    Restart();
    // The first engine must have ended by now. Its picker saves its own mode on the way out and
    // would overwrite this record.
    SerializationManager::Serialize(ColorModeData(ColorMode::RGB0_255, kId.ToString()));
    Open(true);
    EXPECT_EQ(w.colorModeDropdown->CurrentMode(), ColorMode::RGB0_1);
}

} // namespace
} // namespace hideout
