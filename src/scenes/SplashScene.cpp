/*
 * Builds the opening scene and, before it, the objects that serve the whole run: ads, sound, scene
 * loading, the loading screen and the in-house layer. EnsureLongLivedObjects creates each of them
 * only when its Instance is missing, so calling it again adds no duplicates. The backdrop and the
 * title are shared by the loading screen and the splash, so a change to either shows in both. The
 * loading screen hands its widgets to VelaLoading and starts hidden.
 */
#include "scenes/SplashScene.h"

#include "ads/VelaAds.h"
#include "ads/VelaConfigLoader.h"
#include "flow/SceneLoader.h"
#include "flow/SoundManager.h"
#include "flow/Splash.h"
#include "flow/VelaLoading.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "crosspromo/IHAdsManager.h"
#include "scenes/AssetPath.h"
#include "scenes/InHouseSetup.h"
#include "scenes/LevelScenes.h"

namespace hideout {

namespace {

constexpr Color kNight{0.07f, 0.10f, 0.22f, 1.0f};
constexpr Color kNightDeep{0.04f, 0.05f, 0.12f, 1.0f};

// Without an assets folder the result is a null clip, so the sound objects are still built.
std::shared_ptr<AudioClip> LoadSound(const char* file) {
    const auto path = AssetPath(std::string("sounds/") + file);
    return path ? AudioClip::Load(*path) : nullptr;
}

AudioSource* AddSource(Transform* parent, const char* name, const char* file, bool loop) {
    GameObject* go = GameObject::Create(name, parent);
    auto* source = go->AddComponent<AudioSource>();
    // The source does not start by itself, even when it has a clip.
    source->playOnAwake = false;
    source->loop = loop;
    // The Effects source passes null and starts without a clip; the win and lose clips are stored
    // on SoundManager instead.
    if (file) source->clip = LoadSound(file);
    return source;
}

// Music, effects and clicks each get their own source, so each keeps its own clip and only the
// music loops.
void BuildSoundManager() {
    GameObject* go = GameObject::Create("SoundManager");
    auto* sm = go->AddComponent<SoundManager>();
    sm->bgAS = AddSource(go->transform(), "Music", "music_loop.ogg", true);
    sm->effectAS = AddSource(go->transform(), "Effects", nullptr, false);
    sm->clickAS = AddSource(go->transform(), "Click", "click.wav", false);
    sm->winSoundEffect = LoadSound("win.wav");
    sm->loseSoundEffect = LoadSound("lose.wav");
}

// The advertising layer's object: its settings holder first, so that the configuration loader
// finds the network map in place.
void BuildAdsLayer() {
    GameObject* go = GameObject::Create("VelaAds");
    go->AddComponent<VelaAds>()->banner = VelaAds::BannerType::SingleBanner;
    go->AddComponent<VelaConfigLoader>();
}

void BuildSceneLoader() {
    GameObject* go = GameObject::Create("SceneLoader");
    auto* loader = go->AddComponent<SceneLoader>();
    // This is the same sorted list the level scenes are registered from, so the loader's order
    // follows the file names.
    for (const std::string& name : LevelNames()) loader->levels.push_back({name});
}

// Makes a circle from a square panel by rounding its corners with half the side: a diameter of 900
// gives a radius of 450. Shadow and outline are removed so that only the tint is left.
Image* Circle(Transform* parent, const char* name, Vector2 at, float diameter, Color color) {
    Image* img = UiFactory::Panel(parent, name, color, diameter * 0.5f);
    img->shadowColor = Color::clear();
    img->outlineWidth = 0.0f;
    // The circle is decoration and must not take presses meant for the controls.
    img->raycastTarget = false;
    RectTransform* rt = img->rectTransform();
    rt->sizeDelta = Vector2(diameter, diameter);
    rt->anchoredPosition = at;
    return img;
}

void BuildLoadingScreen() {
    hideout::Canvas* canvas = UiFactory::Canvas("LoadingScreen", 1000);
    Transform* root = canvas->transform();
    auto* loading = canvas->gameObject()->AddComponent<VelaLoading>();

    RectTransform* panel = BuildMenuBackdrop(root, "LoadingPanel");
    // The group sits on the panel that holds the title, the texts and the button, so it covers all
    // of them.
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    loading->LoadingPanel = group;

    Text* title = BuildGameTitle(panel->transform(), 168.0f);
    title->rectTransform()->anchoredPosition = Vector2(0, 150);
    Text* tagline = UiFactory::Label(panel->transform(), "Tagline", "Blend in. Stay still. Survive the seekers.",
                                     UiTheme::bodySize, TextAnchor::MiddleCenter);
    tagline->color = UiTheme::textMuted;
    tagline->rectTransform()->sizeDelta = Vector2(1200, 60);
    tagline->rectTransform()->anchoredPosition = Vector2(0, 30);

    Text* caption =
        UiFactory::Label(panel->transform(), "LoadingText", "Loading...", UiTheme::headingSize, TextAnchor::MiddleCenter, true);
    caption->rectTransform()->sizeDelta = Vector2(800, 70);
    caption->rectTransform()->anchoredPosition = Vector2(0, -190);
    loading->LoadingTxt = caption;

    Text* tip = UiFactory::Label(panel->transform(), "Tip",
                                 "Tip: paint yourself in the colours around you - seekers look for what stands out.",
                                 UiTheme::captionSize, TextAnchor::MiddleCenter);
    tip->color = Color(1, 1, 1, 0.55f);
    // Anchored to the middle of the bottom edge, so the tip stays 70 units above it whatever the
    // height of the panel.
    tip->rectTransform()->Place(Vector2(0.5f, 0), Vector2(0, 70), Vector2(1600, 50), Vector2(0.5f, 0.5f));

    // The whole screen takes the tap; the pill shows where to look.
    hideout::Button* cont = UiFactory::Button(panel->transform(), "ContinueButton", "");
    // The image is made transparent and not removed, because the button needs it to receive taps
    // across the whole screen.
    cont->gameObject()->GetComponent<Image>()->color = Color::clear();
    cont->gameObject()->GetComponent<Image>()->shadowColor = Color::clear();
    cont->rectTransform()->Stretch();
    // The tap goes directly to VelaLoading, so this function needs no handler of its own.
    cont->onClick.Subscribe(loading, &VelaLoading::ActivateScene);
    Image* pill = UiFactory::Panel(cont->transform(), "ContinuePill", UiTheme::accent, 44.0f);
    pill->gradient = UiTheme::gradient;
    // The pill lies over the button and lets taps through to it.
    pill->raycastTarget = false;
    pill->rectTransform()->sizeDelta = Vector2(620, 96);
    pill->rectTransform()->anchoredPosition = Vector2(0, -320);
    Text* contText =
        UiFactory::Label(pill->transform(), "ContinueText", "TAP TO CONTINUE", UiTheme::bodySize, TextAnchor::MiddleCenter, true);
    contText->color = UiTheme::textDark;
    contText->shadowColor = Color::clear();
    contText->rectTransform()->Stretch();
    loading->ClickForContinue = cont->gameObject();
    loading->ClickForContinueTxt = contText;
    // The button is hidden separately from the panel, so the panel can appear with its caption
    // first and the button can follow later.
    cont->gameObject()->SetActive(false);
    // Only the panel is switched off. The canvas object that carries VelaLoading stays active, so
    // the component can still run and show the panel again.
    panel->gameObject()->SetActive(false);
}

} // namespace

// Returns the stretched node, so a caller can put its own content inside it, as the loading screen
// does, or just leave it behind its content, as the splash does.
RectTransform* BuildMenuBackdrop(Transform* parent, const std::string& name) {
    RectTransform* rt = UiFactory::Node(parent, name);
    rt->Stretch();
    Image* bg = rt->gameObject()->AddComponent<Image>();
    bg->color = kNight;
    bg->gradient = 0.45f;
    Circle(rt->transform(), "GlowLeft", Vector2(-820, 380), 900, Color(0.22f, 0.62f, 1.0f, 0.10f));
    Circle(rt->transform(), "GlowRight", Vector2(860, -420), 1100, Color(1.0f, 0.67f, 0.12f, 0.08f));
    Circle(rt->transform(), "GlowSmall", Vector2(620, 330), 260, Color(1.0f, 1.0f, 1.0f, 0.05f));
    Image* floor = UiFactory::Panel(rt->transform(), "Floor", kNightDeep, 0.0f);
    floor->shadowColor = Color::clear();
    floor->outlineWidth = 0.0f;
    floor->raycastTarget = false;
    // Changes the alpha of this image only; the constant stays opaque. At 0.6 the backdrop still
    // shows through the strip.
    floor->color.a = 0.6f;
    // The anchors span the bottom edge and the pivot is at the bottom, so the strip takes its
    // width from the parent and keeps a height of 160.
    floor->rectTransform()->Place(Vector2(0, 0), Vector2(1, 0), Vector2(0, 0), Vector2(0, 160), Vector2(0.5f, 0));
    return rt;
}

Text* BuildGameTitle(Transform* parent, float fontSize) {
    Text* title = UiFactory::Label(parent, "Title", "HIDE<color=#FFAB1F>OUT</color>", fontSize, TextAnchor::MiddleCenter, true);
    // Height and shadow follow the font size: 168 gives a box 218.4 high and a shadow 8.4 lower.
    title->rectTransform()->sizeDelta = Vector2(1400, fontSize * 1.3f);
    // Keeps the name on one line even where it is wider than the box.
    title->wrap = false;
    title->shadowColor = Color(0, 0, 0, 0.55f);
    title->shadowOffset = Vector2(0, -fontSize * 0.05f);
    return title;
}

void EnsureLongLivedObjects() {
    // Each object has its own check, so one that is missing is built without touching the others.
    if (!VelaAds::Instance()) BuildAdsLayer();
    if (!SoundManager::Instance()) BuildSoundManager();
    if (!SceneLoader::Instance()) BuildSceneLoader();
    if (!VelaLoading::Instance()) BuildLoadingScreen();
    if (!IHAdsManager::Instance()) BuildInHouseLayer();
}

void BuildSplashScene() {
    // The long-lived objects come first, so they exist by the time the Splash component is added
    // at the end.
    EnsureLongLivedObjects();
    UiFactory::EventSystem();
    hideout::Canvas* canvas = UiFactory::Canvas("SplashCanvas", 0);
    BuildMenuBackdrop(canvas->transform(), "SplashBackground");
    BuildGameTitle(canvas->transform(), 168.0f);
    GameObject::Create("Splash")->AddComponent<Splash>();
}

} // namespace hideout
