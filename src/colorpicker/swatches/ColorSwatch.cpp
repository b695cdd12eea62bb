/*
 * Turns presses on a colour tile into actions and keeps an add button's preview in step with the
 * picker. For a finger, the press records its id and start time, Update opens the menu once the
 * press has lasted long enough, and the click that follows must then be ignored. Applying and
 * saving colours is left to the controller. The add button's preview is itself a swatch, and its
 * colour is what gets saved.
 */
#include "colorpicker/swatches/ColorSwatch.h"

#include "colorpicker/swatches/SwatchController.h"
#include "colorpicker/swatches/SwatchOperationsPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

void ColorSwatch::TakeImages() {
    // Reached from both OnCreate and SetColor, so a colour set before creation still finds the
    // images. Once the top one is found the search is not repeated.
    if (top_) return;
    Transform* t = transform();
    Transform* first = t && t->childCount() > 0 ? t->GetChild(0) : nullptr;
    top_ = first ? first->gameObject()->GetComponent<Image>() : nullptr;
    Transform* second = first && first->childCount() > 0 ? first->GetChild(0) : nullptr;
    bottom_ = second ? second->gameObject()->GetComponent<Image>() : nullptr;
}

void ColorSwatch::OnCreate() {
    TakeImages();
    SetColor(color_);
}

void ColorSwatch::Initialize(SwatchController* c, const Color& color) {
    controller = c;
    SetColor(color);
}

Color ColorSwatch::GetColor() const { return color_; }

void ColorSwatch::SetColor(const Color& color) {
    TakeImages();
    color_ = color;
    if (Image* t = top_.get()) t->color = color;
    if (Image* b = bottom_.get()) b->color = Color(color.r, color.g, color.b, 1.0f);
}

void ColorSwatch::OnPointerDown(PointerEventData& eventData) {
    // Mouse buttons have negative ids and take no part in the long press.
    if (eventData.pointerId < 0) return;
    touchId_ = eventData.pointerId;
    pressTime_ = Time::unscaledTime();
    menuOpened_ = false;
}

// Also reached when the finger starts scrolling the panel instead.
void ColorSwatch::OnPointerUp(PointerEventData& eventData) {
    if (eventData.pointerId == touchId_) touchId_ = -100;
}

void ColorSwatch::Update() {
    if (touchId_ < 0 || Time::unscaledTime() - pressTime_ < kLongPressSeconds) return;
    // Forgetting the finger makes the menu open once per press, and menuOpened_ keeps the click on
    // release from also applying the colour.
    touchId_ = -100;
    menuOpened_ = true;
    OpenMenu();
}

void ColorSwatch::OnPointerClick(PointerEventData& eventData) {
    SwatchController* c = controller.get();
    if (!c) return;
    if (eventData.pointerId == -2) {
        OpenMenu();
        return;
    }
    if (eventData.pointerId == -1 || (eventData.pointerId >= 0 && !menuOpened_)) c->UpdateColorPicker(color_);
    menuOpened_ = false;
}

void ColorSwatch::OpenMenu() {
    SwatchController* c = controller.get();
    SwatchOperationsPanel* menu = c ? c->OperationsPanel() : nullptr;
    RectTransform* r = RectTransform::Of(gameObject());
    if (!menu || !r) return;
    const Rect screen = r->screenRect();
    // The menu is placed at the middle of the tile's lower edge, in screen coordinates.
    menu->Open(this, Vector3(screen.center().x, screen.yMin(), 0.0f));
}

void ColorSwatchAdder::OnCreate() {
    if (Button* b = GetComponent<Button>()) b->onClick.Subscribe(this, &ColorSwatchAdder::AddSwatch);
    if (!swatch) swatch = GetComponentInChildren<ColorSwatch>(true);
}

void ColorSwatchAdder::OnDestroy() {
    if (Button* b = GetComponent<Button>()) b->onClick.Unsubscribe(this, &ColorSwatchAdder::AddSwatch);
    if (ColorPicker* p = colorPicker_.get()) p->RemoveColorSubscriber(this, this);
}

void ColorSwatchAdder::Initialize(SwatchController* c, ColorPicker* picker) {
    controller = c;
    if (!swatch) swatch = GetComponentInChildren<ColorSwatch>(true);
    // Leaving the old picker first keeps a repeated Initialize from subscribing twice or listening
    // to two pickers.
    if (ColorPicker* old = colorPicker_.get()) old->RemoveColorSubscriber(this, this);
    colorPicker_ = picker;
    if (!picker) return;
    if (ColorSwatch* s = swatch.get()) s->SetColor(picker->CurrentColor());
    picker->AddColorSubscriber(this, this);
}

void ColorSwatchAdder::ColorChanged(ColorPicker*, ColorChangedEventArgs e) {
    if (ColorSwatch* s = swatch.get()) s->SetColor(e.Color().ToRGB());
}

void ColorSwatchAdder::AddSwatch() {
    SwatchController* c = controller.get();
    ColorSwatch* s = swatch.get();
    if (c && s) c->AddSwatch(s->GetColor());
}

} // namespace hideout
