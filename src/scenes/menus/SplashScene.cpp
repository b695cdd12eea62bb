/*
 * Builds the splash scene and the objects that outlive it: sound, ads, level catalogue, loading
 * screen and outside services. BuildSplashScene first lets EnsureLongLivedObjects create whatever
 * is absent, then adds the outside services, and only then its own canvas and the Splash
 * component. Each long-lived part is guarded by its class's Instance(), which is what keeps a
 * later call from building it twice. The backdrop and title builders are shared by the splash and
 * the loading screen and are open to other menus.
 */
#include "scenes/menus/SplashScene.h"

#include "ads/AdsCalling.h"
#include "ads/banners/BannerTutorial.h"
#include "ads/banners/HideBannerHandler.h"
#include "ads/config/VelaAds.h"
#include "ads/config/VelaConfigLoader.h"
#include "ads/natives/NativeLoadingManager.h"
#include "ads/networks/AdmobAdsManager.h"
#include "ads/networks/AppLovinAdsManager.h"
#include "ads/networks/LevelPlayAdsManager.h"
#include "ads/pacing/AdLoadingPrompt.h"
#include "ads/pacing/TimerAdManager.h"
#include "analytics/AppTracking.h"
#include "analytics/FirebaseAnalytic.h"
#include "analytics/GDPRScript.h"
#include "analytics/GetRegion.h"
#include "analytics/SolarEngineAnalytics.h"
#include "analytics/TenjinAnalytics.h"
#include "device/AppstoreHandler.h"
#include "device/PopupView.h"
#include "device/PreemptANRs.h"
#include "flow/SceneLoader.h"
#include "flow/SoundManager.h"
#include "flow/Splash.h"
#include "flow/VelaLoading.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/GamepadShortcut.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/OrientedPlacement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "crosspromo/IHAdsManager.h"
#include "scenes/AssetPath.h"
#include "scenes/menus/BannerHideSetup.h"
#include "scenes/menus/AdPromptSetup.h"
#include "scenes/menus/InHouseSetup.h"
#include "scenes/levels/LevelScenes.h"

