#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"

namespace hideout {

class ColorPicker;
class HideScore;
class PaintBrush;
class Slider;

// Feeds the picker's colours and the brush-size slider to the brush; every picked colour is also
// registered with the hide score.
class ColorPickerManager : public Component {
public:
    ColorPickerManager() = default;

    Ref<PaintBrush> paintSphere;
    Ref<ColorPicker> colorPicker;
    // A second picker, optional; its colour changes are handled like the first one's.
    Ref<ColorPicker> secondaryColorPicker;
    Ref<Slider> brushSize;
    float brushMinSize = 0.13f;
    float brushMaxSize = 0.2f;
    Ref<HideScore> hideScore;
    Color lastPickedColor = Color::white();

    void OnColorChanged(Color color);
    void OnSecondaryColorChanged(Color color) { OnColorChanged(color); }
    void OnColorPickerOpened();
    void OnBrushSizeChanged(float value);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    // What OnEnable subscribed to, so OnDisable leaves exactly that even if the fields changed.
    Ref<ColorPicker> subscribedPicker_;
    Ref<Slider> subscribedSlider_;
    Ref<ColorPicker> subscribedSecondary_;
};

} // namespace hideout
