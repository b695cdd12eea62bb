/*
 * Builds the main menu on one canvas that turns between landscape and upright, and connects its
 * buttons to a MainMenu component on that canvas. Most elements are placed for landscape first and
 * then given a second, upright placement. The settings panel is built last, closed, with its own
 * SettingsMenu component, and MainMenu keeps a reference for opening and closing it. A notice can
 * be left before the scene is built, and the next build shows it once and clears it.
 */
#include "scenes/menus/MainMenuScene.h"

#include <string>
#include <utility>

#include "ads/banners/HideBanner.h"
#include "flow/GameLinks.h"
#include "flow/MainMenu.h"
#include "flow/SettingsMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Transform.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/GamepadShortcut.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OrientedPlacement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/menus/InHouseSetup.h"
#include "scenes/menus/SplashScene.h"

namespace hideout {

namespace {

using Style = UiFactory::ButtonStyle;

// Sets the font size through the child named "Label" that the button factory makes. If that child
// or its Text is missing, the button simply keeps the factory's size.
hideout::Button* MenuButton(Transform* parent, const std::string& name, const std::string& label, Style style, Vector2 size,
                            Vector2 at, float fontSize = UiTheme::bodySize) {
    hideout::Button* b = UiFactory::Button(parent, name, label, style);
    b->rectTransform()->sizeDelta = size;
    b->rectTransform()->anchoredPosition = at;
    if (Transform* labelObject = b->transform()->Find("Label"))
        if (Text* t = labelObject->gameObject()->GetComponent<Text>()) t->fontSize = fontSize;
    return b;
}

// The text is bold from the start, so callers that want a plain line clear the flag afterwards.
Text* Heading(Transform* parent, const std::string& name, const std::string& text, float size, Vector2 at, Vector2 box,
              TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = UiFactory::Label(parent, name, text, size, align, true);
    t->rectTransform()->sizeDelta = box;
    t->rectTransform()->anchoredPosition = at;
    return t;
}

// A slider from 0 to 1 that starts at 1. The factory returns the slider, while the whole row is
// its parent object, so the row is what gets sized and placed. Upright it narrows from 940 to 900
// units because the card shrinks from 1120 to 1000.
hideout::Slider* VolumeRow(Transform* parent, const std::string& rowName, const std::string& sliderName, const std::string& label,
                           float y) {
    hideout::Slider* slider = UiFactory::SliderRow(parent, rowName, label, 0.0f, 1.0f, 1.0f);
    slider->gameObject()->SetName(sliderName);
    RectTransform* row = RectTransform::Of(slider->gameObject()->parentObject());
    row->sizeDelta = Vector2(940, 90);
    row->anchoredPosition = Vector2(0, y);
    OrientedPlacement::Portrait(row, Vector2(0.5f, 0.5f), Vector2(0, y), Vector2(900, 90));
    return slider;
}

// Fills in the panel and the references that SettingsMenu and MainMenu hold to it. Both components
// on the panel sit on the object that is switched on and off, so the banner hiding goes with the
// open panel.
void BuildSettingsPanel(Transform* canvas, MainMenu* menu) {
    RectTransform* panelBG = UiFactory::Node(canvas, "SettingsPanel");
    panelBG->Stretch();
    Image* scrim = panelBG->gameObject()->AddComponent<Image>();
    scrim->color = UiTheme::scrim;
    auto* settings = panelBG->gameObject()->AddComponent<SettingsMenu>();
    panelBG->gameObject()->AddComponent<HideBanner>(); // no banner over the open settings

    Image* card = UiFactory::Panel(panelBG->transform(), "SettingsCard", UiTheme::panelSolid);
    card->rectTransform()->sizeDelta = Vector2(1120, 800);
    OrientedPlacement::Portrait(card, Vector2(0.5f, 0.5f), Vector2(0, 60), Vector2(1000, 800)); // 1080 wide there
    card->gradient = 0.10f;
    card->color.a = 1.0f; // the menu's title must not show through
    Transform* c = card->transform();

    Text* title = Heading(c, "SettingsTitle", "SETTINGS", UiTheme::titleSize, Vector2(0, 315), Vector2(800, 90));
    OrientedPlacement::Portrait(title, Vector2(0.5f, 0.5f), Vector2(0, 315), Vector2(700, 90)); // clear of the close button
    Image* rule = UiFactory::Panel(c, "TitleRule", UiTheme::accent, 3.0f);
    rule->shadowColor = Color::clear();
    rule->outlineWidth = 0.0f;
    rule->raycastTarget = false;
    rule->rectTransform()->sizeDelta = Vector2(120, 6);
    rule->rectTransform()->anchoredPosition = Vector2(0, 255);

    settings->volumeSlider = VolumeRow(c, "MusicRow", "MusicSlider", "Music", 150);
    settings->soundSlider = VolumeRow(c, "SoundRow", "SoundSlider", "Sound", 30);

    // The left edge lines up with the volume rows: -235 minus half of 470 is -470, the edge of a
    // row 940 wide. Upright, -215 gives -450 for a row of 900.
    Text* graphics =
        Heading(c, "GraphicsLabel", "Graphics", UiTheme::bodySize, Vector2(-235, -75), Vector2(470, 60), TextAnchor::MiddleLeft);
    graphics->bold = false;
    // In line with the narrower rows upright.
    OrientedPlacement::Portrait(graphics, Vector2(0.5f, 0.5f), Vector2(-215, -75), Vector2(470, 60));
    const std::vector<std::string> names = QualitySettings::names();
    const float width = 280.0f, gap = 30.0f;
    // Centre of the first button in a row centred on the card. Three levels take 3 * 280 + 2 * 30
    // = 900 units, so the centres are -310, 0 and 310. That also fits the upright card of 1000,
    // while a fourth level would need 1210. With no levels the value goes unused.
    const float left = -(static_cast<float>(names.size()) * width + (static_cast<float>(names.size()) - 1) * gap) / 2 + width / 2;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& level = names[i];
        const float x = left + static_cast<float>(i) * (width + gap);
        hideout::Button* b =
            MenuButton(c, "Quality" + level + "Button", level, Style::Neutral, Vector2(width, 96), Vector2(x, -170));
        Image* marker = UiFactory::Panel(b->transform(), "Quality" + level + "Marker", UiTheme::secondary, UiTheme::buttonRadius);
        marker->shadowColor = Color::clear();
        marker->outlineWidth = 6.0f;
        marker->outlineColor = UiTheme::accent;
        marker->raycastTarget = false;
        marker->rectTransform()->Stretch();
        // Puts the marker ahead of the label among the button's children, so that the label is
        // drawn over it and stays readable.
        marker->transform()->SetSiblingIndex(0);
        // Markers are added in the order of the quality names, so a marker's position in this list
        // equals the index its button passes to OnClick_QualityBtn.
        settings->qualityLevels.push_back(marker->gameObject());
        const int index = static_cast<int>(i);
        b->onClick.Subscribe(settings, b, [settings, index] { settings->OnClick_QualityBtn(index); });
    }

