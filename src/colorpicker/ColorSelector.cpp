/*
 * Turns handle movement into hue, saturation and value, and moves the handles when the picker's
 * colour changes. Input passes through CorrectPosition, which holds the handle on its track and
 * derives the channels, and then UpdateColorPicker, which writes them to the picker. The picker's
 * notice comes back to ColorChanged, which does not write to the picker, so the round ends there.
 */
#include "colorpicker/ColorSelector.h"

#include <algorithm>
#include <cmath>

#include "colorpicker/angles/AngleFloat.h"
#include "colorpicker/colormath/ColorUtility.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

void ColorSelector::OnCreate() {
    rect_ = RectTransform::Of(gameObject());
    if (ColorPicker* p = colorPicker.get()) p->AddColorSubscriber(this, this);
}

void ColorSelector::OnDestroy() {
    if (ColorPicker* p = colorPicker.get()) p->RemoveColorSubscriber(this, this);
}

float ColorSelector::TargetWidth() const { return targetDrawer ? targetDrawer->rect().width : 0.0f; }

Vector3 ColorSelector::localPosition() const {
    if (!rect_) return Vector3::zero();
    const Vector2 p = rect_->anchoredPosition;
    return Vector3(p.x, p.y, 0.0f);
}

void ColorSelector::SetLocalPosition(const Vector3& p) {
    if (RectTransform* r = rect_.get()) r->anchoredPosition = Vector2(p.x, p.y);
}

void ColorSelector::OnDrag(PointerEventData& eventData) {
    // The pointer moves in screen pixels, the handle in canvas units.
    float scale = 1.0f;
    // At a scale factor of 1.5, a drag of 30 pixels moves the handle 20 units. Without a canvas or
    // a positive factor the scale stays 1, which avoids dividing by zero.
    if (RectTransform* r = rect_.get())
        if (Canvas* c = r->canvas()) scale = c->scaleFactor() > 0.0f ? c->scaleFactor() : 1.0f;
    CorrectPosition(localPosition() + Vector3(eventData.delta.x / scale, eventData.delta.y / scale, 0.0f));
    UpdateColorPicker();
}

void ColorSelector::SelectPosition(const Vector3& pos) {
    CorrectPosition(pos);
    UpdateColorPicker();
}

void HueSelector::Initialize(float pickerSize, float innerCircleRatio) {
    // The middle between the outer edge (1) and the inner one: 0.82 gives 0.91.
    selectorDistanceRatio = (innerCircleRatio + 1.0f) * 0.5f;
    colorPickerSize = pickerSize;
}

void HueSelector::OnCreate() {
    ColorSelector::OnCreate();
    // Measured once, so Initialize and the drawer's size have to be settled before creation.
    distanceFromCenter_ = selectorDistanceRatio * (colorPickerSize * TargetWidth()) * 0.5f;
}

void HueSelector::CorrectPosition(const Vector3& p) {
    const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    // A point at the centre has no direction; the zero vector avoids the division and puts the
    // handle at the centre.
    const Vector3 direction = length > 0.00001f ? p / length : Vector3::zero();
    SetLocalPosition(direction * distanceFromCenter_);
    hue = AngleFloat::Atan2(p.y, p.x, AngleUnit::Degrees).ZeroTo360_DegreesAngle() / 360.0f;
    // Written as a negated range test so that NaN also becomes 0.
    if (!(hue >= 0.0f && hue <= 1.0f)) hue = 0.0f;
}

void HueSelector::UpdateColorPicker() {
    if (ColorPicker* p = colorPicker.get()) p->AssignColorHSV(hue, -1.0f, -1.0f, -1.0f);
}

void HueSelector::ColorChanged(ColorPicker*, ColorChangedEventArgs e) {
    // Hue to radians: 0.25 is 90 degrees and gives the direction (0, 1), which CorrectPosition
    // then stretches to the ring's radius.
    const float a = e.Color().h * 360.0f * 0.017453292f;
    CorrectPosition(Vector3(std::cos(a), std::sin(a), 0.0f));
}

void SVSelector::OnCreate() {
    ColorSelector::OnCreate();
    squareHalfSize_ = TargetWidth() * 0.5f;
    self_ = GetComponent<Image>();
    if (Image* img = self_.get()) normalColor = img->color;
    inverseColor = HSVColor::FromRGB(normalColor).Inverse().ToRGB();
    normallyBright = ColorUtility::Brightness(normalColor) > 0.5f;
}

void SVSelector::CorrectPosition(const Vector3& p) {
    const float half = squareHalfSize_;
    const float x = std::clamp(p.x, -half, half);
    const float y = std::clamp(p.y, -half, half);
    // With half = 100, x = 50 gives s = 0.75. A square without size leaves s and v as they were,
    // since the division would fail.
    if (half > 0.0f) {
        s = (half + x) / (2.0f * half);
        v = (half + y) / (2.0f * half);
    }
    SetLocalPosition(Vector3(x, y, p.z));
}

void SVSelector::UpdateColorPicker() {
    if (ColorPicker* p = colorPicker.get()) p->AssignColorHSV(-1.0f, s, v, -1.0f);
}

void SVSelector::ColorChanged(ColorPicker* sender, ColorChangedEventArgs e) {
    const float half = squareHalfSize_;
    // The reverse of the mapping in CorrectPosition: s = 0.75 with half = 100 gives x = 50.
    SetLocalPosition(Vector3((e.Color().s - 0.5f) * 2.0f * half, (e.Color().v - 0.5f) * 2.0f * half, 0.0f));
    if (!sender || !sender->adjustSVSelectorColorBasedOnBrightness) return;
    const bool bright = ColorUtility::Brightness(e.Color().ToRGB()) > 0.5f;
    if (Image* img = self_.get()) img->color = bright == normallyBright ? inverseColor : normalColor;
}

} // namespace hideout
