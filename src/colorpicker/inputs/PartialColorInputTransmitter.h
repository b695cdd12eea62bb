#pragma once
#include <memory>

#include "colorpicker/inputs/ColorComponentStrategy.h"
#include "colorpicker/inputs/ColorModeDropdown.h"
#include "colorpicker/ColorPicker.h"

namespace hideout {

// A row of the lower panel that edits one colour component (the slider or the numeric field):
// it follows the picker's colour and the mode in force, and writes only its own component.
class PartialColorInputTransmitter : public Component, public IColorChangeSubscriber {
public:
    PartialColorInputTransmitter() { receivesFrameSteps_ = false; }

    ColorComponent colorComponent = ColorComponent::RH;
    Ref<ColorPicker> colorPicker;
    Ref<ColorModeDropdown> colorModeDropdown;
    ColorMode colorMode = ColorMode::RGB0_255;
    float componentValue = 0.0f;
    float componentUpperBoundary = 1.0f;
    bool wholeValues = false;

    void ColorChanged(ColorPicker* sender, ColorChangedEventArgs e) override;
    virtual void ColorModeChanged(ColorModeDropdown* sender, ColorModeChangedEventArgs e);
    // The picker's colour with this row's component set to componentValue.
    void UpdateColorPicker();
    Color GetColorIfComponentValueIs(float value) const;
    const ColorComponentStrategy& Strategy() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

    mutable std::unique_ptr<ColorComponentStrategy> strategy_;
};

} // namespace hideout
