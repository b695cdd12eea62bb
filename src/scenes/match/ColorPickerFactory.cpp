/*
 * Builds the colour picker window in code: title bar, colour preview, hue ring with a
 * saturation/value square, component rows and a swatch palette. Build calls one helper per
 * section, and each helper stores what it makes in a shared ColorPickerWidgets. Sections the
 * configuration leaves out stay null there, and later steps test for that. The picker component is
 * added after the window's parts, then ConnectToPicker links them to it. The full-screen catchers
 * come last, so they lie above the window and take pointer input first.
 */
#include "scenes/match/ColorPickerFactory.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "colorpicker/angles/AngleFloat.h"
#include "colorpicker/CircleDrawer.h"
#include "colorpicker/ColorDrawer.h"
#include "colorpicker/inputs/ColorModeDropdown.h"
#include "colorpicker/ColorPicker.h"
#include "colorpicker/ColorSelector.h"
#include "colorpicker/inputs/ColorSlider.h"
#include "colorpicker/swatches/ColorSwatch.h"
#include "colorpicker/DragPanel.h"
#include "colorpicker/inputs/HexadecimalInputField.h"
#include "colorpicker/swatches/MemorySwatch.h"
#include "colorpicker/configuration/NonVolatileReference.h"
#include "colorpicker/inputs/PartialColorInputField.h"
#include "colorpicker/sampler/PixelatedDisplay.h"
#include "colorpicker/sampler/ScreenColorPicker.h"
#include "colorpicker/swatches/SwatchController.h"
#include "colorpicker/swatches/SwatchOperationsPanel.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTheme.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace hideout {

namespace {

// Window layout, canvas units from the body's top-left corner.
constexpr float kMargin = 16.0f;
constexpr float kTitleHeight = 52.0f;
// 12 + 52 + 12 = 76: the title bar with a gap of 12 above and below it.
constexpr float kTop = 12.0f + kTitleHeight + 12.0f;
constexpr float kLeftWidth = 360.0f;
// 16 + 360 + 16 = 392, so the right column starts one margin after the left one.
constexpr float kRightX = kMargin + kLeftWidth + kMargin;
constexpr float kRightWidth = ColorPickerFactory::kBodyWidth - kRightX - kMargin;
constexpr float kUpperHeight = 56.0f;
// 76 + 56 + 8 = 140 from the body's top. The ring, the magnifier and the content area are all
// placed from this value.
constexpr float kRingTop = kTop + kUpperHeight + 8.0f;
constexpr float kRowHeight = 42.0f;
// Leaves a gap of 6 between rows of height 42.
constexpr float kRowPitch = 48.0f;
constexpr float kFontSize = 24.0f;
// Swatches: 17 columns and 16 rows of grid cells hold the 271 swatches and the add button that
// fit before scrolling; the list shows 13 swatches and the add button.
constexpr int kGridColumns = 17;
// With the spacing of 2, the 17 columns take 17 * 20 + 16 * 2 = 372 units.
constexpr float kGridCell = 20.0f;
constexpr float kGridSpacing = 2.0f;
// 16 rows of 22 make 352 units, which the list layout shares.
constexpr float kSwatchViewHeight = 16 * (kGridCell + kGridSpacing);
// Fourteen list rows with 13 gaps of 2 take 14 * 23 + 26 = 348 and fit into 352; a fifteenth would
// not.
constexpr float kListRow = 23.0f;
// The swatch row: the show/hide and layout buttons and the add button, thumb-sized.
constexpr float kSwatchRowHeight = 84.0f;
constexpr float kToggleWidth = 168.0f;
constexpr float kLayoutWidth = 96.0f;
constexpr float kListSpacing = 2.0f;
constexpr float kMagnifierCell = 12.0f;
constexpr float kMagnifierSide = PixelatedDisplay::kSide * kMagnifierCell;

// Places `r` at (x, y) from its parent's top-left corner.
RectTransform* Box(RectTransform* r, float x, float y, float w, float h) { return r->Place({0.0f, 1.0f}, {x, -y}, {w, h}); }

// `pos` is the offset of the rectangle's centre from the anchor point, with y growing upwards,
// whereas Box takes y downwards.
RectTransform* Centered(RectTransform* r, const Vector2& anchor, const Vector2& pos, const Vector2& size) {
    return r->Place(anchor, pos, size, {0.5f, 0.5f});
}

// Leaves raycastTarget as the Image has it, so callers clear it on images that are pure
// decoration.
Image* Plain(Transform* parent, const std::string& name, const Color& color, float radius = 0.0f) {
    RectTransform* r = UiFactory::Node(parent, name);
    Image* img = r->gameObject()->AddComponent<Image>();
    img->color = color;
    img->cornerRadius = radius;
    return img;
}

// Takes no pointer input, so a press on the text reaches the control beneath it.
Text* SmallLabel(Transform* parent, const std::string& name, const std::string& text,
                 TextAnchor anchor = TextAnchor::MiddleCenter, bool bold = true) {
    Text* t = UiFactory::Label(parent, name, text, kFontSize, anchor, bold);
    t->wrap = false;
    t->raycastTarget = false;
    return t;
}

// Shrinks the standard button to this window's scale. The text is found by the child name "Label";
// if there is none, the button keeps its default text size.
Button* SmallButton(Transform* parent, const std::string& name, const std::string& label, UiFactory::ButtonStyle style) {
    Button* b = UiFactory::Button(parent, name, label, style);
    if (Image* img = b->GetComponent<Image>()) {
        img->cornerRadius = UiTheme::smallRadius;
        img->shadowOffset = Vector2(0, -3);
        img->shadowSoftness = 6;
    }
    if (Transform* l = b->transform()->Find("Label"))
        if (auto* t = l->gameObject()->GetComponent<Text>()) {
            t->fontSize = kFontSize;
            t->rectTransform()->Stretch(4);
        }
    return b;
}

std::shared_ptr<Sprite> SolidSprite(const Color& color, const std::string& name) {
    auto tex = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32);
    tex->SetPixel(0, 0, color);
    tex->Apply();
    return std::make_shared<Sprite>(Sprite::FromTexture(std::move(tex), name));
}

