#pragma once
#include <memory>

#include "colorpicker/colormath/HSVColor.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hideout {

class Camera;
class ColorPicker;
class PixelReadback;
class RectTransform;
class Texture2D;
struct Touch;

// What the picker's parts hear when the colour changes.
class ColorChangedEventArgs {
public:
    explicit ColorChangedEventArgs(const HSVColor& color) : color_(color) {}
    const HSVColor& Color() const { return color_; }

private:
    HSVColor color_;
};

// A part of the picker that shows the colour; it subscribes to ColorChangedInternal at creation
// (AddColorSubscriber) and leaves at destruction (RemoveColorSubscriber).
class IColorChangeSubscriber {
public:
    virtual ~IColorChangeSubscriber() = default;
    virtual void ColorChanged(ColorPicker* sender, ColorChangedEventArgs e) = 0;
};

using ColorEvent = Event<Color>;

// The colour picker control: one current colour, an open/closed window (the first child of this
// object), key handling, persisted state and the touch eyedropper that samples the rendered frame.
class ColorPicker : public Component {
public:
    // Settings.
    bool serializeState = true;
    bool serializePosition = true;
    bool serializeSettings = true;
    bool serializeColor = true;
    bool useColorPreview = true;
    bool adjustSVSelectorColorBasedOnBrightness = true;
    bool draggable = true;
    bool closeKeyEnabled = true;
    KeyCode closeKey = KeyCode::C;
    bool openKeyEnabled = true;
    KeyCode openKey = KeyCode::C;
    Color defaultColor = Color(1, 0, 0, 1);
    bool closedOnStart = true;
    bool enableColorEventOnOpening = true;
    bool eyedropperEnabled = true;

    // Events.
    Event<ColorPicker*, ColorChangedEventArgs> ColorChangedInternal;
    ColorEvent ColorChanged;
    ColorEvent ColorPreview;
    Event<> Opening;
    Event<> Closing;
    // One for all pickers: true when the eyedropper starts, false when it stops.
    static Event<bool> onEyedropperStateChange;

    ColorPicker();
    ~ColorPicker() override;

    bool Isopen() const { return open_; }
    const HSVColor& CurrentColorHSV() const { return currentColor_; }
    void SetCurrentColorHSV(const HSVColor& color);
    Color CurrentColor() const { return currentColor_.ToRGB(); }
    void SetCurrentColor(const Color& color);
    bool SerializeState() const { return serializeState; }
    bool isEyedropping() const { return _isEyedropping; }
    RectTransform* body() const { return body_.get(); }
    RectTransform* canvasRect() const { return canvasRect_.get(); }
    const Vector3& position() const { return position_; }

    // Colour operations (see the table of effects in ColorPicker.cpp).
    void AssignColor(const Color& color);
    // Channels outside [0, 1] keep the current ones; announced to the parts only.
    void AssignColor(float r, float g, float b, float a);
    void AssignColorHSV(float h, float s, float v, float a);
    void PickColorFromEnvironment(const Color& color);
    void FireEvents();

    // Window.
    void Open();
    void Close();
    void OpenAtScreenPoint(const Vector2& screenPoint);
    void OpenAtWorldPoint(const Vector3& worldPoint, Camera* camera = nullptr);
    void OnOpening();
    void OnClosing();
    void OnColorChanged(ColorChangedEventArgs e);

    // Eyedropper.
    void StartEyedropper();
    void StopEyedropper();
    void ToggleEyedropper();

    void AddColorSubscriber(Component* part, IColorChangeSubscriber* subscriber);
    void RemoveColorSubscriber(Component* part, IColorChangeSubscriber* subscriber);

    // Writes the record that destruction writes.
    void SaveState() const;

    // Screen column (or row) sampled for a touch coordinate: rounded half to even, clamped to the
    // screen; NaN gives 0.
    static int SampleCoordinate(float position, int screenSize);

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void Notify();
    void OutsideEvents(bool changed, bool preview);
    void ShowBody(bool shown);
    // Moves the window back inside its canvas where a restored or dragged position, or a smaller
    // window, left part of it off screen.
    void KeepBodyOnScreen();
    Task<void> Sample();
    // Picks the samples whose reads have come back (wait: all of them, blocking).
    void CollectSamples(bool wait);

    Ref<RectTransform> canvasRect_;
    Ref<RectTransform> body_;
    std::string reference_;
    Vector3 position_;
    bool open_ = false;
    std::shared_ptr<Texture2D> _screenSample;
    std::unique_ptr<PixelReadback> readback_; // the frame's pixel, read without stalling the frame
    TaskHandle sampling_;
    bool _isEyedropping = false;
    HSVColor currentColor_{0, 1, 1, 1};
};

} // namespace hideout
