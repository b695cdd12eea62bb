/*
 * Builds the game's themed interface widgets as trees of objects, setting sizes, anchors, colours
 * and component links in code. Composite widgets start from a node with a RectTransform, add
 * images and labels as children, then add the behaviour component and point it at those parts.
 * Builders reuse one another: a slider row holds a label and a slider, a scroll view holds a
 * scrollbar. Nothing is kept between calls, so each call makes a new tree. Several methods share a
 * name with a widget class, which is why those types are written with the namespace in front.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace hideout {

namespace {

// Gives a selectable widget the theme's state colours. Normal and selected are both white, so a
// widget that remains selected after a click has the same tint as an idle one; hover, press and
// disabled stand apart.
void ThemeTints(Selectable* s) {
    s->colors.normalColor = Color::white();
    s->colors.highlightedColor = UiTheme::hoverTint;
    s->colors.pressedColor = UiTheme::pressedTint;
    s->colors.selectedColor = Color::white();
    s->colors.disabledColor = UiTheme::disabledTint;
}

// Adds a new Image to the rect's own object without looking for an existing one, so call it once
// per node. The remaining image settings keep their defaults until the caller changes them.
Image* AddImage(RectTransform* rt, const Color& color, float radius) {
    Image* img = rt->gameObject()->AddComponent<Image>();
    img->color = color;
    img->cornerRadius = radius;
    return img;
}

} // namespace

// Maps a style to its theme colour. The switch has no default; the return after it covers a value
// outside the named styles, which gets the accent colour like Primary.
Color UiFactory::StyleColor(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary:
            return UiTheme::accent;
        case ButtonStyle::Secondary:
            return UiTheme::secondary;
        case ButtonStyle::Success:
            return UiTheme::success;
        case ButtonStyle::Danger:
            return UiTheme::danger;
        case ButtonStyle::Neutral:
            return UiTheme::neutral;
    }
    return UiTheme::accent;
}

// The base step of the parented builders. The size is left for the caller to set, as the widgets
// here do straight after the call.
RectTransform* UiFactory::Node(Transform* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<RectTransform>();
}

// Created without a parent, so the canvas is a root object. With expand on, the match value is
// only stored on the scaler.
hideout::Canvas* UiFactory::Canvas(const std::string& name, int sortingOrder, float matchWidthOrHeight) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = matchWidthOrHeight;
    scaler->expand = true;
    auto* canvas = go->AddComponent<hideout::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

hideout::Canvas* UiFactory::TurningCanvas(const std::string& name, int sortingOrder) {
    hideout::Canvas* canvas = Canvas(name, sortingOrder);
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    // Swaps the two sides of the landscape reference for portrait, so 1920x1080 gives 1080x1920.
    // Reading it from the scaler keeps the two in step if the landscape reference changes.
    scaler->portraitReferenceResolution = Vector2(scaler->referenceResolution.y, scaler->referenceResolution.x);
    return canvas;
}

hideout::EventSystem* UiFactory::EventSystem(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    return go->AddComponent<hideout::EventSystem>();
}

Image* UiFactory::Panel(Transform* parent, const std::string& name, const Color& color, float cornerRadius) {
    RectTransform* rt = Node(parent, name);
    // A starting size only; callers resize the panel after it is returned.
    rt->sizeDelta = Vector2(800, 600);
    Image* img = AddImage(rt, color, cornerRadius);
    img->shadowColor = UiTheme::shadow;
    // The y axis points up, so a negative offset drops the shadow below the panel.
    img->shadowOffset = Vector2(0, -10);
    img->shadowSoftness = 28;
    img->outlineWidth = 2.0f;
    img->outlineColor = UiTheme::panelOutline;
    return img;
}

// Builds text in a rect 400 wide and one and a half times the font size high, so size 32 gets a 48
// high box. Other builders here call it and then replace that rect with anchors or insets of their
// own.
Text* UiFactory::Label(Transform* parent, const std::string& name, const std::string& text, float fontSize, TextAnchor alignment,
                       bool bold) {
    RectTransform* rt = Node(parent, name);
    rt->sizeDelta = Vector2(400, fontSize * 1.5f);
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->bold = bold;
    t->color = UiTheme::text;
    t->shadowColor = UiTheme::textShadow;
    // Scales the shadow with the letters in place of the fixed default offset: size 32 gives about
    // 1.9 units down, size 64 about 3.8.
    t->shadowOffset = Vector2(0, -fontSize * 0.06f);
    return t;
}

hideout::Button* UiFactory::Button(Transform* parent, const std::string& name, const std::string& label, ButtonStyle style) {
    RectTransform* rt = Node(parent, name);
    rt->sizeDelta = UiTheme::buttonSize;
    Image* img = AddImage(rt, StyleColor(style), UiTheme::buttonRadius);
    img->gradient = UiTheme::gradient;
    img->shadowColor = UiTheme::shadow;
    img->shadowOffset = Vector2(0, -6);
    img->shadowSoftness = 14;
    auto* button = rt->gameObject()->AddComponent<hideout::Button>();
    // The tints act on the button's own background image, so the label keeps its colour through
    // hover and press.
    button->targetGraphic = img;
    ThemeTints(button);
    Text* text = Label(rt->transform(), "Label", label, UiTheme::bodySize, TextAnchor::MiddleCenter, true);
    text->rectTransform()->Stretch(12);
    // Keeps the caption on one line; a caption wider than the button runs past the rect instead of
    // breaking.
    text->wrap = false;
    return button;
}

hideout::Toggle* UiFactory::Toggle(Transform* parent, const std::string& name, const std::string& label, bool isOn) {
    RectTransform* rt = Node(parent, name);
    rt->sizeDelta = Vector2(420, UiTheme::toggleSize.y);
    AddImage(rt, Color::clear(), 0.0f); // the whole row takes the tap
    RectTransform* box = Node(rt->transform(), "Background");
    // Anchor and pivot both sit at the middle of the left edge, so the box stays flush left and
    // vertically centred when the row is resized.
    box->anchorMin = box->anchorMax = Vector2(0, 0.5f);
    box->pivot = Vector2(0, 0.5f);
    box->sizeDelta = UiTheme::toggleSize;
    Image* boxImage = AddImage(box, UiTheme::panelRaised, UiTheme::fieldRadius);
    boxImage->outlineWidth = 3.0f;
    boxImage->outlineColor = Color(1, 1, 1, 0.25f);
    RectTransform* mark = Node(box->transform(), "Checkmark");
    mark->Stretch(14);
    Image* markImage = AddImage(mark, UiTheme::accent, UiTheme::smallRadius);
    markImage->gradient = UiTheme::gradient;
    // Lets a tap on the mark pass to what lies beneath it.
    markImage->raycastTarget = false;
    Text* text = Label(rt->transform(), "Label", label, UiTheme::bodySize, TextAnchor::MiddleLeft);
    text->rectTransform()->Stretch();
    // Starts the label 24 units right of the box. With a box 60 wide, the text would begin at 84.
    text->rectTransform()->SetOffsetMin(Vector2(UiTheme::toggleSize.x + 24, 0));
    auto* toggle = rt->gameObject()->AddComponent<hideout::Toggle>();
    // The box takes the tints, not the row's clear image, where a tint would have nothing to show
    // on.
    toggle->targetGraphic = boxImage;
    toggle->graphic = markImage;
    ThemeTints(toggle);
    toggle->SetIsOnWithoutNotify(isOn);
    // Sets the mark directly as well. A toggle starts off, so passing false changes no state, and
    // the mark must still end up hidden.
    markImage->SetEnabled(isOn);
    return toggle;
}

// Builds a track, a fill and a handle in sibling order, so the handle is drawn last. The knob's
// size is taken from the theme's slider height, and the insets below all derive from it; a caller
// changing the height later would leave them at the old size.
hideout::Slider* UiFactory::Slider(Transform* parent, const std::string& name, float minValue, float maxValue, float value) {
    RectTransform* rt = Node(parent, name);
    rt->sizeDelta = UiTheme::sliderSize;
    const float knob = UiTheme::sliderSize.y;
    const float half = knob * 0.5f;

    RectTransform* back = Node(rt->transform(), "Background");
    // Anchors from 0.3 to 0.7 make the track 40 percent of the slider's height: 16 units for a
    // height of 40.
    back->anchorMin = Vector2(0, 0.3f);
    back->anchorMax = Vector2(1, 0.7f);
    back->sizeDelta = Vector2::zero();
    Image* track = AddImage(back, UiTheme::track, 100.0f);
    track->raycastTarget = true;

    RectTransform* fillArea = Node(rt->transform(), "Fill Area");
    fillArea->anchorMin = Vector2(0, 0.3f);
    fillArea->anchorMax = Vector2(1, 0.7f);
    // Narrows the area by one knob, half on each side, to match the handle's travel. With a knob
    // of 40, a slider 400 wide leaves 360, inset 20 at both ends.
    fillArea->sizeDelta = Vector2(-knob, 0);
    RectTransform* fill = Node(fillArea->transform(), "Fill");
    fill->anchorMin = Vector2::zero();
    fill->anchorMax = Vector2(0, 1);
    // Reaches back over the left inset to the track's edge. At a zero anchor the fill is half a
    // knob wide, its right end under the handle's centre.
    fill->SetOffsetMin(Vector2(-half, 0));
    fill->SetOffsetMax(Vector2::zero());
    Image* fillImage = AddImage(fill, UiTheme::accent, 100.0f);
    fillImage->gradient = UiTheme::gradient;
    fillImage->raycastTarget = false;

    RectTransform* slide = Node(rt->transform(), "Handle Slide Area");
    slide->Stretch();
    // The handle's centre moves within this narrowed area, so at either end the handle's edge
    // meets the slider's edge and does not stick out.
    slide->sizeDelta = Vector2(-knob, 0);
    RectTransform* handle = Node(slide->transform(), "Handle");
    handle->anchorMin = Vector2(0, 0);
    handle->anchorMax = Vector2(0, 1);
    // Width comes from the knob size and height from the stretched anchors. Both equal the slider
    // height, so a corner radius of half a knob makes a circle.
    handle->sizeDelta = Vector2(knob, 0);
    Image* handleImage = AddImage(handle, Color::white(), half);
    handleImage->shadowColor = UiTheme::shadow;
    handleImage->shadowOffset = Vector2(0, -3);
    handleImage->shadowSoftness = 8;
    handleImage->gradient = 0.08f;

    auto* slider = rt->gameObject()->AddComponent<hideout::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->targetGraphic = handleImage;
    ThemeTints(slider);
    // The range goes in before the value, so the value is set against the caller's limits and not
    // the default ones. The fill and handle are assigned earlier because the final refresh works
    // on them.
    slider->SetMinValue(minValue);
    slider->SetMaxValue(maxValue);
    slider->SetValueWithoutNotify(value);
    slider->UpdateVisuals();
    return slider;
}

hideout::Slider* UiFactory::SliderRow(Transform* parent, const std::string& name, const std::string& label, float minValue,
                                      float maxValue, float value) {
    RectTransform* row = Node(parent, name);
    row->sizeDelta = Vector2(900, 90);
    Text* text = Label(row->transform(), "Label", label, UiTheme::bodySize, TextAnchor::MiddleLeft);
    text->rectTransform()->anchorMin = Vector2(0, 0);
    text->rectTransform()->anchorMax = Vector2(0.36f, 1);
    // Clears the size given by Label, which would otherwise be added to the anchored width. In a
    // row 900 wide the label then covers 0 to 324.
    text->rectTransform()->sizeDelta = Vector2::zero();
    hideout::Slider* slider = Slider(row->transform(), "Slider", minValue, maxValue, value);
    RectTransform* srt = slider->rectTransform();
    // Leaves a 2 percent gap after the label: at 900 wide the slider runs from 342 to 900. Its
    // height stays at the theme value, which the knob was built from.
    srt->anchorMin = Vector2(0.38f, 0.5f);
    srt->anchorMax = Vector2(1, 0.5f);
    srt->sizeDelta = Vector2(0, UiTheme::sliderSize.y);
    return slider;
}

hideout::Dropdown* UiFactory::Dropdown(Transform* parent, const std::string& name, const std::vector<std::string>& options) {
    RectTransform* rt = Node(parent, name);
    rt->sizeDelta = UiTheme::fieldSize;
    Image* img = AddImage(rt, UiTheme::panelRaised, UiTheme::fieldRadius);
    img->outlineWidth = 2.0f;
    img->outlineColor = Color(1, 1, 1, 0.18f);
    Text* caption = Label(rt->transform(), "Label", "", UiTheme::bodySize, TextAnchor::MiddleLeft);
    caption->rectTransform()->Stretch();
    caption->rectTransform()->SetOffsetMin(Vector2(26, 0));
    // Reserves the 70 units at the right that the arrow's rect fills, so the two rects do not
    // overlap.
    caption->rectTransform()->SetOffsetMax(Vector2(-70, 0));
    caption->wrap = false;
    Text* arrow = Label(rt->transform(), "Arrow", "\xE2\x96\xBC", UiTheme::captionSize, TextAnchor::MiddleCenter);
    arrow->rectTransform()->anchorMin = Vector2(1, 0);
    arrow->rectTransform()->anchorMax = Vector2(1, 1);
    arrow->rectTransform()->pivot = Vector2(1, 0.5f);
    arrow->rectTransform()->sizeDelta = Vector2(70, 0);
    arrow->color = UiTheme::accent;
    auto* dropdown = rt->gameObject()->AddComponent<hideout::Dropdown>();
    dropdown->targetGraphic = img;
    // Linked before the options are added, so the dropdown already has its caption when the
    // entries arrive.
    dropdown->captionText = caption;
    ThemeTints(dropdown);
    dropdown->AddOptions(options);
    return dropdown;
}

// Builds a field whose placeholder and typed text are separate labels in identical rects, so the
// text begins where the hint did.
hideout::InputField* UiFactory::InputField(Transform* parent, const std::string& name, const std::string& placeholder,
                                           hideout::InputField::ContentType type) {
    RectTransform* rt = Node(parent, name);
    rt->sizeDelta = UiTheme::fieldSize;
    Image* img = AddImage(rt, UiTheme::panelRaised, UiTheme::fieldRadius);
    img->outlineWidth = 2.0f;
    img->outlineColor = Color(1, 1, 1, 0.18f);
    Text* hint = Label(rt->transform(), "Placeholder", placeholder, UiTheme::bodySize, TextAnchor::MiddleLeft);
    hint->rectTransform()->Stretch();
    hint->rectTransform()->SetOffsetMin(Vector2(24, 0));
    hint->rectTransform()->SetOffsetMax(Vector2(-24, 0));
    hint->color = Color(UiTheme::textMuted.r, UiTheme::textMuted.g, UiTheme::textMuted.b, 0.6f);
    // Removes the shadow that Label adds, leaving the hint fainter than typed text.
    hint->shadowColor = Color::clear();
    hint->wrap = false;
    Text* text = Label(rt->transform(), "Text", "", UiTheme::bodySize, TextAnchor::MiddleLeft);
    text->rectTransform()->Stretch();
    text->rectTransform()->SetOffsetMin(Vector2(24, 0));
    text->rectTransform()->SetOffsetMax(Vector2(-24, 0));
    text->wrap = false;
    // Typed tags such as <b> must appear as plain characters and not change the style.
    text->richText = false;
    auto* field = rt->gameObject()->AddComponent<hideout::InputField>();
    field->targetGraphic = img;
    field->textComponent = text;
    field->placeholder = hint;
    field->caretColor = UiTheme::accent;
    ThemeTints(field);
    // Set after the text, placeholder and caret colour are in place.
    field->SetContentType(type);
    return field;
}

hideout::Scrollbar* UiFactory::Scrollbar(Transform* parent, const std::string& name, bool vertical) {
    RectTransform* rt = Node(parent, name);
    // The bar is 18 thick, so the corner radius of 9 on track and handle gives fully rounded ends.
    rt->sizeDelta = vertical ? Vector2(18, 400) : Vector2(400, 18);
    AddImage(rt, UiTheme::track, 9.0f);
    RectTransform* area = Node(rt->transform(), "Sliding Area");
    area->Stretch();
    RectTransform* handle = Node(area->transform(), "Handle");
    handle->Stretch();
    Image* handleImage = AddImage(handle, Color(1, 1, 1, 0.55f), 9.0f);
    auto* bar = rt->gameObject()->AddComponent<hideout::Scrollbar>();
    bar->handleRect = handle;
    bar->targetGraphic = handleImage;
    ThemeTints(bar);
    // A vertical bar counts from the bottom, so its low end is at the bottom and its high end at
    // the top.
    bar->SetDirection(vertical ? hideout::Scrollbar::Direction::BottomToTop : hideout::Scrollbar::Direction::LeftToRight);
    return bar;
}

ScrollRect* UiFactory::ScrollView(Transform* parent, const std::string& name) {
    RectTransform* rt = Node(parent, name);
    rt->sizeDelta = Vector2(600, 500);
    RectTransform* viewport = Node(rt->transform(), "Viewport");
    viewport->Stretch();
    // Keeps a strip of 30 free on the right: 18 for the scrollbar and 12 as a gap. At the starting
    // width of 600 the viewport is 570 wide.
    viewport->SetOffsetMax(Vector2(-30, 0));
    viewport->gameObject()->AddComponent<RectMask2D>();
    // Invisible, but gives the viewport a graphic for pointer hits where the content leaves empty
    // space.
    AddImage(viewport, Color::clear(), 0.0f);
    RectTransform* content = Node(viewport->transform(), "Content");
    content->anchorMin = Vector2(0, 1);
    content->anchorMax = Vector2(1, 1);
    // With anchors and pivot on the top edge, a taller content keeps its top in place and extends
    // downwards. Its width follows the viewport, since the horizontal size delta is zero.
    content->pivot = Vector2(0.5f, 1.0f);
    content->sizeDelta = Vector2(0, 500);
    hideout::Scrollbar* bar = Scrollbar(rt->transform(), "Scrollbar Vertical", true);
    RectTransform* brt = bar->rectTransform();
    brt->anchorMin = Vector2(1, 0);
    brt->anchorMax = Vector2(1, 1);
    brt->pivot = Vector2(1, 0.5f);
    // Replaces the bar's own 400 height with the full height of the view, keeping it 18 wide
    // against the right edge.
    brt->sizeDelta = Vector2(18, 0);
    auto* scroll = rt->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    // Attached last, once content, viewport and the scrolling axis are set.
    scroll->SetVerticalScrollbar(bar);
    return scroll;
}

hideout::Joystick* UiFactory::Joystick(Transform* parent, const std::string& name) {
    RectTransform* rt = Node(parent, name);
    rt->sizeDelta = UiTheme::joystickSize;
    // A radius of half the width makes the ring a circle as long as the theme's joystick size is
    // square.
    Image* ring = AddImage(rt, Color(1, 1, 1, 0.10f), UiTheme::joystickSize.x * 0.5f);
    ring->outlineWidth = 5.0f;
    ring->outlineColor = Color(1, 1, 1, 0.45f);
    RectTransform* handle = Node(rt->transform(), "Handle");
    handle->sizeDelta = UiTheme::joystickSize * 0.42f;
    // The radius is half the handle's 0.42 share, so the knob is round too: a ring 300 wide gets a
    // knob 126 wide with radius 63.
    Image* knob = AddImage(handle, Color(1, 1, 1, 0.92f), UiTheme::joystickSize.x * 0.21f);
    knob->gradient = 0.12f;
    knob->shadowColor = UiTheme::shadow;
    knob->shadowSoftness = 14;
    // Touches on the knob fall through to the ring, whose object carries the joystick component.
    knob->raycastTarget = false;
    auto* stick = rt->gameObject()->AddComponent<hideout::Joystick>();
    stick->background = rt;
    stick->handle = handle;
    return stick;
}

} // namespace hideout