// `size` is in canvas units and `textureSize` in pixels, so the texture can be finer than the
// handle is large.
Image* HandleImage(Transform* parent, const char* name, float size, int textureSize, float innerRatio, const Color& color) {
    RectTransform* r = Centered(UiFactory::Node(parent, name), {0.5f, 0.5f}, {0, 0}, {size, size});
    Image* img = r->gameObject()->AddComponent<Image>();
    // A ring of the handle colour with a dark rim, so it shows over any colour.
    const int n = std::clamp(textureSize, 16, 1024);
    const float half = n * 0.5f;
    // For n = 64 and innerRatio 0.5: half is 32 and inner is 32 * 0.5 * 0.67 = 10.72.
    const float inner = half * std::clamp(innerRatio, 0.0f, 0.95f) * 0.67f;
    // A tenth of the texture, but at least 2 pixels, so that the rim does not vanish on small
    // textures: n = 16 would give 1.6.
    const float rim = std::max(2.0f, n / 10.0f);
    // The outer radius stops one pixel short of the texture's edge, so the circle is not cut off
    // there.
    CircleDrawer::DrawCircle(
        img, n, half - 1.0f, inner,
        [half, inner, rim, color](const Vector2& p) {
            const float d = std::hypot(p.x - half, p.y - half);
            // With n = 64, inner 10.72 and rim 6.4, pixels beyond 25.6 or within 17.12 of the
            // centre are dark, and the band between them takes the handle's colour.
            return d > half - rim || d < inner + rim ? Color(0.1f, 0.1f, 0.1f, 1.0f) : color;
        },
        Color::clear(), Color::clear(), name);
    return img;
}

// One swatch: a hit area carrying the colour with its alpha over a dark checker, the opaque
// colour along its bottom edge.
GameObject* SwatchTemplate(Transform* parent) {
    RectTransform* root = UiFactory::Node(parent, "Swatch");
    // The only image of the swatch that is left to take pointer input; the two on top of it are
    // switched off so that presses arrive here.
    Image* back = root->gameObject()->AddComponent<Image>();
    back->color = Color(0.25f, 0.25f, 0.28f, 1.0f);
    back->cornerRadius = 3.0f;
    Image* top = Plain(root->transform(), "Top", Color::white(), 3.0f);
    top->rectTransform()->Stretch();
    top->raycastTarget = false;
    Image* bottom = Plain(top->transform(), "Bottom", Color::white(), 0.0f);
    RectTransform* b = bottom->rectTransform();
    // Anchored to the full width and the lower 30 percent of the swatch, so the strip scales with
    // it: 6 units high in a 20-unit cell.
    b->Place({0.0f, 0.0f}, {1.0f, 0.3f}, Vector2::zero(), Vector2::zero(), b->pivot);
    bottom->raycastTarget = false;
    auto* le = root->gameObject()->AddComponent<LayoutElement>();
    // Gives the row height in the list layout. The grid sets its own cell size.
    le->preferredHeight = kListRow;
    root->gameObject()->AddComponent<ColorSwatch>();
    return root->gameObject();
}

// The add button: a "+" on a dark badge over a preview of the colour it would save. It fills its
// holder, a place of its own beside the palette.
GameObject* SwatchAdderTemplate(Transform* parent) {
    RectTransform* root = UiFactory::Node(parent, "SwatchAdder");
    Image* back = root->gameObject()->AddComponent<Image>();
    back->color = UiTheme::panelRaised;
    back->cornerRadius = UiTheme::smallRadius;
    back->outlineWidth = 2.0f;
    back->outlineColor = Color(1, 1, 1, 0.6f);
    // Sits on the root, so the preview and the badge above it must let presses through.
    auto* button = root->gameObject()->AddComponent<Button>();
    button->targetGraphic = back;
    GameObject* preview = SwatchTemplate(root->transform());
    preview->SetName("Preview");
    RectTransform* p = RectTransform::Of(preview);
    p->Stretch(6.0f);
    // SwatchTemplate leaves its background taking pointer input, which would keep presses from the
    // button. Passing true includes inactive children.
    for (Image* img : preview->GetComponentsInChildren<Image>(true)) img->raycastTarget = false;
    // A radius of 24 on a 48-unit square makes the badge a circle.
    Image* badge = Plain(root->transform(), "PlusBadge", Color(0.05f, 0.06f, 0.1f, 0.7f), 24.0f);
    Centered(badge->rectTransform(), {0.5f, 0.5f}, {0, 0}, {48.0f, 48.0f});
    badge->raycastTarget = false;
    Text* plus = SmallLabel(badge->transform(), "Plus", "+");
    plus->rectTransform()->Stretch();
    plus->fontSize = 40.0f;
    plus->color = Color::white();
    root->gameObject()->AddComponent<ColorSwatchAdder>();
    return root->gameObject();
}

// A menu of labelled choices under a full-screen catcher (hidden until opened).
RectTransform* MenuShell(Transform* root, const std::string& name, float width, int rows, Image** catcherOut) {
    // The catcher covers the screen and the menu is its child, so showing or hiding the catcher
    // does the same to the menu. Callers get it through catcherOut to attach their panel component
    // and hide it.
    RectTransform* catcher = UiFactory::Node(root, name);
    catcher->Stretch();
    Image* hit = catcher->gameObject()->AddComponent<Image>();
    // Invisible, yet still there to take presses outside the menu.
    hit->color = Color::clear();
    *catcherOut = hit;
    Image* menu = UiFactory::Panel(catcher->transform(), "Menu", UiTheme::panelSolid, UiTheme::smallRadius);
    // Each row takes 52 units, with 12 more for the padding: three rows give 168.
    Centered(menu->rectTransform(), {0.5f, 0.5f}, {0, 0}, {width, 12.0f + rows * 52.0f});
    menu->outlineWidth = 2.0f;
    menu->outlineColor = Color(1, 1, 1, 0.25f);
    return menu->rectTransform();
}

// The width is read from the menu's sizeDelta, so the menu has to be sized first; resizing it
// later does not widen the choices already made.
RectTransform* MenuChoice(RectTransform* menu, const std::string& name, const std::string& label, int row) {
    Image* choice = Plain(menu->transform(), name, UiTheme::panelRaised, UiTheme::smallRadius);
    // Row 1 starts at 6 + 52 = 58. A choice is 46 high, which leaves 6 units to the next.
    Box(choice->rectTransform(), 6.0f, 6.0f + row * 52.0f, menu->sizeDelta.x - 12.0f, 46.0f);
    Text* t = SmallLabel(choice->transform(), "Label", label, TextAnchor::MiddleLeft, false);
    t->rectTransform()->Stretch();
    t->rectTransform()->SetOffsetMin(Vector2(16, 0));
    return choice->rectTransform();
}

