/*
 * Builds the hidden countdown prompt on a canvas that outlives scene changes, and returns the
 * component that drives it. That component sits on the canvas, while the dimming, the fade group
 * and the pausing sit on a child panel, so the panel can be switched on and off without switching
 * off its driver. Each call makes another lasting canvas, so one call is enough for the whole run.
 */
#include "scenes/menus/AdPromptSetup.h"

#include "ads/pacing/AdLoadingPrompt.h"
#include "ads/pacing/PauseOnShow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/OrientedPlacement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTheme.h"

namespace hideout {

namespace {
// Above the game's screens and the loading screen (1000), below the advertisements (32000 and up).
constexpr int kPromptSortOrder = 31000;
// With a centred pivot, the 560 wide card spans 265 to 825 to the right of its anchor.
constexpr float kCardBesideNativeX = 545.0f;
constexpr float kCardAboveNativeY = 200.0f; // upright
} // namespace

AdLoadingPrompt* BuildAdLoadingPrompt() {
    hideout::Canvas* canvas = UiFactory::TurningCanvas("AdPromptCanvas", kPromptSortOrder);
    DontDestroyOnLoad(canvas->gameObject());
    auto* prompt = canvas->gameObject()->AddComponent<AdLoadingPrompt>();

    RectTransform* panel = UiFactory::Node(canvas->transform(), "AdLoadingPanel");
    panel->Stretch();
    Image* dim = panel->gameObject()->AddComponent<Image>();
    dim->color = UiTheme::scrim;
    prompt->Panel = panel->gameObject();
    // On the panel rather than the card, so the group covers the dimming, the card and both texts
    // together.
    prompt->LoadingElement = panel->gameObject()->AddComponent<CanvasGroup>();
    panel->gameObject()->AddComponent<PauseOnShow>();

    Image* card = UiFactory::Panel(panel->transform(), "AdPromptCard", UiTheme::panelSolid);
    card->rectTransform()->sizeDelta = Vector2(560, 420);
    // Right of a native banner that may be up (bottom left, at most 40 % of the screen wide, drawn above).
    card->rectTransform()->anchoredPosition = Vector2(kCardBesideNativeX, 0);
    // Upright, this replaces the whole position, so the sideways shift is dropped as well as the
    // height being raised.
    OrientedPlacement::Portrait(card->rectTransform(), [](RectTransform& r) { r.anchoredPosition = Vector2(0, kCardAboveNativeY); });
    card->gradient = UiTheme::gradient;
    card->outlineWidth = 4.0f;
    card->outlineColor = UiTheme::accent;
    Text* caption =
        UiFactory::Label(card->transform(), "AdInText", "Ad in", UiTheme::headingSize, TextAnchor::MiddleCenter, true);
    caption->color = UiTheme::textMuted;
    caption->rectTransform()->Place(Vector2(0.5f, 1), Vector2(0, -50), Vector2(480, 80), Vector2(0.5f, 1));
    Text* count = UiFactory::Label(card->transform(), "CountdownText", "3 ", 190, TextAnchor::MiddleCenter, true);
    count->color = UiTheme::accent;
    // Keeps the large count on one line.
    count->wrap = false;
    count->rectTransform()->sizeDelta = Vector2(420, 230);
    count->rectTransform()->anchoredPosition = Vector2(0, -45);
    prompt->countdownText = count;

    panel->gameObject()->SetActive(false);
    return prompt;
}

} // namespace hideout
