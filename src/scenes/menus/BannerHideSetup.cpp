#include "scenes/menus/BannerHideSetup.h"

#include <algorithm>
#include <string>

#include "ads/banners/HideBannerBtnController.h"
#include "ads/banners/HideBannerHandler.h"
#include "crosspromo/CrossPromoController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace hideout {

namespace {

// Above the banner views (32000), below a full-screen advertisement (32002).
constexpr int kSortingOrder = 32001;

// Strips the shadow and outline and takes no taps, so decorative pieces do not block what lies
// beneath; callers that want an outline set it afterwards.
Image* Plain(Transform* parent, const std::string& name, const Color& color, float radius = 0.0f) {
    Image* img = UiFactory::Panel(parent, name, color, radius);
    img->shadowColor = Color::clear();
    img->outlineWidth = 0.0f;
    img->raycastTarget = false;
    return img;
}

Text* Caption(Transform* parent, const std::string& name, const std::string& text, float size, const Color& color,
              TextAnchor align = TextAnchor::MiddleLeft) {
    Text* t = UiFactory::Label(parent, name, text, size, align, true);
    t->color = color;
    t->shadowColor = Color::clear();
    t->raycastTarget = false;
    return t;
}

// A small round "x" hanging below the lower-right corner of its banner.
hideout::Button* HideButton(Transform* parent, const std::string& name, float size) {
    hideout::Button* b = UiFactory::Button(parent, name, "x", UiFactory::ButtonStyle::Neutral);
    // The button's top right corner is pinned to the parent's bottom right corner, so it hangs
    // wholly below the banner. A size of 63 gives a button about 101 wide and 63 high.
    b->rectTransform()->Place(Vector2(1, 0), Vector2(0, 0), Vector2(size * 1.6f, size), Vector2(1, 1));
    if (Image* img = b->gameObject()->GetComponent<Image>()) {
        img->color = Color(0.12f, 0.12f, 0.14f, 0.92f);
        img->cornerRadius = size * 0.3f;
        img->outlineWidth = 2.0f;
        img->outlineColor = Color(1, 1, 1, 0.85f);
    }
    // Found by name among the button's children; if it is absent, the factory's font size stays.
    if (Transform* label = b->transform()->Find("Label"))
        if (Text* t = label->gameObject()->GetComponent<Text>()) t->fontSize = size * 0.8f;
    return b;
}

// A banner-sized picture of another game's advertisement: icon, name, stars and an install pill.
GameObject* FakeBanner(Transform* parent, Vector2 size) {
    Image* banner = Plain(parent, "FakeBannerImage", Color(0.98f, 0.98f, 0.96f, 1.0f));
    banner->outlineWidth = 2.0f;
    banner->outlineColor = Color(0.75f, 0.75f, 0.72f, 1.0f);
    banner->rectTransform()->Place(Vector2(0.5f, 1), Vector2(0, 0), size, Vector2(0.5f, 1));
    Transform* b = banner->transform();
    // Nearly all measures scale with the banner's height. At 150 high the icon is 114 wide and
    // starts at 18, so it ends at 132 and the texts begin at 150.
    const float h = size.y;
    Image* icon = Plain(b, "Icon", Color(0.22f, 0.62f, 1.0f, 1.0f), h * 0.18f);
    icon->gradient = 0.3f;
    icon->rectTransform()->Place(Vector2(0, 0.5f), Vector2(h * 0.12f, 0), Vector2(h * 0.76f, h * 0.76f), Vector2(0, 0.5f));
    Image* gem = Plain(icon->transform(), "Gem", Color(1.0f, 0.85f, 0.2f, 1.0f), h * 0.14f);
    gem->rectTransform()->Place(Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(h * 0.36f, h * 0.36f));
    Text* title = Caption(b, "Title", "Block Builder Saga", h * 0.3f, Color(0.12f, 0.12f, 0.16f, 1.0f));
    title->rectTransform()->Place(Vector2(0, 0.5f), Vector2(h * 1.0f, h * 0.15f), Vector2(size.x * 0.5f, h * 0.4f),
                                  Vector2(0, 0.5f));
    Text* stars = Caption(b, "Stars", "\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85\xE2\x98\x86  Free", h * 0.22f,
                          Color(0.85f, 0.55f, 0.05f, 1.0f));
    stars->rectTransform()->Place(Vector2(0, 0.5f), Vector2(h * 1.0f, -h * 0.2f), Vector2(size.x * 0.5f, h * 0.3f),
                                  Vector2(0, 0.5f));
    Image* install = Plain(b, "Install", Color(0.26f, 0.75f, 0.40f, 1.0f), h * 0.2f);
    // On a 960 x 150 banner the pill covers 697.5 to 937.5, clear of the title, whose box ends at
    // 150 + 480 = 630. A much narrower shape would make them overlap.
    install->rectTransform()->Place(Vector2(1, 0.5f), Vector2(-h * 0.15f, 0), Vector2(h * 1.6f, h * 0.5f), Vector2(1, 0.5f));
    Text* label = Caption(install->transform(), "Label", "INSTALL", h * 0.22f, Color::white(), TextAnchor::MiddleCenter);
    label->rectTransform()->Stretch();
    Text* tag = Caption(b, "AdTag", "Ad", h * 0.16f, Color(0.4f, 0.4f, 0.4f, 1.0f), TextAnchor::UpperLeft);
    tag->rectTransform()->Place(Vector2(0, 1), Vector2(4, -2), Vector2(h * 0.4f, h * 0.2f), Vector2(0, 1));
    banner->gameObject()->SetActive(false);
    return banner->gameObject();
}

// The tutorial: a banner-sized frame (laid over the in-house banner when there is one) with a
// hide button at its corner and the hint beneath it.
GameObject* TutorialPanel(Transform* parent, Vector2 size, HideBannerHandler* handler) {
    RectTransform* panel = UiFactory::Node(parent, "HideBannerTutorialPanel");
    panel->Place(Vector2(0.5f, 1), Vector2(0, 0), size, Vector2(0.5f, 1));
    Image* frame = panel->gameObject()->AddComponent<Image>();
    // Only the outline is drawn, so the banner underneath shows through.
    frame->color = Color::clear();
    frame->outlineWidth = 3.0f;
    frame->outlineColor = Color(1.0f, 0.67f, 0.12f, 1.0f);
    frame->raycastTarget = false;
    // The floor of 28 applies to banners less than about 67 high; a 150 high banner gives 63. The
    // slots use the same formula, which keeps both kinds of hide button equal in size.
    const float button = std::max(28.0f, size.y * 0.42f);
    hideout::Button* hide = HideButton(panel->transform(), "TutorialHideButton", button);
    Ref<HideBannerHandler> h(handler);
    // The lambda holds a Ref and tests it, so a tap after the handler is gone does nothing. The
    // number must be set before the call, as HideBannerBtn takes no argument; 0 is also the number
    // of the first slot.
    hide->onClick.Subscribe(handler, hide, [h] {
        if (!h) return;
        h->refNo = 0;
        h->HideBannerBtn();
    });
    // Its width leaves out the button's 1.6 x size and a gap of 12: for a 960 wide banner and a 63
    // button, 960 - 100.8 - 12 = 847.2.
    Image* hint = Plain(panel->transform(), "Hint", Color(0.05f, 0.06f, 0.10f, 1.0f), button * 0.4f);
    // Right under the banner, beside the hanging "x", so that it stays clear of what the screen
    // shows below.
    hint->rectTransform()->Place(Vector2(0, 0), Vector2(0, -6), Vector2(size.x - button * 1.6f - 12, button * 1.3f),
                                 Vector2(0, 1));
    Text* text = Caption(hint->transform(), "HintText", "Tap x to hide banners for a while", button * 0.5f, Color::white(),
                         TextAnchor::MiddleCenter);
    text->rectTransform()->Stretch();
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

} // namespace

// Call it once, as each call adds another canvas that survives scene loads. An in-house banner has
// to exist already, because it is looked up just once here.
void BuildBannerHideLayer() {
    hideout::Canvas* canvas = UiFactory::Canvas("BannerHideCanvas", kSortingOrder);
    DontDestroyOnLoad(canvas->gameObject());
    Transform* root = canvas->transform();
    // One canvas unit per screen pixel, as the handler sets it again at its first run.
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
    scaler->referenceResolution = HideBannerHandler::CanvasReference();
    auto* handler = canvas->gameObject()->AddComponent<HideBannerHandler>();
    handler->m_Canvas = scaler;

    // A phone banner's shape (320 x 50), half the screen wide.
    const float width = std::min(screen.x, screen.y * 1.8f) * 0.5f;
    // A 1920 x 1080 screen gives 960 x 150. At 2400 x 1080 the 1.8 limit takes over: 1944 / 2 =
    // 972 wide. An upright 1080 x 1920 screen gives 540 x 84.4.
    const Vector2 bannerSize(width, width * 50.0f / 320.0f);
    for (int slot = 0; slot < 2; ++slot) {
        RectTransform* box = UiFactory::Node(root, "BannerHideSlot" + std::to_string(slot));
        // Slot 0 sits at the top centre, slot 1 in the top right corner. Using the corner as both
        // anchor and pivot keeps the box inside the screen's edge.
        const Vector2 corner = slot == 0 ? Vector2(0.5f, 1) : Vector2(1, 1);
        box->Place(corner, Vector2(0, 0), bannerSize, corner);
        auto* controller = box->gameObject()->AddComponent<HideBannerBtnController>();
        // Equals the slot's place among the containers added here, so the order of the pushes must
        // follow the loop.
        controller->RefNo = slot;
        hideout::Button* hide =
            HideButton(box->transform(), "HideBannerBtn" + std::to_string(slot), std::max(28.0f, bannerSize.y * 0.42f));
        hide->onClick.Subscribe(controller, &HideBannerBtnController::HideBannerBtn);
        handler->bannerContainers.push_back({"", false, false, Ref<RectTransform>(box)});
        box->gameObject()->SetActive(false);
    }

    handler->FakeBannerImage = Ref<GameObject>(FakeBanner(root, bannerSize));
    handler->HideBannerTutorialPanel = Ref<GameObject>(TutorialPanel(root, bannerSize, handler));
    // When the object, its controller or its window is missing, the handler's reference is left as
    // it was.
    if (GameObject* slotObject = GameObject::Find("InHouseBannerOne"))
        if (auto* slot = slotObject->GetComponent<CrossPromoController>(); slot && slot->PromoWindow)
            handler->InhouseBannerTransform = Ref<Transform>(slot->PromoWindow->transform());
}

} // namespace hideout