// Title bar: drag handle, title, close button.
void BuildTitleBar(Transform* body, const OtherData& other, ColorPickerWidgets& w) {
    Image* title = UiFactory::Panel(body, "TitlePanel", UiTheme::panelRaised, UiTheme::smallRadius);
    // The configured colour tints the theme's channel by channel: white leaves it unchanged, and
    // the alpha is always the theme's.
    title->color = Color(other.titlePanelColor.r * UiTheme::panelRaised.r, other.titlePanelColor.g * UiTheme::panelRaised.g,
                         other.titlePanelColor.b * UiTheme::panelRaised.b, UiTheme::panelRaised.a);
    Box(title->rectTransform(), 12.0f, 12.0f, ColorPickerFactory::kBodyWidth - 24.0f, kTitleHeight);
    title->gameObject()->AddComponent<DragPanel>();
    if (other.includeTitle) {
        Text* label = SmallLabel(title->transform(), "Title", other.title, TextAnchor::MiddleLeft);
        // Ends 100 units before the body's width in the bar's coordinates, while the close button
        // begins 74 before it, so a long title has a limit short of the button.
        Box(label->rectTransform(), 20.0f, 0.0f, ColorPickerFactory::kBodyWidth - 120.0f, kTitleHeight);
    }
    if (other.includeCloseButton) {
        w.closeButton = SmallButton(title->transform(), "CloseButton", "X", UiFactory::ButtonStyle::Danger);
        Centered(RectTransform::Of(w.closeButton->gameObject()), {1.0f, 0.5f}, {-28.0f, 0.0f}, {44.0f, 40.0f});
        w.closeButton->gameObject()->AddComponent<CloseButton>();
    }
}

// Upper panel: the colour at the start, the current colour, the screen sampler.
void BuildUpperPanel(Transform* body, const OtherData& other, ColorPickerWidgets& w) {
    Image* upper = Plain(body, "UpperPanel", other.upperPanelColor, UiTheme::smallRadius);
    Box(upper->rectTransform(), kMargin, kTop, kLeftWidth, kUpperHeight);
    upper->raycastTarget = false;
    if (other.includeMemorySwatches) {
        Image* original = Plain(upper->transform(), "OriginalColor", Color::white(), 6.0f);
        // Covers 8 to 98, and the updated colour starts at 100, so the old and the new colour can
        // be compared side by side.
        Box(original->rectTransform(), 8.0f, 8.0f, 90.0f, kUpperHeight - 16.0f);
        w.originalColor = original->gameObject()->AddComponent<MemorySwatch>();
        w.originalColor->swatchMode = MemorySwatch::SwatchMode::OriginalColor;
        Image* updated = Plain(upper->transform(), "UpdatedColor", Color::white(), 6.0f);
        Box(updated->rectTransform(), 100.0f, 8.0f, 90.0f, kUpperHeight - 16.0f);
        w.updatedColor = updated->gameObject()->AddComponent<MemorySwatch>();
        w.updatedColor->swatchMode = MemorySwatch::SwatchMode::UpdatedColor;
    }
    if (other.includeColorPicker) {
        Image* button = Plain(upper->transform(), "ScreenColorPicker", Color::white(), UiTheme::smallRadius);
        // Starts at 360 - 8 - 150 = 202, clear of the two previews that end at 190.
        Box(button->rectTransform(), kLeftWidth - 8.0f - 150.0f, 8.0f, 150.0f, kUpperHeight - 16.0f);
        w.screenSampler = button->gameObject()->AddComponent<ScreenColorPicker>();
        w.screenSampler->colorPickerBtn = button;
        // `active` holds the sprite named "SamplerIdle" and is the one shown at first; `inActive`
        // holds "SamplerActive". Keep this pairing when changing the colours.
        w.screenSampler->active = SolidSprite(UiTheme::secondary, "SamplerIdle");
        w.screenSampler->inActive = SolidSprite(UiTheme::accent, "SamplerActive");
        button->sprite = w.screenSampler->active;
        Text* t = SmallLabel(button->transform(), "Label", "Sample");
        t->rectTransform()->Stretch();
    }
}

// The magnifier, over the ring while the sampler runs (one place later among its siblings).
void BuildMagnifier(Transform* body, const OtherData& other, ColorPickerWidgets& w) {
    Image* frame = Plain(body, "MagnifierFrame", other.pixelatedDisplayBackgroundColor, 6.0f);
    // Centres the magnifier on the ring's box and adds a border of 6 units on each side.
    Box(frame->rectTransform(), kMargin + (kLeftWidth - kMagnifierSide) * 0.5f - 6.0f,
        kRingTop + (ColorPickerFactory::kRingSize - kMagnifierSide) * 0.5f - 6.0f, kMagnifierSide + 12.0f,
        kMagnifierSide + 12.0f);
    frame->raycastTarget = false;
    RectTransform* grid = Box(UiFactory::Node(frame->transform(), "Magnifier"), 6.0f, 6.0f, kMagnifierSide, kMagnifierSide);
    // Cells are created row by row from the top left, so a cell's child index gives its place: the
    // remainder is the column and the quotient the row.
    for (int k = 0; k < PixelatedDisplay::kCells; ++k) {
        Image* cell = Plain(grid->transform(), "Cell", Color::black());
        Box(cell->rectTransform(), (k % PixelatedDisplay::kSide) * kMagnifierCell, (k / PixelatedDisplay::kSide) * kMagnifierCell,
            kMagnifierCell, kMagnifierCell);
        cell->raycastTarget = false;
    }
    // Added once all the cells are children of the grid.
    w.magnifier = grid->gameObject()->AddComponent<PixelatedDisplay>();
    // The sampled cell, outlined (beside the grid, so that it is not taken for a cell).
    Image* mark = Plain(frame->transform(), "Centre", Color::clear());
    // Column 10, row 10: the cell starts at 6 + 120 = 126, and the mark at 125 is 2 units larger,
    // so its outline surrounds the cell.
    Box(mark->rectTransform(), 6.0f + 10 * kMagnifierCell - 1.0f, 6.0f + 10 * kMagnifierCell - 1.0f, kMagnifierCell + 2.0f,
        kMagnifierCell + 2.0f);
    mark->outlineWidth = 2.0f;
    mark->outlineColor = Color::white();
    mark->raycastTarget = false;
}

// The ring's share of its box and its hole's share of the ring.
struct RingShape {
    // Outer diameter of the ring divided by the side of its box.
    float fraction;
    // Diameter of the hole divided by the ring's outer diameter, not by the box.
    float innerRatio;
};

// The ring, the square and the hue handle all take their shape from here, so they agree on the
// same clamped values. The upper limit of 0.95 keeps some band to draw and to drag on.
RingShape ShapeOf(const HueDrawerData& data) {
    return {std::clamp(data.drawerSize, 0.1f, 1.0f), std::clamp(data.innerCircleSize, 0.1f, 0.95f)};
}

