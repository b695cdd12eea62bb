#pragma once
#include <memory>

#include "colorpicker/ColorPicker.h"
#include "platform/ui/ExecuteEvents.h"

namespace hideout {

class Image;
class PixelatedDisplay;
class ScreenColorPicker;
class Texture2D;
struct Sprite;

// A transparent full-screen catcher that follows the pointer while the sampler runs; a click
// takes the pixel under it.
class MouseEventDetector : public Component, public IPointerClickHandler, public IPointerMoveHandler {
public:
    MouseEventDetector() { receivesFrameSteps_ = false; }

    Ref<ScreenColorPicker> colorPicker;

    void Enable();
    void Disable();
    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerMove(PointerEventData& eventData) override;

protected:
    void OnCreate() override;

private:
    Ref<Image> detector_;
};

// The upper panel's screen sampler: its button starts a mode in which a magnifier shows the
// screen around the pointer from a screenshot retaken every 3 seconds, and a click takes the
// pixel under the pointer as the picker's colour.
class ScreenColorPicker : public Component, public IPointerClickHandler {
public:
    static constexpr float kCaptureSeconds = 3.0f;

    Ref<ColorPicker> colorPicker;
    Ref<MouseEventDetector> detector;
    Ref<PixelatedDisplay> display;
    Ref<Image> colorPickerBtn;
    std::shared_ptr<Sprite> active;   // idle
    std::shared_ptr<Sprite> inActive; // sampling

    void OnPointerClick(PointerEventData& eventData) override;
    // Starts sampling; does nothing while it runs.
    void StartSampling();
    void PickColor();
    void ZoomInOnMousePosition(const Vector2& position);

    bool sampling() const { return sampling_; }
    int currentPixelX() const { return currentX_; }
    int currentPixelY() const { return currentY_; }
    const Texture2D* screenTexture() const { return screenTexture_.get(); }
    int screenshotsTaken() const { return screenshots_; }
    // Replaces the screenshot (the capture task does this at the end of a frame).
    void SetScreenTexture(std::shared_ptr<Texture2D> texture);

    // A pointer coordinate as a pixel of a side `size` long: rounded half to even, clamped to
    // [0, size - 1] on both ends (NaN gives 0).
    static int PixelOf(float position, int size);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    Task<void> Capture();
    // Back to idle: catcher and magnifier off, the button idle.
    void EndSampling();
    void ShowButton(bool isSampling);

    std::shared_ptr<Texture2D> screenTexture_;
    std::shared_ptr<Texture2D> zoomTexture_;
    TaskHandle capture_;
    int currentX_ = 0, currentY_ = 0;
    bool sampling_ = false;
    int screenshots_ = 0;
};

} // namespace hideout
