/*
 * Holds one HSV colour and passes each change on in up to two steps: first to the picker's own
 * parts through ColorChangedInternal, then, for some of the setters, to outside listeners through
 * ColorChanged or ColorPreview. Creation fills colour, settings and window position from defaults
 * and then from a stored record; pausing and destruction write that record. Update keeps the
 * window on its canvas and handles the keys. The eyedropper is a task that requests the pixel
 * under a live touch and feeds finished reads into the same colour path.
 */
#include "colorpicker/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "colorpicker/configuration/ColorPickerData.h"
#include "colorpicker/colormath/ColorUtility.h"
#include "colorpicker/configuration/NonVolatileReference.h"
#include "colorpicker/configuration/SerializationManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/PixelReadback.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTextInput.h"

namespace hideout {

// Defined here with its reset, so that every user of it links it.
Event<bool> ColorPicker::onEyedropperStateChange;

namespace {
// The event is static and belongs to no single picker, so its subscribers are cleared through
// StaticReset and not by a destructor. The constant exists only for the side effect of its
// initialiser.
const bool registered = StaticReset::Register([] { ColorPicker::onEyedropperStateChange.Clear(); });
} // namespace

// Colour operations:
//   set CurrentColorHSV   value as is        notice   outside events (changed, preview)
//   set CurrentColor      FromRGB            notice   none
//   AssignColor(rgba)     FromRGB            notice   none
//   AssignColorHSV        valid args only    notice   (changed, preview)
//   PickColorFromEnv.     FromRGB            notice   (changed, preview)
//   FireEvents            unchanged          -        (changed, preview)

ColorPicker::ColorPicker() = default;
// Defined here because the header only forward declares PixelReadback, and unique_ptr needs the
// complete type to delete it.
ColorPicker::~ColorPicker() = default;

void ColorPicker::Notify() { OnColorChanged(ColorChangedEventArgs(currentColor_)); }

void ColorPicker::OnColorChanged(ColorChangedEventArgs e) { ColorChangedInternal.Raise(this, e); }

// The two conditions are opposites: an open window with preview on reports through ColorPreview,
// any other state through ColorChanged. Passing true for both therefore picks the event that fits
// the state.
void ColorPicker::OutsideEvents(bool changed, bool preview) {
    if (changed && (!open_ || !useColorPreview)) ColorChanged.Raise(currentColor_.ToRGB());
    if (preview && open_ && useColorPreview) ColorPreview.Raise(currentColor_.ToRGB());
}

// The parts are told before the outside listeners, so the handles have already been notified of
// the new colour when a ColorChanged or ColorPreview handler runs.
void ColorPicker::SetCurrentColorHSV(const HSVColor& color) {
    currentColor_ = color;
    Notify();
    OutsideEvents(true, true);
}

void ColorPicker::SetCurrentColor(const Color& color) {
    currentColor_ = HSVColor::FromRGB(color);
    Notify();
}

void ColorPicker::AssignColor(const Color& color) { SetCurrentColor(color); }

void ColorPicker::AssignColor(float r, float g, float b, float a) {
    const Color now = currentColor_.ToRGB();
    auto pick = [](float given, float current) { return HSVColor::IsValid(given) ? given : current; };
    const Color rgb(pick(r, now.r), pick(g, now.g), pick(b, now.b), pick(a, currentColor_.a));
    const HSVColor shown = HSVColor::FromRGB(HSVColor::FromRGB(rgb).ToRGB());
    OnColorChanged(ColorChangedEventArgs(shown));
}

// A channel that fails the validity test keeps its value, which lets a handle write only its own
// part. Over (0.25, 1, 1, 1), the arguments (0.5, -1, -1, -1) give (0.5, 1, 1, 1). The notices go
// out even if nothing was valid.
void ColorPicker::AssignColorHSV(float h, float s, float v, float a) {
    HSVColor::AssignIfValid(currentColor_.h, h);
    HSVColor::AssignIfValid(currentColor_.s, s);
    HSVColor::AssignIfValid(currentColor_.v, v);
    HSVColor::AssignIfValid(currentColor_.a, a);
    Notify();
    OutsideEvents(true, true);
}

void ColorPicker::PickColorFromEnvironment(const Color& color) {
    currentColor_ = HSVColor::FromRGB(color);
    Notify();
    OutsideEvents(true, true);
}

void ColorPicker::FireEvents() { OutsideEvents(true, true); }

// Switches the window and not this object, so Update goes on running while the window is hidden
// and can still see the open key.
void ColorPicker::ShowBody(bool shown) {
    if (RectTransform* b = body_.get()) b->gameObject()->SetActive(shown);
}

// open_ has to be set before OnOpening, because OutsideEvents reads it: with preview on, opening
// raises ColorPreview instead of ColorChanged.
void ColorPicker::Open() {
    open_ = true;
    ShowBody(true);
    OnOpening();
}

void ColorPicker::OnOpening() {
    Opening.Raise();
    if (enableColorEventOnOpening) OutsideEvents(true, true);
}

void ColorPicker::Close() {
    open_ = false;
    ShowBody(false);
    OnClosing();
    // open_ is already false here, so with preview on the final colour now goes out once as
    // ColorChanged. With preview off, changes were reported that way as they happened, and nothing
    // is repeated.
    OutsideEvents(useColorPreview, false);
}

void ColorPicker::OnClosing() { Closing.Raise(); }

void ColorPicker::OpenAtScreenPoint(const Vector2& screenPoint) {
    RectTransform* root = canvasRect_.get();
    RectTransform* b = body_.get();
    Vector2 local;
    if (root && b && RectTransformUtility::ScreenPointToLocalPointInRectangle(root, screenPoint, local))
        b->anchoredPosition = local;
    // Opens even if the point could not be converted; the window then appears where it last was.
    Open();
}

void ColorPicker::OpenAtWorldPoint(const Vector3& worldPoint, Camera* camera) {
    if (!camera) camera = Camera::main();
    // With neither a given camera nor a main one, the picker stays as it is and no event is
    // raised.
    if (!camera) return;
    const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    OpenAtScreenPoint(Vector2(screen.x, screen.y));
}

void ColorPicker::AddColorSubscriber(Component* part, IColorChangeSubscriber* subscriber) {
    if (!part || !subscriber) return;
    // The lambda captures a bare pointer, so a subscriber has to leave before it dies, passing the
    // same two pointers that it gave here.
    ColorChangedInternal.Subscribe(
        part, subscriber, [subscriber](ColorPicker* sender, ColorChangedEventArgs e) { subscriber->ColorChanged(sender, e); });
}

void ColorPicker::RemoveColorSubscriber(Component* part, IColorChangeSubscriber* subscriber) {
    if (!part || !subscriber) return;
    ColorChangedInternal.Unsubscribe(part, subscriber);
}

void ColorPicker::OnCreate() {
    canvasRect_ = RectTransform::Of(gameObject());
    Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    body_ = first ? RectTransform::Of(first->gameObject()) : nullptr;
    if (auto* ref = GetComponent<NonVolatileReference>()) reference_ = ref->Reference().ToString();
    currentColor_ = HSVColor::FromRGB(defaultColor);
    if (RectTransform* b = body_.get()) position_ = Vector3(b->position().x, b->position().y, 0.0f);

    if (!serializePosition && !serializeSettings && !serializeState && !serializeColor) return;
    // Filled with the present values before the load, because the fields are copied back even when
    // no record was found, not only after a successful load.
    ColorPickerData data(draggable, useColorPreview, closeKeyEnabled, openKeyEnabled, adjustSVSelectorColorBasedOnBrightness,
                         closeKey, openKey, CurrentColor(), Vector2(position_.x, position_.y), reference_);
    const StateLoad load = SerializationManager::Load(data);
    if (load == StateLoad::Failed) return; // logged; defaults stand
    if (serializePosition) {
        position_ = Vector3(data.xPos, data.yPos, 0.0f);
        if (RectTransform* b = body_.get()) b->SetPosition(Vector2(data.xPos, data.yPos));
    }
    if (serializeColor) currentColor_ = HSVColor::FromRGB(data.CurrentColor());
    if (serializeSettings) {
        draggable = data.draggable;
        adjustSVSelectorColorBasedOnBrightness = data.adjustSVSelectorBasedOnBrightness;
        closeKeyEnabled = data.closeKeyEnabled;
        openKeyEnabled = data.openKeyEnabled;
        closeKey = data.closeKey;
        openKey = data.openKey;
    }
    Trace::Emit(
        "picker_restored",
        {{"part", "picker"}, {"found", load == StateLoad::Loaded}, {"color", ColorUtility::HexRGBA(currentColor_.ToRGB())}});
}

void ColorPicker::Start() {
    // Sets the flag directly instead of calling Open or Close, so neither Opening nor Closing is
    // raised at startup; only the parts hear the initial colour.
    open_ = !closedOnStart;
    Notify();
    if (closedOnStart) ShowBody(false);
}

void ColorPicker::KeepBodyOnScreen() {
    RectTransform* b = body_.get();
    const RectTransform* area = canvasRect_.get();
    if (!b || !area || !b->gameObject()->activeInHierarchy()) return;
    const Rect body = b->screenRect(), room = area->screenRect();
    // Returns the move along one axis. In a room from 0 to 1920, a body from 1500 to 2000 gives
    // -80 and one from -30 to 470 gives 30. A body from 0 to 800 in a room from 0 to 720 gives
    // -40, so it overhangs both sides equally.
    auto shift = [](float lo, float hi, float roomLo, float roomHi) {
        if (hi - lo >= roomHi - roomLo) return roomLo + (roomHi - roomLo - (hi - lo)) * 0.5f - lo; // too big: centred
        if (lo < roomLo) return roomLo - lo;
        if (hi > roomHi) return roomHi - hi;
        return 0.0f;
    };
    const Vector2 by(shift(body.xMin(), body.xMax(), room.xMin(), room.xMax()),
                     shift(body.yMin(), body.yMax(), room.yMin(), room.yMax()));
    if (by.x != 0.0f || by.y != 0.0f) b->SetPosition(b->position() + by);
}

void ColorPicker::Update() {
    KeepBodyOnScreen();
    // Read after the correction, so that the position kept for saving is the corrected one.
    if (RectTransform* b = body_.get()) position_ = Vector3(b->position().x, b->position().y, 0.0f);
    // Keys typed into a field (a "c" in a hexadecimal code) are text, not the open or close key.
    if (UiTextInput::wanted()) return;
    // The return in this branch keeps one press from acting twice: both keys are C by default, and
    // without it the press that opens the window would close it again in the same frame.
    if (!open_) {
        if (openKeyEnabled && Input::GetKeyDown(openKey)) Open();
        return;
    }
    if (closeKeyEnabled && Input::GetKeyDown(closeKey)) Close();
}

// A picker switched off while sampling would leave the game frozen with no task to end it.
void ColorPicker::OnDisable() {
    // An object on its way to destruction is left to OnDestroy, which drops the pending reads
    // without picking their colours.
    if (_isEyedropping && !IsDestroyPending() && !gameObject()->IsDestroyPending()) StopEyedropper();
}

void ColorPicker::SaveState() const {
    // The position comes from the copy kept by Update, since the window itself may already be gone
    // when OnDestroy calls this.
    ColorPickerData data(draggable, useColorPreview, closeKeyEnabled, openKeyEnabled, adjustSVSelectorColorBasedOnBrightness,
                         closeKey, openKey, CurrentColor(), Vector2(position_.x, position_.y), reference_);
    SerializationManager::Serialize(data);
}

// A phone may end a paused application without destroying anything.
void ColorPicker::OnApplicationPause(bool paused) {
    if (paused) SaveState();
}

void ColorPicker::OnDestroy() {
    _screenSample.reset();
    readback_.reset();
    SaveState();
}

void ColorPicker::StartEyedropper() {
    if (!eyedropperEnabled || _isEyedropping) return;
    // Set before the notice, so a handler that calls StartEyedropper again returns at the guard.
    // If a handler stops the eyedropper instead, Sample ends at its loop test.
    _isEyedropping = true;
    // Reads left over from an earlier session must not change the colour in this one.
    if (readback_) readback_->Discard();
    onEyedropperStateChange.Raise(true);
    if (sampling_) StopTask(sampling_);
    sampling_ = StartTask([this]() { return Sample(); });
}

void ColorPicker::StopEyedropper() {
    if (!_isEyedropping) return;
    // Cleared before the samples are collected: their colour events may run handlers that call
    // StopEyedropper, and these now return at the guard.
    _isEyedropping = false;
    // Frames sampled before the stop still give their colour, ahead of the notice.
    if (readback_) {
        // An active picker waits for its outstanding reads; one that is no longer active discards
        // them, so no colour event comes from it.
        if (isActiveAndEnabled())
            CollectSamples(true);
        else
            readback_->Discard();
    }
    if (sampling_) StopTask(sampling_);
    sampling_ = TaskHandle();
    onEyedropperStateChange.Raise(false);
}

void ColorPicker::ToggleEyedropper() {
    if (_isEyedropping)
        StopEyedropper();
    else
        StartEyedropper();
}

// For a width of 1080, 10.5 gives 10, 11.5 gives 12 and 1079.6 gives 1079, the last column.
int ColorPicker::SampleCoordinate(float position, int screenSize) {
    if (screenSize <= 0 || !(position > 0.0f)) return 0; // NaN and negatives
    const float rounded = ColorUtility::RoundHalfEven(position);
    // Compared as float before the cast, because converting a float beyond the range of int is
    // undefined; infinity also ends at the last column.
    if (rounded >= static_cast<float>(screenSize - 1)) return screenSize - 1;
    return static_cast<int>(rounded);
}

void ColorPicker::CollectSamples(bool wait) {
    // readback_ is tested again in each round, since the pick in the previous round runs handlers
    // and OnDestroy resets the pointer.
    while (readback_ && readback_->pending() > 0) {
        const std::optional<Color32> read = readback_->Collect(wait);
        if (!read) return;
        if (!_screenSample) _screenSample = std::make_shared<Texture2D>(1, 1, TextureFormat::RGB24);
        _screenSample->SetPixel(0, 0, Color(*read));
        _screenSample->Apply();
        const Color c = _screenSample->GetPixel(0, 0);
        // The RGB24 sample stores no alpha, so the picker keeps its current one.
        PickColorFromEnvironment(Color(c.r, c.g, c.b, currentColor_.a));
    }
}

// The pixel under the finger is read from the finished frame into a pixel buffer; its colour is
// picked once the read is back (at once headless, in a later frame with GL), so the frame never
// waits for the GPU.
Task<void> ColorPicker::Sample() {
    while (_isEyedropping) {
        // Runs whether or not a finger is down, so a read requested just before the finger lifted
        // still gives its colour.
        CollectSamples(false);
        if (Input::touchCount() > 0) {
            const Touch touch = Input::GetTouch(0);
            const bool live =
                touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary;
            EventSystem* events = EventSystem::current();
            // A touch over the interface is not sampled; dragging the picker's own handles would
            // otherwise pick their colours.
            if (live && !(events && events->IsPointerOverGameObject(touch.fingerId))) {
                // The touch was copied before this wait, so its position still belongs to the
                // frame that is being finished.
                co_await EndOfFrame{};
                const int x = SampleCoordinate(touch.position.x, Screen::width());
                const int y = SampleCoordinate(touch.position.y, Screen::height());
                if (!_screenSample) _screenSample = std::make_shared<Texture2D>(1, 1, TextureFormat::RGB24);
                if (!readback_) readback_ = std::make_unique<PixelReadback>();
                readback_->Request(x, y);
                CollectSamples(false);
            }
        }
        // Reached in every round, touched or not; without it the loop would spin without yielding
        // when there is no touch.
        co_await NextFrame{};
    }
}

} // namespace hideout