// The hue ring's texture, drawn once for the settings it was last drawn with and shared by the
// pickers of later levels (nothing writes to it once applied).
std::shared_ptr<Texture2D> HueRingTexture(int size, float radius, float innerRadius, float alpha, const Color& inside,
                                          const Color& outside) {
    // Holds every argument that affects the pixels. A new parameter of the drawing has to be added
    // here and to the comparison, or an outdated texture would be returned.
    struct Key {
        int size;
        float radius, innerRadius, alpha;
        Color inside, outside;
        bool operator==(const Key& o) const {
            return size == o.size && radius == o.radius && innerRadius == o.innerRadius && alpha == o.alpha &&
                   inside.Equals(o.inside) && outside.Equals(o.outside);
        }
    };
    // One entry only: other settings replace the texture. Images that still hold the earlier one
    // keep it alive through their shared pointer.
    static std::optional<Key> drawnFor;
    static std::shared_ptr<Texture2D> drawn;
    const Key key{size, radius, innerRadius, alpha, inside, outside};
    if (drawn && drawnFor == key) return drawn;
    const float half = size * 0.5f;
    drawn = CircleDrawer::CircleTexture(
        size, radius, innerRadius,
        [half, alpha](const Vector2& p) {
            // The angle around the centre becomes a hue from 0 to 1: a pixel with the centre's x
            // and a larger y lies at 90 degrees and gets 0.25.
            const float hue = AngleFloat::Atan2(p.y - half, p.x - half, AngleUnit::Degrees).ZeroTo360_DegreesAngle() / 360.0f;
            // A hue above 1 falls back to 0, which is the same red, so the conversion never gets a
            // value over its range.
            Color c = HSVColor(hue <= 1.0f ? hue : 0.0f, 1.0f, 1.0f, 1.0f).ToRGB();
            c.a = alpha;
            return c;
        },
        inside, outside, "HueDrawer");
    // Stored together with the texture, so the pair always matches on the next call.
    drawnFor = key;
    return drawn;
}

// Returns the ring because the square and the hue handle become its children and are centred on
// it.
RectTransform* BuildHueRing(Transform* body, const HueDrawerData& ringData, ColorPickerWidgets& w) {
    const float size = ColorPickerFactory::kRingSize;
    const RingShape shape = ShapeOf(ringData);
    RectTransform* ring = Box(UiFactory::Node(body, "HueDrawer"), kMargin + (kLeftWidth - size) * 0.5f, kRingTop, size, size);
    Image* ringImage = ring->gameObject()->AddComponent<Image>();
    const int ringTexture = std::clamp(ringData.textureSize, 16, 2048);
    // Radii are in texture pixels from here on. For a texture of 512, a fraction of 0.9 and an
    // inner ratio of 0.8, the outer radius is 0.9 * 256 = 230.4 and the inner one 184.32.
    const float half = ringTexture * 0.5f;
    const float ringAlpha = std::clamp(ringData.alpha, 0.0f, 1.0f);
    CircleDrawer::Show(ringImage,
                       HueRingTexture(ringTexture, shape.fraction * half, shape.innerRatio * shape.fraction * half, ringAlpha,
                                      ringData.insideColor, ringData.outsideColor),
                       "HueDrawer");
    w.hueDrawer = ring->gameObject()->AddComponent<HueDrawer>();
    // Gets the clamped values, not the configured ones, so that the drawer works with the ring as
    // it was drawn.
    w.hueDrawer->Initialize(shape.fraction, ringTexture, shape.innerRatio);
    return ring;
}

// The saturation/value square with its handle; the square fits inside the ring's hole.
void BuildSVSquare(RectTransform* ring, const ColorPickerConfigurationData& config, ColorPickerWidgets& w) {
    const RingShape shape = ShapeOf(config.hueDrawerData);
    // The hole's diameter in canvas units.
    const float hole = shape.innerRatio * shape.fraction * ColorPickerFactory::kRingSize;
    // The largest square in a circle has the diameter divided by the root of 2 as its side: a hole
    // of 200 gives 141.4, and a drawerSize of 0.8 then makes it 113.1.
    const float squareSize = hole * 0.5f * 1.41421356f * std::clamp(config.svDrawerData.drawerSize, 0.1f, 1.0f);
    RectTransform* square =
        Centered(UiFactory::Node(ring->transform(), "SVDrawer"), {0.5f, 0.5f}, {0, 0}, {squareSize, squareSize});
    Image* squareImage = square->gameObject()->AddComponent<Image>();
    // Transparency is applied through the image's tint, whereas the hue ring has it in its pixels.
    squareImage->color = Color(1, 1, 1, std::clamp(config.svDrawerData.alpha, 0.0f, 1.0f));
    w.svDrawer = square->gameObject()->AddComponent<SVDrawer>();
    // At least 2 pixels a side, so that the two ends of each axis have a pixel of their own.
    w.svDrawer->Initialize(std::clamp(config.svDrawerData.textureSize, 2, 1024));

    const SVSelectorData& svHandleData = config.svSelectorData;
    // Scales with the square but never drops below 30 units, so the handle can still be grabbed in
    // a small square.
    Image* svHandle = HandleImage(square->transform(), "SVSelector", std::max(30.0f, svHandleData.selectorSize * squareSize),
                                  svHandleData.textureSize, svHandleData.innerCircleSize, svHandleData.color);
    // The handle itself takes pointer input, so a drag can begin on it.
    svHandle->raycastTarget = true;
    w.svSelector = svHandle->gameObject()->AddComponent<SVSelector>();
    w.svSelector->targetDrawer = square;
}

// The ring's handle, sized to the ring's band.
void BuildHueSelector(RectTransform* ring, const ColorPickerConfigurationData& config, ColorPickerWidgets& w) {
    const RingShape shape = ShapeOf(config.hueDrawerData);
    const HueSelectorData& hueHandleData = config.hueSelectorData;
    // Half the difference between the outer and inner diameters. In a box of 300 with fraction 1
    // and inner ratio 0.8 the band is 0.2 * 300 * 0.5 = 30 wide.
    const float band = (1.0f - shape.innerRatio) * shape.fraction * ColorPickerFactory::kRingSize * 0.5f;
    // The factor 1.3 lets the handle stand out over the band: a band of 30 and a selectorSize of 1
    // give 39. The minimum is 34.
    Image* hueHandle = HandleImage(ring->transform(), "HueSelector", std::max(34.0f, hueHandleData.selectorSize * band * 1.3f),
                                   hueHandleData.textureSize, hueHandleData.innerCircleSize, hueHandleData.color);
    w.hueSelector = hueHandle->gameObject()->AddComponent<HueSelector>();
    w.hueSelector->targetDrawer = ring;
    w.hueSelector->Initialize(shape.fraction, shape.innerRatio);
    // Needs the drawer made by BuildSVSquare, so that function has to run first.
    w.hueSelector->svDrawer = w.svDrawer;
}

