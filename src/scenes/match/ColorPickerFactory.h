#pragma once
#include <array>

#include "colorpicker/configuration/ColorPickerConfigurationData.h"
#include "colorpicker/configuration/SerializableGuid.h"

namespace hideout {

class Button;
class ColorLabel;
class ColorModeDropdown;
class ColorPicker;
class ColorSlider;
class HexadecimalInputField;
class HueDrawer;
class HueSelector;
class MemorySwatch;
class MouseEventDetector;
class PartialColorInputField;
class PixelatedDisplay;
class RectTransform;
class ScreenColorPicker;
class SVDrawer;
class SVSelector;
class SwatchController;
class SwatchOperationsPanel;
class SwatchSettingsPanel;
class SwatchesButton;
class Transform;

// The parts of a built picker; a part left out by the configuration stays null.
struct ColorPickerWidgets {
    ColorPicker* picker = nullptr;
    RectTransform* root = nullptr;    // fills its parent
    RectTransform* body = nullptr;    // the window, the root's first child
    RectTransform* content = nullptr; // below the ring: room for the game's own rows
    HueDrawer* hueDrawer = nullptr;
    HueSelector* hueSelector = nullptr;
    SVDrawer* svDrawer = nullptr;
    SVSelector* svSelector = nullptr;
    Button* closeButton = nullptr;
    // Lower panel, rows in component order (RH, GS, BV, A).
    ColorModeDropdown* colorModeDropdown = nullptr;
    HexadecimalInputField* hexField = nullptr;
    std::array<ColorLabel*, 4> labels{};
    std::array<PartialColorInputField*, 4> fields{};
    std::array<ColorSlider*, 4> sliders{};
    SwatchController* swatches = nullptr;
    SwatchesButton* swatchesButton = nullptr;
    Button* swatchSettingsButton = nullptr;
    SwatchOperationsPanel* swatchOperations = nullptr;
    SwatchSettingsPanel* swatchSettings = nullptr;
    // Upper panel.
    MemorySwatch* originalColor = nullptr;
    MemorySwatch* updatedColor = nullptr;
    ScreenColorPicker* screenSampler = nullptr;
    MouseEventDetector* samplerCatcher = nullptr;
    PixelatedDisplay* magnifier = nullptr;
};

// Assembles a picker under `parent`, a canvas or a widget: title bar with drag handle and close
// button; on the left the upper panel (memory swatches, screen sampler), the hue ring with the
// saturation/value square inside and room for the game's rows; on the right the lower panel
// (colour mode, hexadecimal code, a label, field and slider per component, swatches). The
// window is wide and short so that it fits a phone held sideways beside what it paints. Call
// inside an Engine::BuildScope so that the parts wake wired.
class ColorPickerFactory {
public:
    static constexpr float kBodyWidth = 800.0f;
    static constexpr float kBodyHeight = 796.0f;
    static constexpr float kRingSize = 360.0f;

    static ColorPickerWidgets Build(Transform* parent, const SerializableGuid& reference,
                                    const ColorPickerConfigurationData& config = ColorPickerConfigurationData::Default());
};

} // namespace hideout
