#pragma once
#include "colorpicker/ColorPicker.h"
#include "platform/ui/ExecuteEvents.h"

namespace hideout {

class Image;
class SwatchController;

// One saved colour of the swatch panel. The mouse's left button applies it and the right one
// opens its menu; on a touch screen a tap applies it and a long press opens the menu.
class ColorSwatch : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    static constexpr float kLongPressSeconds = 0.5f;

    Ref<SwatchController> controller;

    void Initialize(SwatchController* controller, const Color& color);
    // The colour with its alpha; setting it shows it translucent on top and opaque below.
    Color GetColor() const;
    void SetColor(const Color& color);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnCreate() override;
    void Update() override;

private:
    void OpenMenu();
    void TakeImages();

    Ref<Image> top_;
    Ref<Image> bottom_;
    Color color_ = Color::white();
    int touchId_ = -100; // the finger pressing, if any
    float pressTime_ = 0.0f;
    bool menuOpened_ = false;
};

// The add button: its preview shows the picker's colour, a click saves it as a new swatch.
class ColorSwatchAdder : public Component, public IColorChangeSubscriber {
public:
    ColorSwatchAdder() { receivesFrameSteps_ = false; }

    Ref<ColorSwatch> swatch;
    Ref<SwatchController> controller;

    void Initialize(SwatchController* controller, ColorPicker* colorPicker);
    void AddSwatch();
    void ColorChanged(ColorPicker* sender, ColorChangedEventArgs e) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<ColorPicker> colorPicker_;
};

} // namespace hideout
