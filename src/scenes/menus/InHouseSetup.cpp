/*
 * Builds the windows of the in-house promotions, all hidden at first, and hands their parts to the
 * controllers that run them. One slot builder serves every kind: a layout table supplies the
 * numbers, and branches on the kind add the parts that only some windows have. The layer builder
 * puts its slots on canvases that survive scene loads, at sort orders 950, 951 and 1010, and
 * records each one in the registry. The menu card is instead built on the canvas it is given,
 * along with the scroll list and the placer that takes it in.
 */
#include "scenes/menus/InHouseSetup.h"

#include "crosspromo/AutoIHPlacer.h"
#include "crosspromo/CrossPromoController.h"
#include "crosspromo/IHAdsManager.h"
#include "crosspromo/IHVideoAdsManager.h"
#include "crosspromo/LevelsAdsHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/VideoPlayer.h"
#include "platform/net/ServiceSettings.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OrientedPlacement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTheme.h"
#include "scenes/AssetPath.h"

namespace hideout {

namespace {

constexpr Color kCard{0.10f, 0.13f, 0.26f, 0.97f};
constexpr Color kShade{0.02f, 0.03f, 0.08f, 0.92f};
// The loading native draws above the loading screen (1000), below the ad-loading prompt.
constexpr int kLoadingNativeSortOrder = 1010;
constexpr int kWindowSortOrder = 951;             // just above the promotion canvas (950)
constexpr float kLoadingNativeScale = 0.76f;      // 1000 units wide: the column is 760
constexpr float kLoadingNativePortraitY = 250.0f; // upright, in the column above the caption
constexpr float kUprightCloseScale = 1.25f;       // the interstitial's close button upright: 120 units

// Filled by position in LayoutFor, so the order of the fields matters: a field inserted in the
// middle would shift the numbers of every kind. The first four place the window within its slot,
// and the rest place parts within the window. A kind that gives no titleFont keeps the theme's
// body size.
struct Layout {
    Vector2 anchor, position, size, pivot;
    Vector2 picture, pictureAt; // size and place of the picture inside the window
    Vector2 titleAt, titleSize;
    Vector2 installAt, installSize;
    float titleFont = UiTheme::bodySize;
};

// Landscape numbers for one kind. The full-screen kinds give a zero window size because it is
// never read: BuildInHouseSlot stretches their windows instead of placing them.
Layout LayoutFor(InHouse kind) {
    switch (kind) {
        case InHouse::TopBanner:
            return {{0.5f, 1}, {0, 0}, {970, 130}, {0.5f, 1}, {110, 110}, {-410, 0}, {-40, 0}, {520, 60}, {360, 0}, {190, 84}};
        case InHouse::SecondBanner:
            return {{1, 1}, {0, 0}, {760, 130}, {1, 1}, {110, 110}, {-300, 0}, {-30, 0}, {380, 60}, {260, 0}, {180, 84}};
        case InHouse::Native:
            return {{0.5f, 0}, {0, 20},  {1000, 260}, {0.5f, 0},  {220, 220},
                    {-370, 0}, {30, 40}, {520, 60},   {300, -60}, {260, 90}};
        // The numbers leave 12 units around and between the parts. In a 300-high window the
        // picture spans 138 down to -62 and the button -74 down to -138, while the edges lie at
        // 150 and -150. The title has no size because this kind gets no title bar.
        case InHouse::LevelAd:
            return {{0.5f, 0.5f}, {0, 0}, {380, 300}, {0.5f, 0.5f}, {356, 200}, {0, 38},
                    {0, 0},       {0, 0}, {0, -106},  {220, 64},    30};
        case InHouse::AppOpen:
            return {{0.5f, 0.5f}, {0, 0},    {0, 0},      {0.5f, 0.5f}, {1260, 700}, {0, 20},
                    {-200, -430}, {900, 70}, {560, -430}, {320, 110},   44};
        // These kinds share the landscape layout returned below the switch, so a change there
        // moves all three.
        case InHouse::InhouseAd:
        case InHouse::Icon:
        case InHouse::Big:
            break;
    }
    return {{0.5f, 0.5f}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {1400, 700}, {0, 20}, {0, 450}, {1000, 76}, {0, -445}, {460, 120}, 48};
}

// A full-screen window upright, on a canvas laid out 1080 wide and at least 1920 high: one column,
// the picture in the middle at the landscape picture's aspect, the buttons under it.
struct UprightLayout {
    // There is no title size here: the title bar is only moved upright and keeps its landscape
    // width, which therefore has to fit into 1080 units.
    Vector2 picture, pictureAt, titleAt, installAt, installSize;
};

// The picture keeps its landscape proportions at a width of 1000. App-open goes from 1260 by 700,
// a ratio of 1.8, to 1000 by 556, and the others go from 1400 by 700 to 1000 by 500.
UprightLayout UprightLayoutFor(InHouse kind) {
    if (kind == InHouse::AppOpen) return {{1000, 556}, {0, 120}, {0, -270}, {0, -450}, {640, 140}};
    return {{1000, 500}, {0, 60}, {0, 400}, {0, -420}, {640, 150}};
}

// Decides three things in BuildInHouseSlot: the dark, square-cornered background, stretching the
// window instead of placing it, and the extra upright placement. A kind added here also needs
// suitable numbers in UprightLayoutFor.
bool FullScreen(InHouse kind) {
    return kind == InHouse::InhouseAd || kind == InHouse::AppOpen || kind == InHouse::Icon || kind == InHouse::Big;
}

// A flat picture with no shadow or outline that takes no pointer hits, so it can lie over a
// button, as the countdown ring does, without catching the press.
Image* PlainImage(Transform* parent, const std::string& name, Vector2 size, Vector2 at, Color color = Color::white()) {
    Image* img = UiFactory::Panel(parent, name, color, 12.0f);
    img->shadowColor = Color::clear();
    img->outlineWidth = 0.0f;
    img->raycastTarget = false;
    img->rectTransform()->sizeDelta = size;
    img->rectTransform()->anchoredPosition = at;
    return img;
}

Text* PlainText(Transform* parent, const std::string& name, const std::string& text, float size, TextAnchor anchor, bool bold) {
    Text* t = UiFactory::Label(parent, name, text, size, anchor, bold);
    t->richText = false; // titles come from a downloaded catalogue
    t->wrap = false;
    return t;
}

// The promoted app's icon and title; the title bar is the title's grandparent.
RectTransform* BuildTitleBar(CrossPromoController* slot, Transform* w, const Layout& l) {
    RectTransform* bar = UiFactory::Node(w, "TitleBar");
    bar->sizeDelta = l.titleSize;
    bar->anchoredPosition = l.titleAt;
    RectTransform* row = UiFactory::Node(bar->transform(), "TitleRow");
    row->Stretch();
    // The icon is a square as high as the bar, and the title takes the rest after a gap of 20. For
    // a bar of 520 by 60 the icon is centred at -230 and ends at -200, while the title is 440
    // wide, centred at 40, and starts at -180.
    const float iconSide = l.titleSize.y;
    Image* icon =
        PlainImage(row->transform(), "AppIcon", Vector2(iconSide, iconSide), Vector2(-l.titleSize.x * 0.5f + iconSide * 0.5f, 0));
    icon->preserveAspect = true;
    icon->SetEnabled(false); // drawn once a show gives it the app's icon
    slot->AppOpenAppIcon = icon;
    Text* title = PlainText(row->transform(), "Title", "", l.titleFont, TextAnchor::MiddleLeft, true);
    title->rectTransform()->sizeDelta = Vector2(l.titleSize.x - iconSide - 20, l.titleSize.y);
    title->rectTransform()->anchoredPosition = Vector2(iconSide * 0.5f + 10, 0);
    slot->AppOpenAppName = title;
    return bar;
}

// Upright places of the parts every full-screen window has.
void PlaceUpright(InHouse kind, Image* picture, RectTransform* titleBar, hideout::Button* install) {
    const UprightLayout u = UprightLayoutFor(kind);
    OrientedPlacement::Portrait(picture->rectTransform(), [&](RectTransform& r) {
        r.sizeDelta = u.picture;
        r.anchoredPosition = u.pictureAt;
    });
    // Only the position changes. The widest title bar of a full-screen window is 1000 units, so it
    // still fits the upright canvas.
    if (titleBar) OrientedPlacement::Portrait(titleBar, [&](RectTransform& r) { r.anchoredPosition = u.titleAt; });
    OrientedPlacement::Portrait(install->rectTransform(), [&](RectTransform& r) {
        r.sizeDelta = u.installSize;
        r.anchoredPosition = u.installAt;
    });
}

} // namespace

// Builds one slot under parent and returns its controller. The common parts come first, then the
// ones that depend on the kind, and the window is switched off last. Controller fields for parts
// that a kind lacks are not set here, so code that uses OkBtn, HideBannerBtn or AppOpenAppName has
// to allow for slots without them.
CrossPromoController* BuildInHouseSlot(Transform* parent, InHouse kind, const std::string& name) {
    const Layout l = LayoutFor(kind);
    RectTransform* slotRoot = UiFactory::Node(parent, name);
    slotRoot->Stretch();
    auto* slot = slotRoot->gameObject()->AddComponent<CrossPromoController>();
    slot->inHouse = kind;
    // The address is looked up by the name of the enum value. Slots of the same kind therefore
    // share one descriptor, as the ordinary native and the loading native do, and renaming a value
    // changes the key.
    slot->DescriptorUrl = ServiceSettings::Current().CrossPromoDescriptorFor(EnumName(kind));

    Image* window = UiFactory::Panel(slotRoot->transform(), "Window", FullScreen(kind) ? kShade : kCard,
                                     FullScreen(kind) ? 0.0f : UiTheme::panelRadius);
    if (FullScreen(kind))
        window->rectTransform()->Stretch();
    else
        window->rectTransform()->Place(l.anchor, l.position, l.size, l.pivot);
    slot->PromoWindow = window->gameObject();
    Transform* w = window->transform();

    Image* picture = PlainImage(w, "Picture", l.picture, l.pictureAt);
    picture->preserveAspect = true;
    slot->PromoImage = picture;
    // 1.8 is the ratio of this kind's picture, 1260 by 700, and has to follow that size if it
    // changes.
    if (kind == InHouse::AppOpen) picture->gameObject()->AddComponent<AspectRatioFitter>()->aspectRatio = 1.8f;
    // The video is a child of the picture and stretches over it, so it follows the picture's
    // upright size with no placement of its own. It has to stay the picture's first child, and it
    // starts inactive so that the still image shows.
    Image* videoImage = PlainImage(picture->transform(), "Video", l.picture, Vector2(0, 0));
    videoImage->rectTransform()->Stretch();
    videoImage->cornerRadius = 0.0f;
    videoImage->gameObject()->AddComponent<VideoPlayer>();
    videoImage->gameObject()->SetActive(false);

    RectTransform* titleBar = nullptr;
    if (kind != InHouse::LevelAd) {
        titleBar = BuildTitleBar(slot, w, l);
        // The icon's pop when a promoted app comes up, restarted by id at each show.
        const char* id = kind == InHouse::TopBanner      ? CrossPromoController::kTweenBannerOne
                         : kind == InHouse::SecondBanner ? CrossPromoController::kTweenBannerTwo
                         : kind == InHouse::AppOpen      ? CrossPromoController::kTweenAppOpenIcon
                         : kind == InHouse::InhouseAd    ? CrossPromoController::kTweenInhouseIcon
                                                         : nullptr;
        // Two yoyo loops of 0.2 seconds take the icon up to 1.15 and back to its own size.
        // Auto-kill is off because a finished tween would otherwise be gone when a later show
        // restarts it by id. Kinds with no id, such as Native, get no pop.
        if (id && slot->AppOpenAppIcon)
            DOScale(slot->AppOpenAppIcon->transform(), 1.15f, 0.2f)
                .SetLoops(2, LoopType::Yoyo)
                .SetUpdate(true)
                .SetAutoKill(false)
                .SetId(id);
    }

    hideout::Button* install = UiFactory::Button(w, "InstallButton", "INSTALL", UiFactory::ButtonStyle::Success);
    install->rectTransform()->sizeDelta = l.installSize;
    install->rectTransform()->anchoredPosition = l.installAt;
    slot->PlayBtn = install;
    if (FullScreen(kind)) PlaceUpright(kind, picture, titleBar, install);

    if (kind == InHouse::InhouseAd) {
        hideout::Button* close = UiFactory::Button(w, "CloseButton", "", UiFactory::ButtonStyle::Neutral);
        close->rectTransform()->Place(Vector2(1, 1), Vector2(-50, -50), Vector2(96, 96), Vector2(1, 1));
        OrientedPlacement::Portrait(close->rectTransform(), [](RectTransform& r) {
            r.anchoredPosition = Vector2(-40, -40);
            // Scaling the button, rather than enlarging its rectangle, also enlarges the ring,
            // which has a fixed size of 96, and the two texts.
            r.localScale = Vector3(kUprightCloseScale, kUprightCloseScale, 1);
        });
        // Fetched before the ring is added. Later, child 0 of a button without a label would be
        // the ring, and the code below would move and hide that instead.
        Transform* label = close->transform()->childCount() > 0 ? close->transform()->GetChild(0) : nullptr;
        Image* ring = PlainImage(close->transform(), "Ring", Vector2(96, 96), Vector2(0, 0), UiTheme::accent);
        // Half of the 96-unit side, which makes the square a disc. The radial fill starts empty at
        // the top.
        ring->cornerRadius = 48.0f;
        ring->type = Image::Type::Filled;
        ring->fillMethod = Image::FillMethod::Radial360;
        ring->fillOrigin = Image::RadialTop;
        ring->fillAmount = 0.0f;
        Text* cross = PlainText(close->transform(), "Cross", "X", 52, TextAnchor::MiddleCenter, true);
        cross->rectTransform()->Stretch();
        Text* count = PlainText(close->transform(), "Count", "5", 48, TextAnchor::MiddleCenter, true);
        count->rectTransform()->Stretch();
        // The countdown parts are children 0, 1 and 2; the button's own label goes last, unused.
        if (label) {
            label->SetAsLastSibling();
            label->gameObject()->SetActive(false);
        }
        slot->OkBtn = close;
        // The handler keeps a Ref and tests it at each click, so a click does nothing once the
        // reference is empty.
        Ref<CrossPromoController> self(slot);
        close->onClick.Subscribe(slot, close, [self] {
            if (self) self->HideInhouseAd();
        });
        Text* tag = PlainText(w, "AdTag", "AD", UiTheme::captionSize, TextAnchor::MiddleCenter, true);
        tag->rectTransform()->Place(Vector2(0, 1), Vector2(40, -40), Vector2(80, 50), Vector2(0, 1));
    }
    if (kind == InHouse::AppOpen) {
        Text* game = PlainText(w, "GameName", "", UiTheme::headingSize, TextAnchor::MiddleLeft, true);
        game->rectTransform()->Place(Vector2(0, 1), Vector2(180, -40), Vector2(700, 90), Vector2(0, 1));
        OrientedPlacement::Portrait(game, Vector2(0, 1), Vector2(170, -50), Vector2(870, 90));
        slot->AppName = game;
        Image* gameIcon = PlainImage(w, "GameIcon", Vector2(110, 110), Vector2(0, 0));
        gameIcon->rectTransform()->Place(Vector2(0, 1), Vector2(40, -30), Vector2(110, 110), Vector2(0, 1));
        OrientedPlacement::Portrait(gameIcon, Vector2(0, 1), Vector2(40, -40), Vector2(110, 110));
        slot->AppIcon = gameIcon;
        hideout::Button* cont = UiFactory::Button(w, "ContinueButton", "Continue to game", UiFactory::ButtonStyle::Neutral);
        cont->rectTransform()->Place(Vector2(1, 1), Vector2(-40, -40), Vector2(420, 90), Vector2(1, 1));
        // Upright, at the bottom under the thumb, well apart from the install button.
        OrientedPlacement::Portrait(cont, Vector2(0.5f, 0), Vector2(0, 120), Vector2(640, 120));
        Ref<CrossPromoController> self(slot);
        // Continuing to the game closes the window through the same HideInhouseAd call as the
        // interstitial's close button. This button is not stored in OkBtn.
        cont->onClick.Subscribe(slot, cont, [self] {
            if (self) self->HideInhouseAd();
        });
    }
    if (kind == InHouse::TopBanner || kind == InHouse::SecondBanner) {
        hideout::Button* hide = UiFactory::Button(w, "HideBannerButton", "x", UiFactory::ButtonStyle::Neutral);
        // Sits in the window's lower right corner and starts hidden. The controller gets the
        // object itself through HideBannerBtn, so that it can be switched on and off.
        hide->rectTransform()->Place(Vector2(1, 0), Vector2(0, 0), Vector2(48, 48), Vector2(1, 0));
        Ref<CrossPromoController> self(slot);
        hide->onClick.Subscribe(slot, hide, [self] {
            if (self) self->HideBanner();
        });
        slot->HideBannerBtn = hide->gameObject();
        hide->gameObject()->SetActive(false);
    }
    // The other kinds keep the controller's own default, and BuildLoadingNativeSlot replaces
    // "Native" after this call.
    if (kind == InHouse::Native)
        slot->GAString = "Native";
    else if (kind == InHouse::TopBanner || kind == InHouse::SecondBanner)
        slot->GAString = "Banner";
    // Only the window is switched off. The slot object above it stays active, and a caller can
    // still reach the window through PromoWindow.
    window->gameObject()->SetActive(false);
    return slot;
}

// Builds an ordinary native slot and then changes what differs: its canvas, its GAString and the
// place and scale of its window. The changes have to come after BuildInHouseSlot, which sets all
// of these itself.
CrossPromoController* BuildLoadingNativeSlot() {
    // Its own canvas: the loading screen (1000) would cover the promotion canvas.
    hideout::Canvas* canvas = UiFactory::TurningCanvas("InHouseLoadingCanvas", kLoadingNativeSortOrder);
    DontDestroyOnLoad(canvas->gameObject());
    CrossPromoController* slot = BuildInHouseSlot(canvas->transform(), InHouse::Native, "InHouseLoadingNative");
    slot->GAString = "LoadingNative";
    // In the loading screen's right column, between its tagline and its caption; the network's
    // native takes the bottom left.
    if (GameObject* window = slot->PromoWindow.get()) {
        RectTransform* rt = window->GetComponent<RectTransform>();
        // The window keeps its size of 1000 by 260 and is only moved and scaled. At 0.76 it is 760
        // wide, and centred at 540 it spans 160 to 920 right of the middle.
        rt->Place(Vector2(0.5f, 0.5f), Vector2(540, 90), rt->sizeDelta, Vector2(0.5f, 0.5f));
        rt->localScale = Vector3(kLoadingNativeScale, kLoadingNativeScale, 1);
        OrientedPlacement::Portrait(rt, [](RectTransform& r) { r.anchoredPosition = Vector2(0, kLoadingNativePortraitY); });
    }
    return slot;
}

// Creates the registry before the slots because each slot is stored in it as soon as it is built.
// Three canvases result, and each is marked separately to survive scene loads.
void BuildInHouseLayer() {
    hideout::Canvas* canvas = UiFactory::Canvas("InHouseCanvas", 950);
    DontDestroyOnLoad(canvas->gameObject());
    Transform* root = canvas->transform();
    // The path belongs to the class, so all controllers share it. If the asset is not found, the
    // earlier value stays.
    if (const auto icon = AssetPath("icon.png")) CrossPromoController::AppIconPath = *icon;

    GameObject* managers = GameObject::Create("IHAdsManager", root);
    auto* registry = managers->AddComponent<IHAdsManager>();
    managers->AddComponent<IHVideoAdsManager>();

    registry->Icon = BuildInHouseSlot(root, InHouse::Icon, "InHouseIcon");
    registry->InHouseBannerOne = BuildInHouseSlot(root, InHouse::TopBanner, "InHouseBannerOne");
    // The first banner is the only slot of this layer that is told here to show itself on start.
    registry->InHouseBannerOne->ShowAdOnStart = true;
    registry->InHouseBannerTwo = BuildInHouseSlot(root, InHouse::SecondBanner, "InHouseBannerTwo");
    registry->Native = BuildInHouseSlot(root, InHouse::Native, "InHouseNative");
    registry->LoadingNative = BuildLoadingNativeSlot();
    // The full-screen windows above the banners and natives, on a canvas that turns upright.
    hideout::Canvas* windows = UiFactory::TurningCanvas("InHouseWindowCanvas", kWindowSortOrder);
    DontDestroyOnLoad(windows->gameObject());
    registry->AppOpen = BuildInHouseSlot(windows->transform(), InHouse::AppOpen, "InHouseAppOpen");
    registry->InHouseAd = BuildInHouseSlot(windows->transform(), InHouse::InhouseAd, "InHouseAd");
}

// The card is built under the canvas, not in the list. The placer on the list gets the card's
// rectangle as its one item and moves it in after its start delay.
void BuildMenuPromotion(Transform* canvasRoot) {
    ScrollRect* list = UiFactory::ScrollView(canvasRoot, "MoreAppsList");
    list->rectTransform()->Place(Vector2(0, 0.5f), Vector2(30, 10), Vector2(420, 340),
                                 Vector2(0, 0.5f)); // above the settings button
    // Upright, under the menu's column of buttons.
    OrientedPlacement::Portrait(list, Vector2(0.5f, 0), Vector2(0, 140), Vector2(420, 340));
    // 320 units of content in a list 340 high, so the card of 300 fits without scrolling.
    list->content->sizeDelta = Vector2(0, 320);
    // One card that fits: nothing to scroll, and no bar standing alone before a catalogue came.
    if (Scrollbar* bar = list->verticalScrollbar()) bar->gameObject()->SetActive(false);
    CrossPromoController* slot = BuildInHouseSlot(canvasRoot, InHouse::LevelAd, "LevelPromotion");
    slot->UseOldFile = true;
    slot->ShowAdOnStart = true;
    // Starts at a thousandth of its size, so 380 units become 0.38 and the card is practically
    // unseen while its object stays active.
    slot->transform()->SetLocalScale(Vector3(0.001f, 0.001f, 1));
    RectTransform* card = slot->gameObject()->GetComponent<RectTransform>();
    // Replaces the full stretch that BuildInHouseSlot gave the slot, since the placer needs a card
    // of definite size. The size equals the LevelAd window in LayoutFor, so the parts inside still
    // fit once the window is stretched over the card.
    card->Place(Vector2(0.5f, 1), Vector2(-10, -10), Vector2(380, 300), Vector2(0.5f, 1));
    if (slot->PromoWindow) slot->PromoWindow->GetComponent<RectTransform>()->Stretch();
    auto* handler = slot->gameObject()->AddComponent<LevelsAdsHandler>();
    handler->m_ScrollRect = list;
    handler->InhouseIndex = 0;
    auto* placer = list->gameObject()->AddComponent<AutoIHPlacer>();
    placer->scrollRect = list;
    placer->startDelay = 0.1f;
    placer->items.push_back({card, 0, true});
}

} // namespace hideout