// The lower panel's box on the right of the window.
Transform* BuildLowerPanel(Transform* body, const OtherData& other) {
    Image* lower = Plain(body, "LowerPanel", other.lowerPanelColor, UiTheme::smallRadius);
    // Runs from the title bar's lower gap down to one margin above the body's bottom edge.
    Box(lower->rectTransform(), kRightX, kTop, kRightWidth, ColorPickerFactory::kBodyHeight - kTop - kMargin);
    lower->raycastTarget = false;
    return lower->transform();
}

// The colour mode dropdown and the hexadecimal code, on one row; returns the top of the next row.
float BuildModeRow(Transform* lower, const OtherData& other, float y, ColorPickerWidgets& w) {
    // `y` is measured downwards from the lower panel's top, as in the row builders that follow.
    const bool colorRows = other.includeColorInput;
    const bool alphaRow = other.includeAlphaInput;
    // With nothing to show, y comes back unchanged, so the next rows move up and leave no gap.
    if (!colorRows && !alphaRow && !other.includeHexadecimalInput) return y;
    // The mode matters only to component rows, so there is no dropdown when the hexadecimal field
    // stands alone.
    if (colorRows || alphaRow) {
        Dropdown* dropdown = UiFactory::Dropdown(lower, "ColorModeDropdown", {});
        Box(dropdown->rectTransform(), 8.0f, y, 190.0f, kRowHeight + 4.0f);
        dropdown->itemFontSize = kFontSize;
        if (Text* caption = dropdown->captionText.get()) {
            caption->fontSize = kFontSize;
            caption->rectTransform()->SetOffsetMin(Vector2(14, 0));
            // Keeps the caption clear of the arrow at the right end.
            caption->rectTransform()->SetOffsetMax(Vector2(-34, 0));
        }
        if (Transform* arrow = dropdown->transform()->Find("Arrow")) {
            RectTransform::Of(arrow->gameObject())->sizeDelta = Vector2(36, 0);
            if (auto* t = arrow->gameObject()->GetComponent<Text>()) t->fontSize = 18.0f;
        }
        w.colorModeDropdown = dropdown->gameObject()->AddComponent<ColorModeDropdown>();
        // Without colour rows the HSV flag is set regardless of the configuration, so an
        // alpha-only panel has at least one mode switched on.
        w.colorModeDropdown->Initialize(other.includeRGB0_1, other.includeRGB0_255, other.includeHSV || !colorRows);
    }
    if (other.includeHexadecimalInput) {
        Text* hash = SmallLabel(lower, "HexLabel", "#");
        hash->color = other.hexadecimalLabelColor;
        // Both parts are placed from the right edge: the label ends 2 units before the field,
        // which is 150 wide.
        Box(hash->rectTransform(), kRightWidth - 8.0f - 150.0f - 30.0f, y, 28.0f, kRowHeight + 4.0f);
        InputField* hex = UiFactory::InputField(lower, "HexadecimalInput", "RRGGBB");
        Box(hex->rectTransform(), kRightWidth - 8.0f - 150.0f, y, 150.0f, kRowHeight + 4.0f);
        // Covers all texts under the field, inactive ones included, so that what is typed and the
        // placeholder line up.
        for (Text* t : hex->gameObject()->GetComponentsInChildren<Text>(true)) {
            t->fontSize = kFontSize;
            t->rectTransform()->SetOffsetMin(Vector2(12, 0));
            t->rectTransform()->SetOffsetMax(Vector2(-8, 0));
        }
        hex->selectAllOnFocus = true;
        w.hexField = hex->gameObject()->AddComponent<HexadecimalInputField>();
    }
    // 42 + 4 + 8 = 54: the height of the controls plus the gap to the next row.
    y += kRowHeight + 4.0f + 8.0f;
    return y;
}

// The row of component i: label, numeric field, gradient slider.
void BuildComponentRow(Transform* lower, const OtherData& other, int i, float y, ColorPickerWidgets& w) {
    // Index i runs through red/hue, green/saturation, blue/value and alpha. The names, both colour
    // tables and ColorComponent have to keep this same order.
    const char* names[] = {"RH", "GS", "BV", "A"};
    const Color rgbColors[] = {other.rLabelColor, other.gLabelColor, other.bLabelColor, other.alphaLabelColor};
    const Color hsvColors[] = {other.hLabelColor, other.sLabelColor, other.vLabelColor, other.alphaLabelColor};
    const std::string n = names[i];
    const auto component = static_cast<ColorComponent>(i);
    // Created without text. The ColorLabel gets the colours of both colour systems, because the
    // row stands for a different component in each.
    Text* label = SmallLabel(lower, n + "Label", "");
    Box(label->rectTransform(), 8.0f, y, 30.0f, kRowHeight);
    w.labels[size_t(i)] = label->gameObject()->AddComponent<ColorLabel>();
    w.labels[size_t(i)]->colorComponent = component;
    w.labels[size_t(i)]->Initialize(rgbColors[i], hsvColors[i]);
    // Without an input field the slider moves left into its place; with one it starts at 44 + 96 +
    // 12 = 152 and is shorter by the same 108 units.
    float sliderX = 44.0f;
    if (other.includeInputFields) {
        InputField* field = UiFactory::InputField(lower, n + "Input", "", InputField::ContentType::IntegerNumber);
        Box(field->rectTransform(), 44.0f, y, 96.0f, kRowHeight);
        for (Text* t : field->gameObject()->GetComponentsInChildren<Text>(true)) {
            t->fontSize = kFontSize;
            t->rectTransform()->SetOffsetMin(Vector2(12, 0));
            t->rectTransform()->SetOffsetMax(Vector2(-6, 0));
        }
        field->selectAllOnFocus = true;
        w.fields[size_t(i)] = field->gameObject()->AddComponent<PartialColorInputField>();
        w.fields[size_t(i)]->colorComponent = component;
        sliderX = 44.0f + 96.0f + 12.0f;
    }
    Image* bar = Plain(lower, n + "Slider", Color::white(), 6.0f);
    // A height of 30 set 6 units down centres the bar in the 42-unit row. The 20 units left free
    // on the right give the knob room at the end.
    Box(bar->rectTransform(), sliderX, y + 6.0f, kRightWidth - sliderX - 20.0f, kRowHeight - 12.0f);
    bar->outlineWidth = 1.5f;
    bar->outlineColor = Color(1, 1, 1, 0.3f);
    Image* knob = Plain(bar->transform(), "Handle", Color::white(), 5.0f);
    // At 40 units the knob is taller than the bar and reaches 5 units past it above and below.
    Centered(knob->rectTransform(), {0.5f, 0.5f}, {0, 0}, {14.0f, kRowHeight - 2.0f});
    knob->outlineWidth = 2.5f;
    knob->outlineColor = Color(0.1f, 0.1f, 0.1f, 1.0f);
    knob->gameObject()->AddComponent<ColorSliderHandle>();
    w.sliders[size_t(i)] = bar->gameObject()->AddComponent<ColorSlider>();
    w.sliders[size_t(i)]->colorComponent = component;
    w.sliders[size_t(i)]->Initialize(other.colorSliderTextureSize);
}

