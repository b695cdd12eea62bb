/*
 * Builds a complete sample screen under one canvas: a timer, a settings column, a scrolling swatch
 * grid, a hide meter, a status line, a joystick and a hint. The outer panels are placed by hand
 * from screen edges or the centre, while layout groups arrange the settings rows and swatches.
 * Values are fixed and no handlers are attached, so the picture is repeatable. The render test
 * finds Play, Locked, Settings Panel and its Title by name, so renaming those objects breaks it.
 */
#include "tests/platform/ui/UiDemo.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace hideout {

GameObject* BuildUiDemoCanvas() {
    // The event system is made here too, so a caller does not need the fixture's MakeCanvas first.
    UiFactory::EventSystem();
    Canvas* canvas = UiFactory::Canvas("Demo Canvas");
    Transform* root = canvas->transform();

    // Top strip: a countdown pill.
    Image* timer = UiFactory::Panel(root, "Timer", UiTheme::panel, 40);
    // With a single anchor, Place uses it as the pivot as well: the offset runs from the top
    // centre of the canvas to the top centre of the pill, 80 to the left and 36 down.
    timer->rectTransform()->Place(Vector2(0.5f, 1), Vector2(-80, -36), Vector2(300, 96));
    Text* time = UiFactory::Label(timer->transform(), "Time", "01:45", UiTheme::headingSize, TextAnchor::MiddleCenter, true);
    time->rectTransform()->Stretch();

    // Settings panel.
    Image* panel = UiFactory::Panel(root, "Settings Panel");
    // On a 1920 by 1080 canvas this covers x 420 to 1340 and y 60 to 900, which leaves 48 units
    // below the timer.
    panel->rectTransform()->Place(Vector2(0.5f, 0.5f), Vector2(-80, -60), Vector2(920, 840));
    auto* column = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->padding = {56, 56, 36, 36};
    column->spacing = 14;
    // Rows keep the heights they set themselves. That is why each row below gives a height and
    // leaves its width at 0 for the column to fill.
    column->childControlHeight = false;
    column->childForceExpandHeight = false;
    Text* title = UiFactory::Label(panel->transform(), "Title", "Settings", UiTheme::titleSize, TextAnchor::MiddleLeft, true);
    title->rectTransform()->sizeDelta = Vector2(0, 90);
    UiFactory::SliderRow(panel->transform(), "Music", "Music", 0, 1, 0.7f);
    // Whole numbers keep this 0 to 100 slider on integer steps, while the music slider above stays
    // continuous.
    UiFactory::SliderRow(panel->transform(), "Effects", "Effects", 0, 100, 35)->SetWholeNumbers(true);
    hideout::Toggle* vibration = UiFactory::Toggle(panel->transform(), "Vibration", "Vibration", true);
    vibration->rectTransform()->sizeDelta = Vector2(0, 80);

    // The row is a bare holder: the column stacks it as one item, and its label and dropdown
    // anchor to its left and right ends. They need 300 + 480 = 780 units, which fits in the 920
    // panel even with 112 of padding taken off.
    RectTransform* qualityRow = UiFactory::Node(panel->transform(), "Quality Row");
    qualityRow->sizeDelta = Vector2(0, 92);
    Text* qualityLabel = UiFactory::Label(qualityRow->transform(), "Label", "Quality", UiTheme::bodySize, TextAnchor::MiddleLeft);
    qualityLabel->rectTransform()->Place(Vector2(0, 0.5f), Vector2::zero(), Vector2(300, 92));
    hideout::Dropdown* quality = UiFactory::Dropdown(qualityRow->transform(), "Quality", {"Low", "Medium", "High"});
    // Index 1 selects Medium, and setting it this way raises no change event.
    quality->SetValueWithoutNotify(1);
    quality->rectTransform()->Place(Vector2(1, 0.5f), Vector2::zero(), Vector2(480, 92));

    RectTransform* nameRow = UiFactory::Node(panel->transform(), "Name Row");
    nameRow->sizeDelta = Vector2(0, 92);
    Text* nameLabel = UiFactory::Label(nameRow->transform(), "Label", "Name", UiTheme::bodySize, TextAnchor::MiddleLeft);
    nameLabel->rectTransform()->Place(Vector2(0, 0.5f), Vector2::zero(), Vector2(300, 92));
    hideout::InputField* name = UiFactory::InputField(nameRow->transform(), "Player Name", "Your name");
    name->SetCharacterLimit(16);
    name->rectTransform()->Place(Vector2(1, 0.5f), Vector2::zero(), Vector2(480, 92));

    RectTransform* buttons = UiFactory::Node(panel->transform(), "Buttons");
    buttons->sizeDelta = Vector2(0, 130);
    hideout::Button* play = UiFactory::Button(buttons->transform(), "Play", "PLAY");
    // The three buttons anchor to the left, middle and right of the row with matching pivots, so
    // the outer two stay flush with its ends at any width. Together they need 750 units.
    play->rectTransform()->Place(Vector2(0, 0.5f), Vector2::zero(), Vector2(250, 116));
    hideout::Button* back = UiFactory::Button(buttons->transform(), "Back", "Back", UiFactory::ButtonStyle::Secondary);
    back->rectTransform()->Place(Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(250, 116));
    hideout::Button* locked = UiFactory::Button(buttons->transform(), "Locked", "Locked", UiFactory::ButtonStyle::Neutral);
    locked->rectTransform()->Place(Vector2(1, 0.5f), Vector2::zero(), Vector2(250, 116));
    // The render test compares this button's brightness with Play, so it has to stay disabled.
    locked->SetInteractable(false);

    // Swatches in a scroll view.
    Image* swatchPanel = UiFactory::Panel(root, "Swatch Panel");
    // On a 1920 wide canvas this covers x 1360 to 1860, 20 units clear of the settings panel and
    // level with it.
    swatchPanel->rectTransform()->Place(Vector2(1, 0.5f), Vector2(-60, -60), Vector2(500, 840));
    Text* swatchTitle =
        UiFactory::Label(swatchPanel->transform(), "Title", "Swatches", UiTheme::headingSize, TextAnchor::MiddleLeft, true);
    swatchTitle->rectTransform()->Place(Vector2(0, 1), Vector2(40, -30), Vector2(420, 70));
    ScrollRect* scroll = UiFactory::ScrollView(swatchPanel->transform(), "Swatches");
    // The view takes 680 of the 840 units from 36 above the bottom, leaving 124 at the top; the
    // title uses the first 100 of those.
    scroll->rectTransform()->Place(Vector2(0.5f, 0), Vector2(0, 36), Vector2(430, 680));
    RectTransform* content = scroll->content.get();
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = Vector2(84, 84);
    grid->spacing = Vector2(14, 14);
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    // Nothing here sizes the content to its cells, so the height is worked out by hand: 36
    // swatches in 4 columns make 9 rows of 84 + 14 = 98, or 882 units. That exceeds the 680 view,
    // so the list scrolls. A change to the count, cell size or spacing must be repeated here.
    content->sizeDelta = Vector2(0, 98.0f * 9);
    for (int i = 0; i < 36; ++i) {
        // Hues step by 10 degrees and stop at 350, as a full turn would repeat the first red. Odd
        // swatches are paler and every third one is darker, which sets neighbours apart.
        const float hue = static_cast<float>(i) / 36.0f;
        RectTransform* cell = UiFactory::Node(content->transform(), "Swatch " + std::to_string(i));
        Image* swatch = cell->gameObject()->AddComponent<Image>();
        swatch->color = Color::HSVToRGB(hue, i % 2 ? 0.55f : 0.85f, i % 3 ? 0.95f : 0.75f, false);
        swatch->cornerRadius = 18;
        swatch->outlineWidth = 3;
        swatch->outlineColor = Color(1, 1, 1, 0.35f);
        cell->gameObject()->AddComponent<hideout::Button>()->targetGraphic = swatch;
    }

    // Hide meter: a radial fill with rich text.
    Image* meterBack = UiFactory::Panel(root, "Hide Meter", UiTheme::panel, 80);
    meterBack->rectTransform()->Place(Vector2(1, 1), Vector2(-60, -24), Vector2(150, 150));
    RectTransform* ring = UiFactory::Node(meterBack->transform(), "Fill");
    // An inset of 14 leaves 122 of the 150 units, and the corner radius of 62 is more than half of
    // that, so the fill is a disc.
    ring->Stretch(14);
    Image* fill = ring->gameObject()->AddComponent<Image>();
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    fill->fillOrigin = Image::RadialTop;
    // The share of the circle that is filled, about 259 degrees from the top. The 72% label is
    // separate fixed text and has to be changed along with it.
    fill->fillAmount = 0.72f;
    fill->cornerRadius = 62;
    fill->color = UiTheme::success;
    RectTransform* hole = UiFactory::Node(meterBack->transform(), "Hole");
    // This smaller disc, 90 across with a radius of 45, covers the middle of the fill and leaves a
    // ring 16 thick.
    hole->Stretch(30);
    hole->gameObject()->AddComponent<Image>()->color = UiTheme::panelSolid;
    hole->GetComponent<Image>()->cornerRadius = 45;
    Text* meterText =
        UiFactory::Label(meterBack->transform(), "Value", "72%", UiTheme::captionSize, TextAnchor::MiddleCenter, true);
    meterText->rectTransform()->Stretch();
    Text* rich = UiFactory::Label(root, "Status", "<b>Hidden</b> from <color=#FF6B6B>3 seekers</color>", UiTheme::bodySize,
                                  TextAnchor::MiddleRight);
    // The right edge stops 236 from the side of the canvas, 26 short of the meter, which takes up
    // 60 to 210.
    rich->rectTransform()->Place(Vector2(1, 1), Vector2(-236, -60), Vector2(620, 80));

    // Movement stick.
    Joystick* stick = UiFactory::Joystick(root, "Joystick");
    stick->rectTransform()->Place(Vector2(0, 0), Vector2(80, 60), UiTheme::joystickSize);
    stick->SetOpacity(0.85f);

    Image* hintPill = UiFactory::Panel(root, "Hint", UiTheme::panel, 30);
    hintPill->rectTransform()->Place(Vector2(0, 1), Vector2(60, -44), Vector2(560, 70));
    // The escaped bytes are the UTF-8 form of a bullet. The space after them also ends the last
    // hex escape.
    Text* hint = UiFactory::Label(hintPill->transform(), "Text", "Drag the stick \xE2\x80\xA2 tap a swatch to paint",
                                  UiTheme::captionSize, TextAnchor::MiddleCenter);
    hint->rectTransform()->Stretch();
    hint->color = UiTheme::textMuted;
    return canvas->gameObject();
}

} // namespace hideout
