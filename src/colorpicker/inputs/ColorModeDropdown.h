#pragma once
#include <vector>

#include "colorpicker/inputs/ColorMode.h"
#include "colorpicker/ColorPicker.h"
#include "colorpicker/configuration/SerializableGuid.h"

namespace hideout {

class Dropdown;

class ColorModeChangedEventArgs {
public:
    explicit ColorModeChangedEventArgs(ColorMode mode) : mode_(mode) {}
    ColorMode GetColorMode() const { return mode_; }

private:
    ColorMode mode_;
};

class ColorModeDropdown;
using ColorModeChangedEventHandler = Event<ColorModeDropdown*, ColorModeChangedEventArgs>;

// Beside a dropdown: offers the colour modes, tells the lower panel's rows which one is in force
// and keeps it in the picker's state folder.
class ColorModeDropdown : public Component {
public:
    Ref<ColorPicker> colorPicker;
    bool rgb0_1 = true;
    bool rgb0_255 = true;
    bool hsv = true;
    ColorModeChangedEventHandler ColorModeChanged;

    void Initialize(bool rgb0_1, bool rgb0_255, bool hsv);
    // `value` is an option position.
    void OnValueChanged(int value);
    void OnColorModeChanged(ColorModeChangedEventArgs e);

    const std::vector<ColorMode>& modes() const { return modes_; }
    // The mode of the selected option.
    ColorMode CurrentMode() const;
    // Writes the selected mode to the state folder.
    void SaveState() const;

protected:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    Ref<Dropdown> dropdown_;
    std::vector<ColorMode> modes_;
    SerializableGuid reference_;
};

class Text;

// A row's label: "R", "G", "B", "A" in the RGB modes, "H", "S", "V", "A" in HSV.
class ColorLabel : public Component {
public:
    ColorLabel() { receivesFrameSteps_ = false; }

    Ref<ColorModeDropdown> dropdown;
    ColorComponent colorComponent = ColorComponent::RH;
    Color rgbLabelColor = Color::white();
    Color hsvLabelColor = Color::white();

    void Initialize(const Color& rgbLabelColor, const Color& hsvLabelColor);
    void ColorModeChanged(ColorModeDropdown* sender, ColorModeChangedEventArgs e);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Text> label_;
};

} // namespace hideout