// One row per component the configuration asks for; returns the top of what follows.
float BuildComponentRows(Transform* lower, const OtherData& other, float y, ColorPickerWidgets& w) {
    // Indices 0 to 2 are the colour components and 3 is alpha. A row that is left out takes no
    // height, so an alpha row on its own moves to the top.
    for (int i = 0; i < 4; ++i) {
        const bool row = i < 3 ? other.includeColorInput : other.includeAlphaInput;
        if (!row) continue;
        BuildComponentRow(lower, other, i, y, w);
        y += kRowPitch;
    }
    return y;
}

// The palette's scroll view: a grid and a list container in a viewport, and a scroll bar.
struct SwatchView {
    // These pointers only pass the parts between the builders; the objects belong to the scene and
    // outlive this struct.
    RectTransform* view = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* grid = nullptr;
    RectTransform* list = nullptr;
    RectTransform* scrollUI = nullptr;
    Scrollbar* bar = nullptr;
};

// The view with its viewport and the two layouts, the grid one and the list one.
void BuildSwatchContainers(Transform* lower, float y, SwatchView& v) {
    // Grid and list are two containers in the same viewport. Both exist from the start, and the
    // controller is given both.
    v.view = Box(UiFactory::Node(lower, "SwatchScroll"), 8.0f, y, kRightWidth - 16.0f, kSwatchViewHeight);
    Image* viewImage = v.view->gameObject()->AddComponent<Image>();
    viewImage->color = Color(0, 0, 0, 0.25f);
    viewImage->cornerRadius = 4.0f;
    // The background and the mask below both start switched off, matching the scroll view, which
    // starts with scrolling off.
    viewImage->SetEnabled(false);
    v.viewport = UiFactory::Node(v.view->transform(), "Viewport");
    v.viewport->Stretch();
    v.viewport->gameObject()->AddComponent<RectMask2D>()->SetEnabled(false);
    Image* viewportHit = v.viewport->gameObject()->AddComponent<Image>();
    // Invisible, but gives the gaps between swatches something to take pointer input.
    viewportHit->color = Color::clear();
    auto container = [&](const char* name) {
        RectTransform* c = UiFactory::Node(v.viewport->transform(), name);
        // Spans the viewport's width with its pivot at the top, so when the fitter changes the
        // height the container grows downwards and the first row stays put.
        c->Place({0.0f, 1.0f}, {1.0f, 1.0f}, Vector2::zero(), {0.0f, kSwatchViewHeight}, {0.5f, 1.0f});
        auto* fit = c->gameObject()->AddComponent<ContentSizeFitter>();
        fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        return c;
    };
    v.grid = container("GridLayout");
    auto* grid = v.grid->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = Vector2(kGridCell, kGridCell);
    grid->spacing = Vector2(kGridSpacing, kGridSpacing);
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // A fixed column count keeps the palette at 17 across, so additional swatches add rows and not
    // width.
    grid->constraintCount = kGridColumns;
    v.list = container("ListLayout");
    auto* list = v.list->gameObject()->AddComponent<VerticalLayoutGroup>();
    list->spacing = kListSpacing;
    // Keeps rows at their preferred height; otherwise a few swatches would be stretched over the
    // whole list.
    list->childForceExpandHeight = false;
    list->padding.right = 20.0f; // room for the scroll arrows
}

// The scroll bar with its arrows, shown while the palette needs scrolling.
void BuildSwatchScrollBar(SwatchView& v) {
    v.scrollUI = UiFactory::Node(v.view->transform(), "ScrollUI");
    // A strip 18 units wide along the view's right edge, as high as the view.
    v.scrollUI->Place({1.0f, 0.0f}, {1.0f, 1.0f}, Vector2::zero(), {18.0f, 0.0f}, {1.0f, 0.5f});
    Scrollbar* bar = UiFactory::Scrollbar(v.scrollUI->transform(), "Scrollbar", true);
    v.bar = bar;
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    RectTransform* barRect = RectTransform::Of(bar->gameObject());
    barRect->Stretch();
    // Leaves 24 units at each end: an arrow fills 20 of them, with 4 between it and the bar.
    barRect->SetOffsetMin(Vector2(0, 24));
    barRect->SetOffsetMax(Vector2(0, -24));
    auto arrowButton = [&](const char* name, const char* glyph, bool up) {
        Button* b = SmallButton(v.scrollUI->transform(), name, glyph, UiFactory::ButtonStyle::Neutral);
        // The centre lies 10 units inside the end, so the arrow's 20 units finish flush with the
        // strip.
        Centered(RectTransform::Of(b->gameObject()), {0.5f, up ? 1.0f : 0.0f}, {0.0f, up ? -10.0f : 10.0f}, {18.0f, 20.0f});
        // SmallButton has set the window's font size, which is too large for an 18-unit button.
        if (Transform* l = b->transform()->Find("Label"))
            if (auto* t = l->gameObject()->GetComponent<Text>()) t->fontSize = 12.0f;
        auto* a = b->gameObject()->AddComponent<ScrollbarArrow>();
        a->scrollbar = bar;
        a->up = up;
    };
    arrowButton("ScrollUp", "\xE2\x96\xB2", true);
    arrowButton("ScrollDown", "\xE2\x96\xBC", false);
    // Deactivated only after the bar and both arrows are complete.
    v.scrollUI->gameObject()->SetActive(false);
}

