#pragma once
#include <memory>

#include "colorpicker/ColorPicker.h"
#include "platform/math/Vector3.h"
#include "platform/ui/ExecuteEvents.h"

namespace hideout {

class ColorSelector;
class Image;
struct Sprite;

// A picture of colours (the hue ring or the saturation/value square); a tap on a valid point
// moves its selector there.
class ColorDrawer : public Component, public IColorChangeSubscriber, public IPointerClickHandler {
public:
    ColorDrawer() { receivesFrameSteps_ = false; }

    Ref<ColorPicker> colorPicker;
    int textureSize = 256;
    Ref<ColorSelector> selector;

    virtual bool IsPositionValid(const Vector3& position) const = 0;
    void OnPointerClick(PointerEventData& eventData) override;
    // The texel of the drawer's texture under a local point (clamped to the texture); clear without one.
    Color GetColorAtPoint(const Vector3& point) const;

    float size() const { return size_; }
    Image* image() const { return image_.get(); }
    RectTransform* rectTransform() const { return rect_.get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<RectTransform> rect_;
    Ref<Image> image_;
    float size_ = 0.0f;
};

// The hue ring: valid between the inner and the outer radius; its picture never changes.
class HueDrawer : public ColorDrawer {
public:
    float innerCircleRatio = 0.82f;
    float colorPickerSize = 0.95f;

    void Initialize(float colorPickerSize, int textureSize, float innerCircleRatio);
    bool IsPositionValid(const Vector3& position) const override;
    void ColorChanged(ColorPicker*, ColorChangedEventArgs) override {}

    float radius() const { return radius_; }
    float innerCircleRadius() const { return innerCircleRadius_; }

protected:
    void OnCreate() override;

private:
    float radius_ = 0.0f;
    float innerCircleRadius_ = 0.0f;
};

class HueSelector;

// The saturation/value square, redrawn for the current hue at every colour notice.
class SVDrawer : public ColorDrawer {
public:
    Ref<HueSelector> hueSelector;

    void Initialize(int textureSize);
    bool IsPositionValid(const Vector3&) const override { return true; }
    void ColorChanged(ColorPicker* sender, ColorChangedEventArgs e) override;
    // The square for a hue: column i has saturation i/n, row j value j/n.
    static std::shared_ptr<Texture2D> DrawSquare(float hue, int textureSize);
};

} // namespace hideout
