/*
 * Shows either a colour taken once from the picker in Start or one refreshed through ColorChanged,
 * depending on swatchMode, and hands the former back to the picker on a click.
 */
#include "colorpicker/swatches/MemorySwatch.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace hideout {

void MemorySwatch::OnCreate() {
    swatch_ = GetComponent<Image>();
    if (swatchMode == SwatchMode::UpdatedColor)
        if (ColorPicker* p = colorPicker.get()) p->AddColorSubscriber(this, this);
}

void MemorySwatch::OnDestroy() {
    if (ColorPicker* p = colorPicker.get()) p->RemoveColorSubscriber(this, this);
}

void MemorySwatch::Start() {
    if (swatchMode == SwatchMode::OriginalColor)
        if (ColorPicker* p = colorPicker.get()) Show(p->CurrentColor());
}

void MemorySwatch::Show(const Color& c) {
    color_ = c;
    if (Image* img = swatch_.get()) img->color = c;
}

void MemorySwatch::ColorChanged(ColorPicker*, ColorChangedEventArgs e) { Show(e.Color().ToRGB()); }

void MemorySwatch::OnPointerClick(PointerEventData&) {
    // In the other mode color_ came from the picker itself, so there is nothing to bring back.
    if (swatchMode != SwatchMode::OriginalColor) return;
    if (ColorPicker* p = colorPicker.get()) p->SetCurrentColorHSV(HSVColor::FromRGB(color_));
}

} // namespace hideout