// Swatches: a show/hide button, the layout choice and the add button on one row, then the palette.
void BuildSwatches(Transform* lower, float y, ColorPickerWidgets& w) {
    Button* toggle = SmallButton(lower, "SwatchesButton", "Swatches", UiFactory::ButtonStyle::Neutral);
    Box(RectTransform::Of(toggle->gameObject()), 8.0f, y, kToggleWidth, kSwatchRowHeight);
    // Moves the label's left edge in to 34 to make room for the arrow added next.
    if (Transform* l = toggle->transform()->Find("Label"))
        if (auto* t = l->gameObject()->GetComponent<Text>()) t->rectTransform()->SetOffsetMin(Vector2(34, 4));
    Text* arrow = SmallLabel(toggle->transform(), "Arrow", "\xE2\x96\xBC");
    Centered(arrow->rectTransform(), {0.0f, 0.5f}, {22.0f, 0.0f}, {28.0f, 28.0f});
    arrow->fontSize = 18.0f;
    w.swatchSettingsButton = SmallButton(lower, "SwatchSettingsButton", "Layout", UiFactory::ButtonStyle::Neutral);
    Box(RectTransform::Of(w.swatchSettingsButton->gameObject()), 16.0f + kToggleWidth, y, kLayoutWidth, kSwatchRowHeight);
    // Kept because y moves on to the palette, while the add button's holder still has to be
    // aligned with this row.
    const float rowTop = y;
    y += kSwatchRowHeight + 6.0f;

    SwatchView v;
    BuildSwatchContainers(lower, y, v);
    BuildSwatchScrollBar(v);
    // The add button's holder: at the row's end, but a child of the palette's view, so that it
    // shows and hides with the palette.
    const float adderX = 24.0f + kToggleWidth + kLayoutWidth;
    RectTransform* holder = UiFactory::Node(v.view->transform(), "SwatchAdderHolder");
    // The position is relative to the view, which starts at x = 8, hence the subtraction.
    // Vertically it is 90 - 84 = 6 above the view's top; with the pivot at the bottom left, the
    // holder fills exactly the height of the button row.
    holder->Place({0.0f, 1.0f}, {adderX - 8.0f, y - rowTop - kSwatchRowHeight}, {kRightWidth - adderX - 8.0f, kSwatchRowHeight}, {0.0f, 0.0f});
    // What to do with an empty palette.
    Text* hint = UiFactory::Label(v.view->transform(), "SwatchesEmptyHint", "No saved colours yet.\nTap + to save this colour.",
                                  kFontSize, TextAnchor::UpperCenter, false);
    // Hangs from the view's top, 16 units down and 12 units in from each side.
    hint->rectTransform()->Place({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -16.0f}, {-24.0f, 90.0f}, {0.5f, 1.0f});
    hint->color = UiTheme::textMuted;
    hint->raycastTarget = false;
    auto* scroll = v.view->gameObject()->AddComponent<ScrollRect>();
    scroll->viewport = v.viewport;
    // Starts with the grid as the content, with scrolling off in both directions.
    scroll->content = v.grid;
    scroll->horizontal = false;
    scroll->vertical = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->SetVerticalScrollbar(v.bar);

    RectTransform* panel = UiFactory::Node(lower, "SwatchPanel");
    // Has no size of its own; the object exists only to carry the controller.
    panel->sizeDelta = Vector2::zero();
    w.swatches = panel->gameObject()->AddComponent<SwatchController>();
    // Functions rather than prefabs: each call builds a new object under the parent it is given.
    w.swatches->swatchTemplate = SwatchTemplate;
    w.swatches->swatchAdderTemplate = SwatchAdderTemplate;
    w.swatches->scrollRect = scroll;
    w.swatches->listLayout = v.list;
    w.swatches->gridLayout = v.grid;
    w.swatches->scrollUI = v.scrollUI;
    w.swatches->adderHolder = holder;
    w.swatches->emptyHint = hint->gameObject();

    // The button gets the arrow and the layout button as well, since it works on them along with
    // the palette.
    w.swatchesButton = toggle->gameObject()->AddComponent<SwatchesButton>();
    w.swatchesButton->controller = w.swatches;
    w.swatchesButton->swatchesArrow = arrow->rectTransform();
    w.swatchesButton->settingsButton = RectTransform::Of(w.swatchSettingsButton->gameObject());
}

// Hands the picker to every part that shows or edits its colour, and the mode dropdown to the rows.
void ConnectToPicker(ColorPickerWidgets& w) {
    // Has to run after all the builders and after w.picker is set, because it copies the pointers
    // as they are at that moment.
    ColorPicker* picker = w.picker;
    // The ring and the square are built in every configuration, so they are used here without a
    // null test, unlike the optional parts below.
    for (ColorDrawer* d : {static_cast<ColorDrawer*>(w.hueDrawer), static_cast<ColorDrawer*>(w.svDrawer)})
        d->colorPicker = picker;
    w.hueDrawer->selector = w.hueSelector;
    w.svDrawer->selector = w.svSelector;
    w.svDrawer->hueSelector = w.hueSelector;
    w.hueSelector->colorPicker = picker;
    w.svSelector->colorPicker = picker;
    if (w.colorModeDropdown) w.colorModeDropdown->colorPicker = picker;
    if (w.hexField) w.hexField->colorPicker = picker;
    for (int i = 0; i < 4; ++i) {
        // The dropdown is non-null whenever a label exists, since BuildModeRow makes it for colour
        // rows and for the alpha row.
        if (ColorLabel* l = w.labels[size_t(i)]) l->dropdown = w.colorModeDropdown;
        // Fields and sliders share a base class and are linked in one loop. The entry is null for
        // a row that is left out, or for the field when input fields are off.
        for (PartialColorInputTransmitter* t : {static_cast<PartialColorInputTransmitter*>(w.fields[size_t(i)]),
                                                static_cast<PartialColorInputTransmitter*>(w.sliders[size_t(i)])})
            if (t) {
                t->colorPicker = picker;
                t->colorModeDropdown = w.colorModeDropdown;
            }
    }
    if (w.originalColor) w.originalColor->colorPicker = picker;
    if (w.updatedColor) w.updatedColor->colorPicker = picker;
}

// The sampler's full-screen catcher, above the window.
void BuildSamplerCatcher(ColorPickerWidgets& w) {
    // A child of the root and not of the body, so it covers the whole screen and comes after the
    // window in drawing order.
    RectTransform* catcher = UiFactory::Node(w.root->transform(), "ScreenSamplerCatcher");
    catcher->Stretch();
    Image* hit = catcher->gameObject()->AddComponent<Image>();
    hit->color = Color::clear();
    w.samplerCatcher = catcher->gameObject()->AddComponent<MouseEventDetector>();
    // Here `colorPicker` is the sampler, not the window's ColorPicker; the sampler gets that one
    // on the next line.
    w.samplerCatcher->colorPicker = w.screenSampler;
    w.screenSampler->colorPicker = w.picker;
    w.screenSampler->detector = w.samplerCatcher;
    // The magnifier exists whenever the sampler does, because Build makes it under the same
    // condition.
    w.screenSampler->display = w.magnifier;
}

