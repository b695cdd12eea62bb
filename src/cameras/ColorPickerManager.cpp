/*
 * Passes the colours of two pickers and the value of a slider on to one paint brush. While enabled
 * it listens to their events: a pick in either picker and an opening of the first both end in
 * OnColorChanged, which stores the colour, sets it on the brush and registers it with the hide
 * score. Missing references are skipped, so each part works without the others.
 */
#include "cameras/ColorPickerManager.h"

#include "colorpicker/ColorPicker.h"
#include "match/HideScore.h"
#include "platform/paint/PaintBrush.h"
#include "platform/ui/Slider.h"

namespace hideout {

void ColorPickerManager::OnEnable() {
    if (ColorPicker* picker = colorPicker.get()) {
        picker->ColorChanged.Subscribe(this, &ColorPickerManager::OnColorChanged);
        picker->Opening.Subscribe(this, &ColorPickerManager::OnColorPickerOpened);
        subscribedPicker_ = picker;
        // Entering paint mode shows the picker without opening it: the brush paints what the
        // picker shows from the first stroke. Only picks and openings count for the hide score.
        if (PaintBrush* brush = paintSphere.get()) brush->color = picker->CurrentColor();
    }
    // Its openings are not listened to and its current colour is not copied to the brush; it
    // counts from its first colour change.
    if (ColorPicker* second = secondaryColorPicker.get()) {
        second->ColorChanged.Subscribe(this, &ColorPickerManager::OnSecondaryColorChanged);
        subscribedSecondary_ = second;
    }
    if (Slider* slider = brushSize.get()) {
        slider->onValueChanged.Subscribe(this, &ColorPickerManager::OnBrushSizeChanged);
        subscribedSlider_ = slider;
    }
}

void ColorPickerManager::OnDisable() {
    if (ColorPicker* picker = subscribedPicker_.get()) {
        picker->ColorChanged.Unsubscribe(this, &ColorPickerManager::OnColorChanged);
        picker->Opening.Unsubscribe(this, &ColorPickerManager::OnColorPickerOpened);
    }
    if (ColorPicker* second = subscribedSecondary_.get())
        second->ColorChanged.Unsubscribe(this, &ColorPickerManager::OnSecondaryColorChanged);
    if (Slider* slider = subscribedSlider_.get())
        slider->onValueChanged.Unsubscribe(this, &ColorPickerManager::OnBrushSizeChanged);
    // Cleared so that a second disable finds nothing left to unsubscribe.
    subscribedPicker_ = nullptr;
    subscribedSlider_ = nullptr;
    subscribedSecondary_ = nullptr;
}

void ColorPickerManager::Start() {
    Slider* slider = brushSize.get();
    if (!slider) return;
    slider->SetMinValue(brushMinSize);
    slider->SetMaxValue(brushMaxSize);
    // With the defaults the range is 0.13 to 0.2 and the slider begins at 0.2, the largest brush.
    slider->SetValue(brushMaxSize);
}

void ColorPickerManager::OnColorChanged(Color color) {
    lastPickedColor = color;
    if (PaintBrush* brush = paintSphere.get()) brush->color = color;
    if (HideScore* score = hideScore.get()) score->RegisterColorUsed(color);
}

// An opening counts as a pick of the colour already shown, so the score registers it even if the
// player changes nothing.
void ColorPickerManager::OnColorPickerOpened() {
    if (ColorPicker* picker = colorPicker.get()) OnColorChanged(picker->CurrentColor());
}

void ColorPickerManager::OnBrushSizeChanged(float value) {
    if (PaintBrush* brush = paintSphere.get()) brush->radius = value;
}

} // namespace hideout
