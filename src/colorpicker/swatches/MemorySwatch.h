#pragma once
#include <cstdint>

#include "colorpicker/ColorPicker.h"
#include "platform/ui/ExecuteEvents.h"

namespace hideout {

class Image;

// One of the upper panel's two swatches: the colour the picker had when it first ran (a click
// brings it back, alpha included) or the current colour.
class MemorySwatch : public Component, public IColorChangeSubscriber, public IPointerClickHandler {
public:
    enum class SwatchMode : std::int32_t { OriginalColor = 0, UpdatedColor = 1 };

    Ref<ColorPicker> colorPicker;
    SwatchMode swatchMode = SwatchMode::UpdatedColor;

    void ColorChanged(ColorPicker* sender, ColorChangedEventArgs e) override;
    void OnPointerClick(PointerEventData& eventData) override;
    Color shownColor() const { return color_; }

protected:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Show(const Color& c);

    Ref<Image> swatch_;
    Color color_ = Color::white();
};

} // namespace hideout