namespace hideout {

namespace {

constexpr Color kNight{0.07f, 0.10f, 0.22f, 1.0f};
// The loading screen's column on the right of the network native banner.
constexpr float kLoadingColumnX = 540.0f;
// Centred on x 540, a width of 760 makes the column run from 160 to 920, so it stays in the right
// half of the screen.
constexpr float kLoadingColumnWidth = 760.0f;

// Gives null when the asset path cannot be resolved, so a sound that is not there leaves an empty
// clip instead of stopping the build.
std::shared_ptr<AudioClip> LoadSound(const char* file) {
    const auto path = AssetPath(std::string("sounds/") + file);
    return path ? AudioClip::Load(*path) : nullptr;
}

// Creates one child object per source, so that music, effects and clicks have separate settings. A
// null `file` leaves the source without a clip, as for "Effects"; the win and lose sounds are kept
// on the sound manager instead. playOnAwake is turned off, so a source stays silent until
// something plays it.
AudioSource* AddSource(Transform* parent, const char* name, const char* file, bool loop) {
    GameObject* go = GameObject::Create(name, parent);
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = loop;
    if (file) source->clip = LoadSound(file);
    return source;
}

void BuildSoundManager() {
    GameObject* go = GameObject::Create("SoundManager");
    auto* sm = go->AddComponent<SoundManager>();
    sm->bgAS = AddSource(go->transform(), "Music", "music_loop.ogg", true);
    sm->effectAS = AddSource(go->transform(), "Effects", nullptr, false);
    sm->clickAS = AddSource(go->transform(), "Click", "click.wav", false);
    sm->winSoundEffect = LoadSound("win.wav");
    sm->loseSoundEffect = LoadSound("lose.wav");
}

// The advertising layer's object: its settings holder first, then the three network adapters (the
// settings holder looks them up in its first frame), so that the facade and the configuration
// loader find the network map in place; the facade and the interstitial timer next.
void BuildAdsLayer() {
    GameObject* go = GameObject::Create("VelaAds");
    go->AddComponent<VelaAds>()->banner = VelaAds::BannerType::SingleBanner;
    go->AddComponent<AdmobAdsManager>();
    go->AddComponent<AppLovinAdsManager>();
    go->AddComponent<LevelPlayAdsManager>();
    go->AddComponent<AdsCalling>();
    go->AddComponent<TimerAdManager>();
    go->AddComponent<VelaConfigLoader>();
    go->AddComponent<BannerTutorial>()->Delay = 3.0f;
}

// Analytics, consent and region, the dialogs and the device hooks: one object each, under one root
// that survives scene loads.
void BuildOutsideServices() {
    GameObject* root = GameObject::Create("OutsideServices");
    DontDestroyOnLoad(root);
    Transform* parent = root->transform();
    GameObject::Create("FirebaseAnalytic", parent)->AddComponent<FirebaseAnalytic>();
    GameObject::Create("TenjinAnalytics", parent)->AddComponent<TenjinAnalytics>();
    GameObject::Create("SolarEngineAnalytics", parent)->AddComponent<SolarEngineAnalytics>();
    GameObject::Create("GetRegion", parent)->AddComponent<GetRegion>();
    GameObject::Create("GDPRScript", parent)->AddComponent<GDPRScript>();
    GameObject::Create("AppTracking", parent)->AddComponent<AppTracking>();
    GameObject::Create("PopupView", parent)->AddComponent<PopupView>();
    GameObject::Create("AppstoreHandler", parent)->AddComponent<AppstoreHandler>();
    GameObject::Create("PreemptANRs", parent)->AddComponent<PreemptANRs>();
}

// Copies the level names in the order LevelNames() gives them, so an index into `levels` matches
// an index into that list.
void BuildSceneLoader() {
    GameObject* go = GameObject::Create("SceneLoader");
    auto* loader = go->AddComponent<SceneLoader>();
    for (const std::string& name : LevelNames()) loader->levels.push_back({name});
}

// Draws a circle as a square panel whose corner radius is half its side: a diameter of 900 gets a
// radius of 450. Shadow and outline are removed so that only the soft disc remains, and it ignores
// raycasts so that a decoration cannot take a tap meant for a button.
Image* Circle(Transform* parent, const char* name, Vector2 at, float diameter, Color color) {
    Image* img = UiFactory::Panel(parent, name, color, diameter * 0.5f);
    img->shadowColor = Color::clear();
    img->outlineWidth = 0.0f;
    img->raycastTarget = false;
    RectTransform* rt = img->rectTransform();
    rt->sizeDelta = Vector2(diameter, diameter);
    rt->anchoredPosition = at;
    return img;
}

// Upright, the column stands in the middle: `y` from the centre, `dx` across as in landscape.
void InColumn(Component* widget, float y, float dx = 0.0f) {
    OrientedPlacement::Portrait(RectTransform::Of(widget->gameObject()), [&](RectTransform& r) { r.anchoredPosition = Vector2(dx, y); });
}

// Builds the loading screen once and leaves it hidden. Each widget is first placed for landscape
// and then given a portrait position, and those the VelaLoading component works with are handed to
// it through its fields. Those fields have to be filled here, since the component is created
// empty.
void BuildLoadingScreen() {
    hideout::Canvas* canvas = UiFactory::TurningCanvas("LoadingScreen", 1000);
    Transform* root = canvas->transform();
    auto* loading = canvas->gameObject()->AddComponent<VelaLoading>();

    RectTransform* panel = BuildMenuBackdrop(root, "LoadingPanel");
    // The group sits on the panel that holds all the widgets, so VelaLoading can treat them as one
    // through this single component.
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    loading->LoadingPanel = group;

    // The network's native banner takes the bottom left (up to 1080 x 900 units on a tablet): the
    // title stays above it, everything else stands in a column on the right, around the in-house
    // loading native (drawn on its own canvas, see BuildLoadingNativeSlot).
    // Upright, everything makes one column above the network's native (bottom left).
    Text* title = BuildGameTitle(panel->transform(), 110.0f);
    title->rectTransform()->anchoredPosition = Vector2(0, 440);
    // The anchor (0.5, 1) is the middle of the top edge, so the title hangs 300 units below the
    // top in portrait, whatever the screen's height. The size is passed again unchanged.
    OrientedPlacement::Portrait(title, Vector2(0.5f, 1), Vector2(0, -300), title->rectTransform()->sizeDelta);
    Text* tagline = UiFactory::Label(panel->transform(), "Tagline", "Blend in. Stay still. Survive the seekers.",
                                     UiTheme::captionSize, TextAnchor::MiddleCenter);
    tagline->color = UiTheme::textMuted;
    tagline->rectTransform()->sizeDelta = Vector2(kLoadingColumnWidth, 50);
    tagline->rectTransform()->anchoredPosition = Vector2(kLoadingColumnX, 290);
    // Portrait has no native beside the text, so the tagline may be 900 wide instead of the
    // column's 760. At -470 it follows the title, which is anchored to the same edge at -300.
    OrientedPlacement::Portrait(tagline, Vector2(0.5f, 1), Vector2(0, -470), Vector2(900, 50));

    Text* caption =
        UiFactory::Label(panel->transform(), "LoadingText", "Loading...", UiTheme::headingSize, TextAnchor::MiddleCenter, true);
    caption->rectTransform()->sizeDelta = Vector2(kLoadingColumnWidth, 70);
    caption->rectTransform()->anchoredPosition = Vector2(kLoadingColumnX, -60);
    InColumn(caption, 60);
    loading->LoadingTxt = caption;

    // Progress: a pill track with an accent fill and the percentage beside it.
    Image* track = UiFactory::Panel(panel->transform(), "LoadingTrack", UiTheme::track, 9.0f);
    track->shadowColor = Color::clear();
    track->outlineWidth = 0.0f;
    track->raycastTarget = false;
    track->rectTransform()->sizeDelta = Vector2(560, 18);
    track->rectTransform()->anchoredPosition = Vector2(kLoadingColumnX - 60, -130);
    // Portrait keeps the landscape offset from the column's centre, -60 here and 310 for the
    // percentage. The track then covers -340 to 220 and the percentage 240 to 380, which leaves 20
    // units between them and ends at the column's right edge. Change these numbers together, in
    // both orientations.
    InColumn(track, -10, -60);
    Image* fill = UiFactory::Panel(track->transform(), "LoadingFill", UiTheme::accent, 9.0f);
    fill->shadowColor = Color::clear();
    fill->outlineWidth = 0.0f;
    fill->raycastTarget = false;
    // A filled image shows only a share of itself, counted from the left. Stretched over the
    // 560-unit track, a fillAmount of 0.25 shows 140 units. As a child of the track it moves along
    // with it, so it needs no portrait position of its own.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = Image::Left;
    fill->fillAmount = 0.0f;
    fill->rectTransform()->Stretch();
    loading->LoadingBar = fill;
    Text* percent =
        UiFactory::Label(panel->transform(), "LoadingPercent", "0%", UiTheme::captionSize, TextAnchor::MiddleLeft, true);
    percent->color = UiTheme::textMuted;
    percent->rectTransform()->sizeDelta = Vector2(140, 40);
    percent->rectTransform()->anchoredPosition = Vector2(kLoadingColumnX + 310, -130);
    InColumn(percent, -10, 310);
    loading->LoadingPercent = percent;

    Text* tip = UiFactory::Label(panel->transform(), "Tip",
                                 "Tip: paint yourself in the colours around you - seekers look for what stands out.",
                                 UiTheme::captionSize, TextAnchor::MiddleCenter);
    tip->color = Color(1, 1, 1, 0.55f);
    tip->rectTransform()->sizeDelta = Vector2(kLoadingColumnWidth, 90);
    tip->rectTransform()->anchoredPosition = Vector2(kLoadingColumnX, -420);
    InColumn(tip, -290);

    // The whole screen takes the tap; the pill, a button of its own, shows where to look (and
    // stays clear of the native banners).
    hideout::Button* area = UiFactory::Button(panel->transform(), "ContinueArea", "");
    // The image is made transparent but not disabled, so it remains the surface that receives the
    // tap.
    area->gameObject()->GetComponent<Image>()->color = Color::clear();
    area->gameObject()->GetComponent<Image>()->shadowColor = Color::clear();
    area->rectTransform()->Stretch();
    area->onClick.Subscribe(loading, &VelaLoading::ActivateScene);
    // Hides the label of the invisible button. This runs before the pill is added under `area`;
    // afterwards the first child could be the pill itself if the factory had made no label. The
    // count is checked because there may be no child to fetch.
    if (Transform* label = area->transform()->childCount() > 0 ? area->transform()->GetChild(0) : nullptr)
        label->gameObject()->SetActive(false);
    // As a child of the area, the pill appears and disappears with it. Both lead to the same
    // VelaLoading method, so a tap on the pill and one beside it have the same effect.
    hideout::Button* cont = UiFactory::Button(area->transform(), "ContinueButton", "TAP TO CONTINUE");
    Image* pill = cont->gameObject()->GetComponent<Image>();
    pill->color = UiTheme::accent;
    pill->cornerRadius = 44.0f;
    pill->gradient = UiTheme::gradient;
    cont->rectTransform()->sizeDelta = Vector2(560, 96);
    cont->rectTransform()->anchoredPosition = Vector2(kLoadingColumnX, -250);
    InColumn(cont, -150);
    cont->onClick.Subscribe(loading, &VelaLoading::ActivateScene);
    GamepadShortcut::Add(cont, GamepadButton::A, GamepadButton::Start);
    Text* contText = cont->gameObject()->GetComponentInChildren<Text>(true);
    contText->gameObject()->SetName("ContinueText");
    contText->color = UiTheme::textDark;
    contText->shadowColor = Color::clear();
    // VelaLoading gets the whole area, not just the pill, so switching this one object turns on
    // the full-screen tap and the visible button together. It starts inactive, so nothing can be
    // tapped to continue until it is switched on.
    loading->ClickForContinue = area->gameObject();
    loading->ClickForContinueTxt = contText;
    area->gameObject()->SetActive(false);

    RectTransform* natives = UiFactory::Node(panel->transform(), "LoadingNatives");
    natives->Stretch();
    natives->gameObject()->AddComponent<NativeLoadingManager>(); // found by the loading screen
    // Only the panel is switched off. VelaLoading sits on the canvas object above it, which stays
    // active, so the component can bring the panel back.
    panel->gameObject()->SetActive(false);
}

} // namespace

// The returned rect can serve as a parent, as in the loading screen, or be ignored, as in the
// splash, where the title is added to the canvas after the backdrop and so draws over it.
RectTransform* BuildMenuBackdrop(Transform* parent, const std::string& name) {
    RectTransform* rt = UiFactory::Node(parent, name);
    rt->Stretch();
    Image* bg = rt->gameObject()->AddComponent<Image>();
    bg->color = kNight;
    // The backdrop darkens towards the bottom by itself: no strip there to cut across the glows.
    bg->gradient = 0.55f;
    // The glows are placed from the backdrop's centre and partly run off the screen: the left one,
    // 900 wide at x -820, covers -1270 to -370. Their alphas of 0.05 to 0.10 only tint the night
    // blue.
    Circle(rt->transform(), "GlowLeft", Vector2(-820, 380), 900, Color(0.22f, 0.62f, 1.0f, 0.10f));
    Circle(rt->transform(), "GlowRight", Vector2(860, -420), 1100, Color(1.0f, 0.67f, 0.12f, 0.08f));
    Circle(rt->transform(), "GlowSmall", Vector2(620, 330), 260, Color(1.0f, 1.0f, 1.0f, 0.05f));
    return rt;
}

// Box and shadow scale with the font: size 110 gives a box of 715 by 143, size 168 one of 1092 by
// 218.4. Wrapping is off, so the word stays on one line even where it outgrows the box. The colour
// tag sets off the second half of the name within a single label.
Text* BuildGameTitle(Transform* parent, float fontSize) {
    Text* title = UiFactory::Label(parent, "Title", "HIDE<color=#FFAB1F>OUT</color>", fontSize, TextAnchor::MiddleCenter, true);
    title->rectTransform()->sizeDelta = Vector2(fontSize * 6.5f, fontSize * 1.3f);
    title->wrap = false;
    title->shadowColor = Color(0, 0, 0, 0.55f);
    title->shadowOffset = Vector2(0, -fontSize * 0.05f);
    return title;
}

// Tests each part separately, so a call when some exist only fills the gaps. The outside services
// are not among them; BuildSplashScene adds those itself.
void EnsureLongLivedObjects() {
    if (!VelaAds::Instance()) BuildAdsLayer();
    if (!AdLoadingPrompt::Instance()) BuildAdLoadingPrompt();
    if (!SoundManager::Instance()) BuildSoundManager();
    if (!SceneLoader::Instance()) BuildSceneLoader();
    if (!VelaLoading::Instance()) BuildLoadingScreen();
    if (!IHAdsManager::Instance()) BuildInHouseLayer();
    if (!HideBannerHandler::Instance()) BuildBannerHideLayer();
}

void BuildSplashScene() {
    EnsureLongLivedObjects();
    // PopupView stands for the whole group here: BuildOutsideServices creates all its objects
    // together, so one of them tells whether the group exists.
    if (!PopupView::Instance()) BuildOutsideServices();
    UiFactory::EventSystem();
    hideout::Canvas* canvas = UiFactory::TurningCanvas("SplashCanvas", 0);
    BuildMenuBackdrop(canvas->transform(), "SplashBackground");
    Text* title = BuildGameTitle(canvas->transform(), 168.0f);
    // Upright, a little smaller: the landscape title is wider than the screen.
    OrientedPlacement::Portrait(title->rectTransform(), [](RectTransform& r) { r.localScale = Vector3(0.85f, 0.85f, 1); });
    // Comes last, so that the long-lived objects and the scene's canvas are in place before the
    // Splash component starts its work.
    GameObject::Create("Splash")->AddComponent<Splash>();
}

} // namespace hideout
