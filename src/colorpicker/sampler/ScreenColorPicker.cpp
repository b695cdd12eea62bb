#include "colorpicker/sampler/ScreenColorPicker.h"

#include <algorithm>

#include "colorpicker/colormath/ColorUtility.h"
#include "colorpicker/sampler/PixelatedDisplay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"

namespace hideout {

void MouseEventDetector::OnCreate() {
    detector_ = GetComponent<Image>();
    Disable();
}

void MouseEventDetector::Enable() {
    if (Image* img = detector_.get()) img->SetEnabled(true);
    SetEnabled(true);
}

void MouseEventDetector::Disable() {
    if (Image* img = detector_.get()) img->SetEnabled(false);
    SetEnabled(false);
}

// A finger has no hover: the pixel tapped is the pixel taken.
void MouseEventDetector::OnPointerClick(PointerEventData& eventData) {
    if (!enabled()) return;
    if (ScreenColorPicker* s = colorPicker.get()) {
        s->ZoomInOnMousePosition(eventData.position);
        s->PickColor();
    }
}

void MouseEventDetector::OnPointerMove(PointerEventData& eventData) {
    if (!enabled()) return;
    if (ScreenColorPicker* s = colorPicker.get()) s->ZoomInOnMousePosition(eventData.position);
}

int ScreenColorPicker::PixelOf(float position, int size) {
    if (size <= 0 || !(position > 0.0f)) return 0; // NaN and the left or bottom edge
    const float rounded = ColorUtility::RoundHalfEven(position);
    if (rounded >= static_cast<float>(size - 1)) return size - 1;
    return static_cast<int>(rounded);
}

void ScreenColorPicker::OnPointerClick(PointerEventData&) { StartSampling(); }

void ScreenColorPicker::StartSampling() {
    if (sampling_) return; // one capture task at a time
    sampling_ = true;
    // A finger has not hovered anywhere yet: show the middle of the screen until it touches.
    currentX_ = Screen::width() / 2;
    currentY_ = Screen::height() / 2;
    if (MouseEventDetector* d = detector.get()) d->Enable();
    if (PixelatedDisplay* p = display.get()) p->Enable();
    if (capture_) StopTask(capture_);
    capture_ = StartTask([this]() { return Capture(); });
    ShowButton(true);
}

void ScreenColorPicker::ShowButton(bool isSampling) {
    Image* img = colorPickerBtn.get();
    if (!img) return;
    const auto& sprite = isSampling ? inActive : active;
    if (sprite) img->sprite = sprite;
}

Task<void> ScreenColorPicker::Capture() {
    while (true) {
        co_await EndOfFrame{};
        auto shot = std::make_shared<Texture2D>(Screen::width(), Screen::height(), TextureFormat::RGB24);
        shot->ReadPixels(Rect(0.0f, 0.0f, float(Screen::width()), float(Screen::height())), 0, 0);
        shot->Apply();
        ++screenshots_;
        SetScreenTexture(std::move(shot));
        co_await WaitSeconds{kCaptureSeconds};
    }
}

void ScreenColorPicker::SetScreenTexture(std::shared_ptr<Texture2D> texture) {
    screenTexture_ = std::move(texture); // the previous screenshot goes with its last owner
    ZoomInOnMousePosition(Vector2(float(currentX_), float(currentY_)));
}

void ScreenColorPicker::ZoomInOnMousePosition(const Vector2& position) {
    const Texture2D* shot = screenTexture_.get();
    // The screenshot's own size: the screen may have changed since it was taken.
    const int width = shot ? shot->width() : Screen::width();
    const int height = shot ? shot->height() : Screen::height();
    currentX_ = PixelOf(position.x, width);
    currentY_ = PixelOf(position.y, height);
    if (!shot) return;
    const int w = width - 1, h = height - 1;
    const int cornerX = std::min(currentX_ - 10, w), cornerY = std::min(currentY_ - 10, h);
    constexpr int kSide = PixelatedDisplay::kSide;
    auto zoom = std::make_shared<Texture2D>(kSide, kSide, TextureFormat::RGBA32);
    zoom->filterMode = FilterMode::Point;
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
            const int x = cornerX + i, y = cornerY + j;
            const bool inside = x >= 0 && y >= 0 && x <= w && y <= h;
            zoom->SetPixel(i, j, inside ? shot->GetPixel(x, y) : Color::black());
        }
    zoom->Apply();
    zoomTexture_ = std::move(zoom);
    if (PixelatedDisplay* p = display.get()) p->DisplayTexture(*zoomTexture_);
}

void ScreenColorPicker::PickColor() {
    // Before the first screenshot there is nothing to take: keep sampling.
    if (!sampling_ || !screenTexture_) return;
    EndSampling();
    const Color c = screenTexture_->GetPixel(currentX_, currentY_);
    if (ColorPicker* p = colorPicker.get()) p->SetCurrentColorHSV(HSVColor::FromRGB(Color(c.r, c.g, c.b, 1.0f)));
}

void ScreenColorPicker::EndSampling() {
    sampling_ = false;
    if (capture_) StopTask(capture_);
    capture_ = TaskHandle();
    if (MouseEventDetector* d = detector.get()) d->Disable();
    if (PixelatedDisplay* p = display.get()) p->Disable(true);
    ShowButton(false);
}

// Hidden while sampling (paint mode left, the game paused): the capture task has stopped, so the
// sampling ends without a pick rather than picking from an old screenshot later.
void ScreenColorPicker::OnDisable() {
    if (sampling_) EndSampling();
    screenTexture_.reset();
}

void ScreenColorPicker::OnDestroy() {
    screenTexture_.reset();
    zoomTexture_.reset();
}

} // namespace hideout
