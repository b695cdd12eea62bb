/*
 * Builds the whole widget tree of a picker in one call: root, window, title bar, hue ring with the
 * square inside, both handles and an empty content area. The drawn textures, the drawers and the
 * handles get their sizes from the same few proportions, so they agree on where the ring lies. The
 * ColorPicker component is added late, and drawers and handles are then pointed at it. These links
 * have to stand before the parts wake, because the handles subscribe and measure their drawers at
 * creation.
 */
#include "colorpicker/ColorPickerFactory.h"

#include "colorpicker/AngleFloat.h"
#include "colorpicker/CircleDrawer.h"
#include "colorpicker/ColorDrawer.h"
#include "colorpicker/ColorPicker.h"
#include "colorpicker/ColorSelector.h"
#include "colorpicker/DragPanel.h"
#include "colorpicker/NonVolatileReference.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTheme.h"

namespace hideout {

namespace {
// Ring and handle proportions (texture pixels and fractions of the drawer).
constexpr int kRingTexture = 512;
// The ring's outer diameter as a fraction of its drawer (whose side is ColorPickerFactory::kRingSize).
constexpr float kRingFraction = 0.95f;
// Relative to the ring's outer radius, not to the drawer: the hole reaches 0.82 * 0.95 = 0.779 of
// the drawer's half side.
constexpr float kInnerRatio = 0.82f;
constexpr int kSquareTexture = 128;
constexpr int kHandleTexture = 128;

Image* HandleImage(Transform* parent, const char* name, float size) {
    RectTransform* r = UiFactory::Node(parent, name)->Place({0.5f, 0.5f}, {0, 0}, {size, size}, {0.5f, 0.5f});
    Image* img = r->gameObject()->AddComponent<Image>();
    // A white ring with a dark rim, so it shows over any colour.
    const float half = kHandleTexture * 0.5f;
    // With half = 64 the ring runs from radius 35.2 to 63. It is dark up to 45.2, white up to 52
    // and dark again to the edge, so one of the two tones stands out over light and dark colours
    // alike.
    CircleDrawer::DrawCircle(
        img, kHandleTexture, half - 1.0f, half * 0.55f,
        [half](const Vector2& p) {
            const float d = std::hypot(p.x - half, p.y - half);
            return d > half - 12.0f || d < half * 0.55f + 10.0f ? Color(0.1f, 0.1f, 0.1f, 1.0f) : Color::white();
        },
        Color::clear(), Color::clear(), name);
    return img;
}
} // namespace

ColorPickerWidgets ColorPickerFactory::Build(Transform* parent, const SerializableGuid& reference) {
    ColorPickerWidgets w;
    w.root = UiFactory::Node(parent, "ColorPicker");
    w.root->Stretch();
    GameObject* rootObject = w.root->gameObject();
    // ColorPicker::OnCreate looks this component up on its own object, so it is added ahead of the
    // picker.
    rootObject->AddComponent<NonVolatileReference>(reference);

    // The window: the root's first child.
    Image* bodyImage = UiFactory::Panel(w.root->transform(), "Body", UiTheme::panelSolid, UiTheme::panelRadius);
    // Anchored to the middle of the right edge: the centre lies 250 + 40 = 290 units to the left,
    // which leaves a margin of 40.
    w.body = bodyImage->rectTransform()->Place({1.0f, 0.5f}, {-kBodyWidth * 0.5f - 40.0f, 0.0f}, {kBodyWidth, kBodyHeight},
                                               {0.5f, 0.5f});

    // Title bar: drag handle, title, close button.
    Image* title = UiFactory::Panel(w.body->transform(), "TitlePanel", UiTheme::panelRaised, UiTheme::smallRadius);
    title->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -44.0f}, {kBodyWidth - 24.0f, 64.0f}, {0.5f, 0.5f});
    // The drag handle moves its parent, so the title bar has to stay a direct child of the window.
    title->gameObject()->AddComponent<DragPanel>();
    Text* label =
        UiFactory::Label(title->transform(), "Title", "Color Picker", UiTheme::captionSize, TextAnchor::MiddleLeft, true);
    label->rectTransform()->Place({0.5f, 0.5f}, {-40.0f, 0.0f}, {kBodyWidth - 140.0f, 56.0f}, {0.5f, 0.5f});
    w.closeButton = UiFactory::Button(title->transform(), "CloseButton", "X", UiFactory::ButtonStyle::Danger);
    RectTransform::Of(w.closeButton->gameObject())->Place({1.0f, 0.5f}, {-34.0f, 0.0f}, {52.0f, 52.0f}, {0.5f, 0.5f});
    w.closeButton->gameObject()->AddComponent<CloseButton>();

    // Hue ring with its handle and the square inside.
    RectTransform* ring = UiFactory::Node(w.body->transform(), "HueDrawer")
                              ->Place({0.5f, 1.0f}, {0.0f, -96.0f - kRingSize * 0.5f}, {kRingSize, kRingSize}, {0.5f, 0.5f});
    Image* ringImage = ring->gameObject()->AddComponent<Image>();
    const float half = kRingTexture * 0.5f;
    CircleDrawer::DrawCircle(
        ringImage, kRingTexture, kRingFraction * half, kInnerRatio * kRingFraction * half,
        [half](const Vector2& p) {
            // The angle is taken from the texture's centre, 0 to the right; a point with only a
            // positive y offset has 90 degrees and hue 0.25. HueSelector::CorrectPosition uses the
            // same formula, and the two must stay alike or the handle would point at a different
            // hue than it writes.
            const float hue = AngleFloat::Atan2(p.y - half, p.x - half, AngleUnit::Degrees).ZeroTo360_DegreesAngle() / 360.0f;
            // The comparison also fails for NaN, which then gives hue 0.
            return HSVColor(hue <= 1.0f ? hue : 0.0f, 1.0f, 1.0f, 1.0f).ToRGB();
        },
        Color::clear(), Color::clear(), "HueDrawer");
    w.hueDrawer = ring->gameObject()->AddComponent<HueDrawer>();
    w.hueDrawer->Initialize(kRingFraction, kRingTexture, kInnerRatio);

    // The square fits inside the ring's hole.
    const float squareSize = kInnerRatio * kRingFraction * kRingSize * 0.5f * 1.41421356f * 0.92f;
    // The hole's radius is 0.779 * 220 = 171.4 units, and the largest square inside it has a side
    // of 171.4 * 1.414 = 242.4. The factor 0.92 leaves a gap at the corners: about 223.
    RectTransform* square =
        UiFactory::Node(ring->transform(), "SVDrawer")->Place({0.5f, 0.5f}, {0, 0}, {squareSize, squareSize}, {0.5f, 0.5f});
    square->gameObject()->AddComponent<Image>();
    w.svDrawer = square->gameObject()->AddComponent<SVDrawer>();
    w.svDrawer->Initialize(kSquareTexture);

    Image* svHandle = HandleImage(square->transform(), "SVSelector", 34.0f);
    svHandle->raycastTarget = true;
    w.svSelector = svHandle->gameObject()->AddComponent<SVSelector>();
    // The drawer is also the handle's parent, so the handle's anchored position is measured from
    // the drawer's centre.
    w.svSelector->targetDrawer = square;

    Image* hueHandle = HandleImage(ring->transform(), "HueSelector", 40.0f);
    w.hueSelector = hueHandle->gameObject()->AddComponent<HueSelector>();
    w.hueSelector->targetDrawer = ring;
    // Takes the proportions the ring was drawn with. The band reaches from 171.4 to 209 units, and
    // the handle runs at 190.2, in its middle.
    w.hueSelector->Initialize(kRingFraction, kInnerRatio);
    w.hueSelector->svDrawer = w.svDrawer;

    // The picker takes the root's first child as its window, so nothing may be placed under the
    // root ahead of the body.
    w.picker = rootObject->AddComponent<ColorPicker>();
    for (ColorDrawer* d : {static_cast<ColorDrawer*>(w.hueDrawer), static_cast<ColorDrawer*>(w.svDrawer)})
        d->colorPicker = w.picker;
    w.hueDrawer->selector = w.hueSelector;
    w.svDrawer->selector = w.svSelector;
    w.svDrawer->hueSelector = w.hueSelector;
    // ColorSelector::OnCreate subscribes only if this link is already set; a handle linked after
    // waking would not follow the colour.
    w.hueSelector->colorPicker = w.picker;
    w.svSelector->colorPicker = w.picker;

    // Room below the ring for the game's rows.
    w.content = UiFactory::Node(w.body->transform(), "Content");
    // Stretches over the window's width less 16 units on each side. The height is 760 - 96 - 440 -
    // 32 = 192, which leaves 16 units below the ring and 16 at the bottom.
    w.content->Place({0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 16.0f}, {-32.0f, kBodyHeight - 96.0f - kRingSize - 32.0f}, {0.5f, 0.0f});
    return w;
}

} // namespace hideout
