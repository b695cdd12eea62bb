/*
 * Builds a four second camera flight round the level and the panel from which it can be skipped.
 * The panel's widgets are handed to a TimelineAdsManager on the canvas, while a PlayableDirector
 * holds the flight path and its camera. Both are built for every match, but the director reaches
 * the game mode only when the loading object holds a path, so the mode must exist before
 * BuildOpeningFlyover is called.
 */
#include "scenes/match/OpeningFlyover.h"

#include "ads/pacing/TimelineAdsManager.h"
#include "ads/pacing/VelaPlayable.h"
#include "flow/VelaLoading.h"
#include "match/GameMode.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/match/MatchScene.h"

namespace hideout {

namespace {

constexpr double kFlightSeconds = 4.0;

// Aims from the given spot at (0, 1, 0), so the spot must not be that point itself: the direction
// would have no length.
TransformKey LookingAtCentre(double time, const Vector3& from) {
    return {time, from, Quaternion::LookRotation(Vector3(0, 1, 0) - from)};
}

// Three quarters of a circle round the level's middle, coming down as it goes.
KeyedPath FlightPath() {
    KeyedPath path;
    // Times rise from key to key, and the last uses kFlightSeconds so that path and constant end
    // together. The height drops by 2 on each leg, from 14 to 8; the last leg takes 1.2 seconds
    // instead of 1.4.
    path.keys = {LookingAtCentre(0.0, Vector3(-16, 14, -16)), LookingAtCentre(1.4, Vector3(16, 12, -16)),
                 LookingAtCentre(2.8, Vector3(16, 10, 16)), LookingAtCentre(kFlightSeconds, Vector3(0, 8, 18))};
    return path;
}

// Below the match's top strip at the right: the time flown and the skip pill, on a dark bar that
// keeps the counter readable against the sky.
void BuildSkipBar(Transform* panel, TimelineAdsManager* manager) {
    Image* bar = UiFactory::Panel(panel, "CutsceneBar", Color(0.05f, 0.06f, 0.09f, 0.72f), 50.0f);
    bar->raycastTarget = false; // a tap beside the pill still skips
    // Inside the 560 wide bar the time label covers 20 to 320 and the pill 335 to 555, which
    // leaves a gap of 15. Widening either one needs a wider bar.
    bar->rectTransform()->Place(Vector2(1, 1), Vector2(-40, -200), Vector2(560, 100), Vector2(1, 1));
    Text* duration = UiFactory::Label(bar->transform(), "CutsceneDuration", "00:00 / 00:00", 34.0f, TextAnchor::MiddleCenter);
    duration->rectTransform()->Place(Vector2(0, 0.5f), Vector2(20, 0), Vector2(300, 90), Vector2(0, 0.5f));
    Button* skip = UiFactory::Button(bar->transform(), "SkipCutsceneButton", "SKIP", UiFactory::ButtonStyle::Neutral);
    skip->rectTransform()->Place(Vector2(1, 0.5f), Vector2(-5, 0), Vector2(220, 90), Vector2(1, 0.5f));
    manager->DurationTxt = duration;
    manager->SkipBtn = skip;
}

void BuildPanel() {
    Canvas* canvas = UiFactory::Canvas("CutsceneCanvas", 20);
    auto* manager = canvas->gameObject()->AddComponent<TimelineAdsManager>();
    RectTransform* panel = UiFactory::Node(canvas->transform(), "TimelinePanel");
    panel->Stretch();

    // The whole screen skips; the pill says so.
    Button* big = UiFactory::Button(panel->transform(), "SkipBigButton", "");
    // Made invisible by colour rather than by disabling the image, which stays in place as the
    // button's graphic.
    big->gameObject()->GetComponent<Image>()->color = Color::clear();
    big->gameObject()->GetComponent<Image>()->shadowColor = Color::clear();
    big->rectTransform()->Stretch();
    BuildSkipBar(panel->transform(), manager);

    Image* hintBg = UiFactory::Panel(panel->transform(), "CutsceneHint", Color(0, 0, 0, 0.55f));
    hintBg->raycastTarget = false;
    hintBg->rectTransform()->Place(Vector2(0.5f, 0), Vector2(0, 120), Vector2(900, 100), Vector2(0.5f, 0));
    Text* hint = UiFactory::Label(hintBg->transform(), "HintText", "Tap anywhere to skip the flyover", 36.0f);
    hint->raycastTarget = false;
    hint->rectTransform()->Stretch();

    manager->timelinePanel = panel->gameObject();
    manager->SkipBigBtn = big;
    manager->Tutorial = hintBg->gameObject();
    manager->BgImage = hintBg;
    hintBg->gameObject()->SetActive(false);
    // Only the panel is hidden. The manager sits on the canvas above it, which stays active, so
    // hiding the panel does not switch the manager off.
    panel->gameObject()->SetActive(false);
}

} // namespace

void BuildOpeningFlyover(MatchObjects& m) {
    BuildPanel();
    GameObject* go = GameObject::Create("OpeningFlyover", m.root);
    auto* camera = GameObject::Create("FlyoverCamera", go->transform())->AddComponent<VirtualCamera>();
    camera->SetPriority(0);
    // Disabled from the start, so that it does not compete with the match cameras; the director
    // refers to it through its track.
    camera->SetEnabled(false);
    auto* director = go->AddComponent<PlayableDirector>();
    director->playableAsset.cameraTracks.push_back({camera, FlightPath(), 1000});
    auto* playable = go->AddComponent<VelaPlayable>();
    const VelaLoading* loading = VelaLoading::Instance();
    // False as well when there is no loading object at all.
    playable->PlayAtStart = loading && loading->heldPath();
    if (playable->PlayAtStart) m.mode->openingCutscene = director;
}

} // namespace hideout
