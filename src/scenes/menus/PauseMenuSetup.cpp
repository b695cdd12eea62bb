/*
 * Assembles the pause menu in code, from the full-screen root down to its buttons. The root
 * carries the scrim image and the behaviours; PauseMenu is added before the card because the
 * buttons subscribe to its methods as they are made. The card gets its landscape position first
 * and a second one for portrait. BuildPauseMenu returns the root object, and PauseMenuPrefab wraps
 * the same build in a callable.
 */
#include "scenes/menus/PauseMenuSetup.h"

#include <string>

#include "ads/banners/HideBanner.h"
#include "ads/natives/NativeAdsController.h"
#include "flow/GameLinks.h"
#include "flow/PauseMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/GamepadShortcut.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/OrientedPlacement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace hideout {

namespace {

constexpr float kCardBesideNativeX = 545.0f;
constexpr float kCardAboveNativeY = 150.0f;

// Sizes and places a factory button within `parent` and returns it, so that the caller can chain
// its click subscription.
hideout::Button* CardButton(Transform* parent, const std::string& name, const std::string& label, UiFactory::ButtonStyle style,
                            Vector2 size, Vector2 at) {
    hideout::Button* b = UiFactory::Button(parent, name, label, style);
    b->rectTransform()->sizeDelta = size;
    b->rectTransform()->anchoredPosition = at;
    return b;
}

} // namespace

GameObject* BuildPauseMenu(Transform* canvasRoot) {
    using Style = UiFactory::ButtonStyle;
    RectTransform* root = UiFactory::Node(canvasRoot, "PauseMenu");
    root->Stretch();
    Image* scrim = root->gameObject()->AddComponent<Image>();
    scrim->color = Color(0.02f, 0.03f, 0.08f, 0.72f);
    auto* menu = root->gameObject()->AddComponent<PauseMenu>();
    root->gameObject()->AddComponent<HideBanner>(); // no banner over the open menu
    menu->moreGamesLink = GameLinks::DeveloperPage();
    root->gameObject()->AddComponent<NativeAdsController>();

    Image* card = UiFactory::Panel(root->transform(), "PauseCard", UiTheme::panelSolid);
    card->rectTransform()->sizeDelta = Vector2(820, 820);
    // Right of the native banner the menu asks for (bottom left, at most 40 % of the screen wide).
    card->rectTransform()->anchoredPosition = Vector2(kCardBesideNativeX, 0);
    // Upright, above it.
    OrientedPlacement::Portrait(card->rectTransform(), [](RectTransform& r) { r.anchoredPosition = Vector2(0, kCardAboveNativeY); });
    card->gradient = 0.10f;
    // Forces the card opaque whatever alpha the theme colour has, so that the scrim does not show
    // through.
    card->color.a = 1.0f;
    Transform* c = card->transform();

    Text* title = UiFactory::Label(c, "PauseTitle", "PAUSED", UiTheme::titleSize, TextAnchor::MiddleCenter, true);
    title->rectTransform()->sizeDelta = Vector2(700, 90);
    title->rectTransform()->anchoredPosition = Vector2(0, 320);

    // Rows are placed by their centres: RESUME covers y 105 to 235 and Restart -30 to 80, which
    // leaves 25 units between them. A new height needs new positions around it.
    hideout::Button* resume = CardButton(c, "ResumeButton", "RESUME", Style::Success, Vector2(560, 130), Vector2(0, 170));
    resume->onClick.Subscribe(menu, &PauseMenu::OnClick_ResumeBtn);
    GamepadShortcut::Add(resume, GamepadButton::Start, GamepadButton::B);
    CardButton(c, "PauseRestartButton", "Restart", Style::Secondary, Vector2(560, 110), Vector2(0, 25))
        ->onClick.Subscribe(menu, &PauseMenu::OnClick_Restart);
    CardButton(c, "PauseHomeButton", "Main Menu", Style::Primary, Vector2(560, 110), Vector2(0, -105))
        ->onClick.Subscribe(menu, &PauseMenu::OnClick_Quit);
    // Two buttons share the last row: 270 wide at x -145 and 145, they cover -280 to -10 and 10 to
    // 280, the same 560 units as the buttons above.
    CardButton(c, "PauseRateUsButton", "Rate Us", Style::Neutral, Vector2(270, 96), Vector2(-145, -270))
        ->onClick.Subscribe(menu, &PauseMenu::OnClick_RateUs);
    CardButton(c, "PauseMoreGamesButton", "More Games", Style::Neutral, Vector2(270, 96), Vector2(145, -270))
        ->onClick.Subscribe(menu, &PauseMenu::OnClick_MoreGames);
    return root->gameObject();
}

// Builds without a parent, a fresh menu at each call; the canvas comes in through Instantiate.
Prefab PauseMenuPrefab() {
    return [] { return BuildPauseMenu(nullptr); };
}

} // namespace hideout
