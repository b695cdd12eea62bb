#pragma once
#include <memory>

#include "colorpicker/inputs/PartialColorInputTransmitter.h"
#include "platform/ui/ExecuteEvents.h"

namespace hideout {

class Image;
class Texture2D;
struct Sprite;

// The handle of a colour slider, anchored at the slider's centre; dragging it along the bar
// raises Sliding with its place on the bar, 0 at the left end and 1 at the right.
class ColorSliderHandle : public Component, public IDragHandler {
public:
    ColorSliderHandle() { receivesFrameSteps_ = false; }

    Event<ColorSliderHandle*, float> Sliding;
    float colorBarHalfWidth = 0.0f;
    float colorBarWidth = 0.0f;

    // pos 0..1 along the bar.
    void MoveTo(float pos);
    void OnDrag(PointerEventData& eventData) override;
    float localX() const;

protected:
    void OnCreate() override;

private:
    Ref<RectTransform> rect_;
};

// A gradient bar for one colour component: it shows the colours the component's values would
// give, a tap or a drag of its handle sets the component.
class ColorSlider : public PartialColorInputTransmitter, public IPointerClickHandler {
public:
    int textureSize = 255;

    void Initialize(int textureSize);
    void ColorChanged(ColorPicker* sender, ColorChangedEventArgs e) override;
    void ColorModeChanged(ColorModeDropdown* sender, ColorModeChangedEventArgs e) override;
    void OnPointerClick(PointerEventData& eventData) override;
    // `value` 0..1 along the bar; non-finite values are ignored.
    void OnSlide(ColorSliderHandle* sender, float value);
    ColorSliderHandle* handle() const { return handle_.get(); }
    Image* image() const { return image_.get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void MoveHandle();
    void Repaint();

    int configuredTextureSize_ = 0;
    Ref<RectTransform> rect_;
    Ref<Image> image_;
    Ref<ColorSliderHandle> handle_;
};

} // namespace hideout