    hideout::Button* close = MenuButton(c, "CloseSettingsButton", "\xE2\x9C\x95", Style::Danger, Vector2(96, 96),
                                        Vector2(490, 330), UiTheme::headingSize);
    close->onClick.Subscribe(menu, &MainMenu::OnClick_CloseSettingsPanel);
    // Keeps the button 22 units from the card's edge in both layouts: 560 - 538 in landscape and
    // 500 - 478 upright.
    OrientedPlacement::Portrait(close, Vector2(0.5f, 0.5f), Vector2(430, 330), Vector2(96, 96));
    hideout::Button* done = MenuButton(c, "SettingsDoneButton", "DONE", Style::Primary, Vector2(360, 110), Vector2(0, -315));
    done->onClick.Subscribe(menu, &MainMenu::OnClick_CloseSettingsPanel);
    GamepadShortcut::Add(close, GamepadButton::B);

    menu->panelBG = panelBG->gameObject();
    // Switched off only after everything is connected, so the menu starts with the settings
    // closed.
    panelBG->gameObject()->SetActive(false);
}

} // namespace

// A static inside a function is created on first use, so other static initialisers can reach it in
// any order. The reference lets callers replace or empty the text in place.
std::string& PendingNotice() {
    static std::string notice;
    return notice;
}

namespace {
// A notice left by a failed scene is for the menu of the same run.
const bool registered = StaticReset::Register([] { PendingNotice().clear(); });
} // namespace

// Holds one notice at a time: a second call before the menu is built replaces the first, and an
// empty text means none. A menu already on screen does not change.
void SetMainMenuNotice(std::string text) { PendingNotice() = std::move(text); }

