/*
 * Holds what the inputs for a single colour component share: the mode, the upper boundary and the
 * current value, refreshed on events from the picker and the mode dropdown. A derived input sets
 * componentValue and calls UpdateColorPicker to send it back. Conversions between a colour and a
 * component's value go through the strategy chosen by colorComponent.
 */
#include "colorpicker/inputs/PartialColorInputTransmitter.h"

#include <cmath>

namespace hideout {

const ColorComponentStrategy& PartialColorInputTransmitter::Strategy() const {
    // Serves calls that arrive before OnCreate, which makes the strategy anew from the component
    // set by then.
    if (!strategy_) strategy_ = ColorComponentStrategy::For(colorComponent);
    return *strategy_;
}

void PartialColorInputTransmitter::OnCreate() {
    strategy_ = ColorComponentStrategy::For(colorComponent);
    if (ColorPicker* p = colorPicker.get()) p->AddColorSubscriber(this, this);
    if (ColorModeDropdown* d = colorModeDropdown.get())
        d->ColorModeChanged.Subscribe(this, &PartialColorInputTransmitter::ColorModeChanged);
}

void PartialColorInputTransmitter::OnDestroy() {
    if (ColorPicker* p = colorPicker.get()) p->RemoveColorSubscriber(this, this);
    if (ColorModeDropdown* d = colorModeDropdown.get())
        d->ColorModeChanged.Unsubscribe(this, &PartialColorInputTransmitter::ColorModeChanged);
}

void PartialColorInputTransmitter::ColorModeChanged(ColorModeDropdown*, ColorModeChangedEventArgs e) {
    // The mode is stored first because the lines below read it: full red is 255 in RGB0_255 but 1
    // in RGB0_1.
    colorMode = e.GetColorMode();
    componentUpperBoundary = Strategy().GetComponentUpperBoundary(colorMode);
    if (ColorPicker* p = colorPicker.get()) componentValue = Strategy().GetColorComponent(p->CurrentColorHSV(), colorMode);
    wholeValues = colorMode == ColorMode::RGB0_255 || colorMode == ColorMode::HSV;
}

void PartialColorInputTransmitter::ColorChanged(ColorPicker*, ColorChangedEventArgs e) {
    componentValue = Strategy().GetColorComponent(e.Color(), colorMode);
}

void PartialColorInputTransmitter::UpdateColorPicker() {
    ColorPicker* p = colorPicker.get();
    if (!p || !std::isfinite(componentValue)) return;
    // The change starts from the picker's current colour, not from a copy kept here, so edits by
    // other inputs are not undone.
    p->SetCurrentColorHSV(Strategy().ChangeComponentInTheColor(componentValue, p->CurrentColorHSV(), colorMode));
}

Color PartialColorInputTransmitter::GetColorIfComponentValueIs(float value) const {
    const ColorPicker* p = colorPicker.get();
    return Strategy().GetColorIfComponentValueIs(value, p ? p->CurrentColorHSV() : HSVColor(), colorMode);
}

} // namespace hideout
