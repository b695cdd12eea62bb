/*
 * Draws a gradient bar for one colour component and turns drags and taps into colour changes. A
 * drag goes from the handle's Sliding event to OnSlide, a tap arrives in OnPointerClick; both set
 * componentValue and hand it on through UpdateColorPicker. Colour and mode changes come in through
 * the base class, which refreshes the value before the handle is moved and the bar repainted.
 */
#include "colorpicker/inputs/ColorSlider.h"

#include <algorithm>
#include <cmath>

#include "colorpicker/colormath/ColorUtility.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

namespace {
// Gives 1 without a canvas or with a scale that is not positive, so OnDrag can divide by the
// result.
float CanvasScale(const RectTransform* r) {
    const Canvas* c = r ? r->canvas() : nullptr;
    const float s = c ? c->scaleFactor() : 1.0f;
    return s > 0.0f ? s : 1.0f;
}
} // namespace

void ColorSliderHandle::OnCreate() {
    rect_ = RectTransform::Of(gameObject());
    RectTransform* r = rect_.get();
    RectTransform* parent = r ? r->parentRect() : nullptr;
    if (!r || !parent) return;
    // The handle's travel is the bar less the handle's own width, which keeps its edges inside: a
    // bar of 200 and a handle of 20 leave 180, or 90 to each side of the centre.
    colorBarWidth = std::max(0.0f, parent->rect().width - r->rect().width);
    colorBarHalfWidth = colorBarWidth * 0.5f;
}

float ColorSliderHandle::localX() const { return rect_ ? rect_->anchoredPosition.x : 0.0f; }

void ColorSliderHandle::MoveTo(float pos) {
    if (!std::isfinite(pos)) return;
    // With a travel of 180, pos 0.25 gives 45 - 90 = -45, left of the centre.
    if (RectTransform* r = rect_.get()) r->anchoredPosition = Vector2(colorBarWidth * pos - colorBarHalfWidth, 0.0f);
}

void ColorSliderHandle::OnDrag(PointerEventData& eventData) {
    RectTransform* r = rect_.get();
    if (!r) return;
    const float x = std::clamp(r->anchoredPosition.x + eventData.delta.x / CanvasScale(r), -colorBarHalfWidth, colorBarHalfWidth);
    // std::clamp returns a NaN unchanged, so this test has to come after it.
    if (!std::isfinite(x)) return;
    r->anchoredPosition = Vector2(x, 0.0f);
    Sliding.Raise(this, colorBarWidth > 0.0f ? (x + colorBarHalfWidth) / colorBarWidth : 0.0f);
}

// Takes effect in OnCreate, where zero or less selects 255 and other sizes are limited to 2..4096.
void ColorSlider::Initialize(int size) { configuredTextureSize_ = size; }

void ColorSlider::OnCreate() {
    PartialColorInputTransmitter::OnCreate();
    rect_ = RectTransform::Of(gameObject());
    image_ = GetComponent<Image>();
    handle_ = GetComponentInChildren<ColorSliderHandle>(true);
    // A bar narrower than two pixels has nothing to show.
    textureSize = std::clamp(configuredTextureSize_ > 0 ? configuredTextureSize_ : 255, 2, 4096);
    if (ColorSliderHandle* h = handle_.get()) h->Sliding.Subscribe(this, &ColorSlider::OnSlide);
}

void ColorSlider::OnDestroy() {
    if (ColorSliderHandle* h = handle_.get()) h->Sliding.Unsubscribe(this, &ColorSlider::OnSlide);
    PartialColorInputTransmitter::OnDestroy();
}

void ColorSlider::OnSlide(ColorSliderHandle*, float value) {
    if (!std::isfinite(value)) return;
    componentValue = std::clamp(value, 0.0f, 1.0f) * componentUpperBoundary;
    // Whole-number modes round the value and snap the handle to it: 0.5 of 255 is 127.5, which
    // becomes 128, and the handle moves to 128/255.
    if (wholeValues) {
        componentValue = ColorUtility::RoundHalfEven(componentValue);
        MoveHandle();
    }
    UpdateColorPicker();
}

void ColorSlider::OnPointerClick(PointerEventData& eventData) {
    RectTransform* r = rect_.get();
    Vector2 local;
    if (!r || !r->ScreenToLocal(eventData.position, local)) return;
    // local.x is taken as measured from the bar's centre: on a bar 200 wide, -50 gives t = 0.25.
    const float width = r->rect().width;
    // The negated comparison also turns away a NaN width.
    if (!(width > 0.0f)) return;
    // A tap on the handle's overhang at either end lies beyond the bar.
    const float t = std::clamp(local.x / width + 0.5f, 0.0f, 1.0f);
    if (!std::isfinite(t)) return;
    componentValue = componentUpperBoundary * t;
    if (wholeValues) componentValue = ColorUtility::RoundHalfEven(componentValue);
    MoveHandle();
    UpdateColorPicker();
}

void ColorSlider::ColorChanged(ColorPicker* sender, ColorChangedEventArgs e) {
    // The base call comes first because it updates componentValue, which places the handle.
    PartialColorInputTransmitter::ColorChanged(sender, e);
    MoveHandle();
    Repaint();
}

void ColorSlider::ColorModeChanged(ColorModeDropdown* sender, ColorModeChangedEventArgs e) {
    // The base call sets the new mode, boundary and value, and both steps below depend on them.
    PartialColorInputTransmitter::ColorModeChanged(sender, e);
    MoveHandle();
    Repaint();
}

void ColorSlider::MoveHandle() {
    if (ColorSliderHandle* h = handle_.get())
        h->MoveTo(componentUpperBoundary > 0.0f ? componentValue / componentUpperBoundary : 0.0f);
}

void ColorSlider::Repaint() {
    Image* img = image_.get();
    if (!img) return;
    auto tex = std::make_shared<Texture2D>(textureSize, 1, TextureFormat::RGBA32);
    tex->filterMode = FilterMode::Trilinear;
    tex->wrapMode = TextureWrapMode::Clamp;
    // Dividing by one less than the pixel count puts 0 on the first pixel and the upper boundary
    // on the last: 255 pixels make 254 steps. OnCreate's minimum of 2 keeps the divisor above
    // zero.
    const float step = 1.0f / static_cast<float>(textureSize - 1);
    for (int i = 0; i < textureSize; ++i) {
        float v = static_cast<float>(i) * step * componentUpperBoundary;
        // Rounding here makes the bar show the colours that a drag or tap can really set in this
        // mode.
        if (wholeValues) v = ColorUtility::RoundHalfEven(v);
        tex->SetPixel(i, 0, GetColorIfComponentValueIs(v));
    }
    tex->Apply();
    img->sprite = std::make_shared<Sprite>(Sprite::FromTexture(std::move(tex), "ColorSlider"));
}

} // namespace hideout