// A swatch's menu: replace, delete, move to the front.
void BuildSwatchOperations(ColorPickerWidgets& w) {
    Image* catcher = nullptr;
    // The choices take their width from the 230 given here and are 218 wide until they are resized
    // below.
    RectTransform* menu = MenuShell(w.root->transform(), "SwatchOperations", 230.0f, 3, &catcher);
    w.swatchOperations = catcher->gameObject()->AddComponent<SwatchOperationsPanel>();
    w.swatchOperations->menu = menu;
    w.swatchOperations->controller = w.swatches;
    w.swatchOperations->replace = MenuChoice(menu, "Replace", "Replace with current", 0);
    w.swatchOperations->deleteOption = MenuChoice(menu, "Delete", "Delete", 1);
    w.swatchOperations->moveToFirst = MenuChoice(menu, "MoveToFirst", "Move to front", 2);
    // Widens the menu to 260. The choices do not follow by themselves, so the loop sets them to
    // 248, which keeps 6 units free on each side.
    menu->sizeDelta = Vector2(260.0f, menu->sizeDelta.y);
    for (auto* choice :
         {w.swatchOperations->replace.get(), w.swatchOperations->deleteOption.get(), w.swatchOperations->moveToFirst.get()})
        choice->sizeDelta = Vector2(260.0f - 12.0f, choice->sizeDelta.y);
    // Hidden last, once the panel and its choices are in place.
    catcher->gameObject()->SetActive(false);
    // The palette gets its picker here and not in ConnectToPicker, so this function is needed
    // whenever there are swatches.
    w.swatches->colorPicker = w.picker;
    w.swatches->operationsPanel = w.swatchOperations;
}

// The layout menu: grid or list, the one in force checked.
void BuildSwatchSettings(ColorPickerWidgets& w) {
    Image* catcher = nullptr;
    RectTransform* settings = MenuShell(w.root->transform(), "SwatchSettings", 200.0f, 2, &catcher);
    w.swatchSettings = catcher->gameObject()->AddComponent<SwatchSettingsPanel>();
    w.swatchSettings->menu = settings;
    w.swatchSettings->controller = w.swatches;
    w.swatchSettings->gridOption = MenuChoice(settings, "GridOption", "Grid", 0);
    w.swatchSettings->listOption = MenuChoice(settings, "ListOption", "List", 1);
    for (RectTransform* option : {w.swatchSettings->gridOption.get(), w.swatchSettings->listOption.get()}) {
        Text* check = SmallLabel(option->transform(), "Checkmark", "\xE2\x9C\x93");
        Centered(check->rectTransform(), {1.0f, 0.5f}, {-24.0f, 0.0f}, {30.0f, 30.0f});
        check->color = UiTheme::accent;
        // The tick is drawn by the text. This transparent image on the same object is what the
        // panel receives as its checkmark, and it lets presses through to the option.
        Image* mark = check->gameObject()->AddComponent<Image>();
        mark->color = Color::clear();
        mark->raycastTarget = false;
        (option == w.swatchSettings->gridOption.get() ? w.swatchSettings->gridCheckmark : w.swatchSettings->listCheckmark) = mark;
    }
    // The panel is told which button opens it, and that button in turn gets the panel below.
    w.swatchSettings->opener = RectTransform::Of(w.swatchSettingsButton->gameObject());
    catcher->gameObject()->SetActive(false);
    w.swatchSettingsButton->gameObject()->AddComponent<SwatchSettingsButton>()->panel = w.swatchSettings;
}

} // namespace

// Widgets that the configuration leaves out are null in the result, so callers have to test them
// before use.
ColorPickerWidgets ColorPickerFactory::Build(Transform* parent, const SerializableGuid& reference,
                                             const ColorPickerConfigurationData& config) {
    const OtherData& other = config.otherData;
    ColorPickerWidgets w;
    w.root = UiFactory::Node(parent, "ColorPicker");
    // The root fills its parent, which lets the catchers added to it later cover the full area.
    w.root->Stretch();
    GameObject* rootObject = w.root->gameObject();
    rootObject->AddComponent<NonVolatileReference>(reference);

    // The window: the root's first child, on the right, below the screen's top strip.
    Image* bodyImage = UiFactory::Panel(w.root->transform(), "Body", UiTheme::panelSolid, UiTheme::panelRadius * 0.6f);
    // The centre is half a body width plus 20 left of the right edge, so the window ends 20 units
    // from that edge. It sits 88 units below the middle.
    w.body = Centered(bodyImage->rectTransform(), {1.0f, 0.5f}, {-kBodyWidth * 0.5f - 20.0f, -88.0f}, {kBodyWidth, kBodyHeight});
    Transform* body = w.body->transform();

    if (other.IncludeTitlePanel()) BuildTitleBar(body, other, w);
    if (other.IncludeUpperPanel()) BuildUpperPanel(body, other, w);
    // The sampler is made by BuildUpperPanel, so this test is valid only after that call.
    if (w.screenSampler) BuildMagnifier(body, other, w);

    // Hue ring with its handle and the square inside.
    RectTransform* ring = BuildHueRing(body, config.hueDrawerData, w);
    // The square comes before the hue handle: the handle takes w.svDrawer from it and, as the
    // later sibling, is drawn above it.
    BuildSVSquare(ring, config, w);
    BuildHueSelector(ring, config, w);

    if (other.IncludeLowerPanel()) {
        Transform* lower = BuildLowerPanel(body, other);
        // Each row builder returns where the next one starts. With everything included, y goes
        // from 8 to 62 after the mode row and to 62 + 4 * 48 = 254 after the four component rows.
        float y = BuildModeRow(lower, other, 8.0f, w);
        y = BuildComponentRows(lower, other, y, w);
        if (other.includeSwatches) BuildSwatches(lower, y, w);
    }

    // Room below the ring for the game's rows.
    w.content = Box(UiFactory::Node(body, "Content"), kMargin, kRingTop + kRingSize + 10.0f, kLeftWidth,
                    kBodyHeight - (kRingTop + kRingSize + 10.0f) - kMargin);

    // Added on the root after the window's parts exist, and before the links and the swatch menus,
    // which copy this pointer.
    w.picker = rootObject->AddComponent<ColorPicker>();
    ConnectToPicker(w);

    // Over the whole screen, above the window: the sampler's catcher and the swatch menus.
    if (w.screenSampler) BuildSamplerCatcher(w);
    // Null when swatches or the whole lower panel are left out; the two menus would then have no
    // controller to act on.
    if (w.swatches) {
        BuildSwatchOperations(w);
        BuildSwatchSettings(w);
    }
    return w;
}

} // namespace hideout