// The MainMenu component is created before the buttons because each of them subscribes to it.
void BuildMainMenuScene() {
    EnsureLongLivedObjects();
    UiFactory::EventSystem();
    hideout::Canvas* canvas = UiFactory::TurningCanvas("MainMenuCanvas", 0);
    Transform* root = canvas->transform();
    auto* menu = canvas->gameObject()->AddComponent<MainMenu>();
    menu->privacyPolicyLink = GameLinks::PrivacyPolicy();
    menu->moreGamesLink = GameLinks::DeveloperPage();

    BuildMenuBackdrop(root, "MenuBackground");
    Text* title = BuildGameTitle(root, 150.0f);
    // Everything stands below the banner strip at the top (a tablet banner is 270 units tall).
    // Upright, the title and its lines hang from the top and the buttons make one column.
    title->rectTransform()->anchoredPosition = Vector2(0, 170);
    OrientedPlacement::Portrait(title, Vector2(0.5f, 1), Vector2(0, -240), title->rectTransform()->sizeDelta);
    Text* tagline = Heading(root, "Tagline", "Hide in plain sight", UiTheme::bodySize, Vector2(0, 40), Vector2(900, 56));
    tagline->bold = false;
    tagline->color = UiTheme::textMuted;
    OrientedPlacement::Portrait(tagline, Vector2(0.5f, 1), Vector2(0, -450), Vector2(900, 56));
    // The exchange takes the text and leaves an empty one behind, so a later build of the menu
    // does not repeat the notice.
    if (std::string notice = std::exchange(PendingNotice(), {}); !notice.empty()) {
        Text* line = Heading(root, "NoticeText", notice, UiTheme::captionSize, Vector2(0, -20), Vector2(1500, 60));
        line->bold = false;
        line->color = UiTheme::danger;
        OrientedPlacement::Portrait(line, Vector2(0.5f, 1), Vector2(0, -520), Vector2(1000, 90));
    }

    hideout::Button* play = MenuButton(root, "PlayButton", "PLAY", Style::Primary, Vector2(560, 170), Vector2(0, -140), 72.0f);
    play->onClick.Subscribe(menu, &MainMenu::OnClick_PlayBtn);
    GamepadShortcut::Add(play, GamepadButton::A, GamepadButton::Start);
    OrientedPlacement::Portrait(play, Vector2(0.5f, 0.5f), Vector2(0, 180), Vector2(600, 180));

    // In landscape the three buttons stand in a row, 360 apart and 330 wide, which leaves gaps of
    // 30. Upright they form a column with steps of 125 for a height of 104, leaving gaps of 21.
    const Vector2 small(330, 104), column(600, 104);
    hideout::Button* settings = MenuButton(root, "SettingsButton", "Settings", Style::Secondary, small, Vector2(-360, -360));
    settings->onClick.Subscribe(menu, &MainMenu::OnClick_SettingsBtn);
    GamepadShortcut::Add(settings, GamepadButton::Y);
    menu->settingsBtn = settings->gameObject();
    OrientedPlacement::Portrait(settings, Vector2(0.5f, 0.5f), Vector2(0, -40), column);
    hideout::Button* rate = MenuButton(root, "RateUsButton", "Rate Us", Style::Success, small, Vector2(0, -360));
    rate->onClick.Subscribe(menu, &MainMenu::OnClick_RateUs);
    OrientedPlacement::Portrait(rate, Vector2(0.5f, 0.5f), Vector2(0, -165), column);
    hideout::Button* more = MenuButton(root, "MoreGamesButton", "More Games", Style::Neutral, small, Vector2(360, -360));
    more->onClick.Subscribe(menu, &MainMenu::OnClick_MoreGames);
    OrientedPlacement::Portrait(more, Vector2(0.5f, 0.5f), Vector2(0, -290), column);

    hideout::Button* privacy = MenuButton(root, "PrivacyPolicyButton", "Privacy Policy", Style::Neutral, Vector2(300, 64),
                                          Vector2(0, 0), UiTheme::captionSize);
    privacy->gameObject()->GetComponent<Image>()->color = Color(1, 1, 1, 0.08f);
    RectTransform* prt = privacy->rectTransform();
    // Moves the button from the middle to the lower right corner, keeping the size set above. It
    // gets no separate upright placement, so the corner serves both layouts.
    prt->Place(Vector2(1, 0), Vector2(-40, 40), prt->sizeDelta);
    privacy->onClick.Subscribe(menu, &MainMenu::OnClick_PrivacyPolicy);

    BuildMenuPromotion(root);
    // Comes last so that the open panel and its scrim cover everything else on the canvas,
    // including the promotion list.
    BuildSettingsPanel(root, menu);
}

} // namespace hideout
