#pragma once
#include "colorpicker/SerializableGuid.h"

namespace hideout {

class Button;
class ColorPicker;
class HueDrawer;
class HueSelector;
class RectTransform;
class SVDrawer;
class SVSelector;
class Transform;

// The parts of a built picker.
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
};

// Assembles a picker (title bar with drag handle and close button, hue ring with the
// saturation/value square inside) under `parent`, a canvas or a widget. Call inside an
// Engine::BuildScope so that the parts wake wired.
class ColorPickerFactory {
public:
    static constexpr float kBodyWidth = 500.0f;
    static constexpr float kBodyHeight = 760.0f;
    static constexpr float kRingSize = 440.0f;

    static ColorPickerWidgets Build(Transform* parent, const SerializableGuid& reference);
};

} // namespace hideout
