#pragma once
#include "colorpicker/ColorPicker.h"
#include "platform/math/Vector3.h"
#include "platform/ui/ExecuteEvents.h"

namespace hideout {

class Image;

// A handle over a drawer: dragging or a tap on the drawer moves it and writes its part of the
// colour into the picker; it follows the picker's colour otherwise. It is a child of its drawer,
// positioned relative to the drawer's centre.
class ColorSelector : public Component, public IColorChangeSubscriber, public IDragHandler {
public:
    ColorSelector() { receivesFrameSteps_ = false; }

    Ref<ColorPicker> colorPicker;
    Ref<RectTransform> targetDrawer;

    virtual void CorrectPosition(const Vector3& position) = 0;
    virtual void UpdateColorPicker() = 0;
    void OnDrag(PointerEventData& eventData) override;
    void SelectPosition(const Vector3& pos);
    void Translate(const Vector3& pos) { SelectPosition(pos); }

    Vector3 localPosition() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void SetLocalPosition(const Vector3& p);
    float TargetWidth() const;

    Ref<RectTransform> rect_;
};

class SVDrawer;

// The ring's handle; its angle around the centre is the hue (0 to the right, counter-clockwise).
class HueSelector : public ColorSelector {
public:
    Ref<SVDrawer> svDrawer;
    float selectorDistanceRatio = 0.91f;
    float colorPickerSize = 0.95f;
    float hue = 0.0f;

    void Initialize(float colorPickerSize, float innerCircleRatio);
    void CorrectPosition(const Vector3& p) override;
    void UpdateColorPicker() override;
    void ColorChanged(ColorPicker* sender, ColorChangedEventArgs e) override;
    float distanceFromCenter() const { return distanceFromCenter_; }

protected:
    void OnCreate() override;

private:
    float distanceFromCenter_ = 0.0f;
};

// The square's handle: saturation grows to the right, value upwards; it turns to its inverse
// colour over colours as bright as itself.
class SVSelector : public ColorSelector {
public:
    float s = 0.0f, v = 0.0f;
    Color normalColor = Color::white();
    Color inverseColor = Color::black();
    bool normallyBright = true;

    void CorrectPosition(const Vector3& p) override;
    void UpdateColorPicker() override;
    void ColorChanged(ColorPicker* sender, ColorChangedEventArgs e) override;
    float squareHalfSize() const { return squareHalfSize_; }
    Image* self() const { return self_.get(); }

protected:
    void OnCreate() override;

private:
    float squareHalfSize_ = 0.0f;
    Ref<Image> self_;
};

} // namespace hideout
