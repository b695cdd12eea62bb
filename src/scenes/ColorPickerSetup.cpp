/*
 * Assembles the paint-mode tools of a match: the picker window on its own canvas, the paint
 * camera, the brush on the character and the bridge object between them. SetupColorPicker creates
 * them in one pass and connects them by filling the components' fields. After that the small
 * components here work from events: the picker reports colour and eyedropper changes, and
 * GameEvents reports mode changes. The picker canvas and the bridge are switched together and both
 * start inactive.
 */
#include "scenes/ColorPickerSetup.h"

#include "flow/GameCanvas.h"

#include "cameras/BrushPainter.h"
#include "cameras/ColorPickerManager.h"
#include "cameras/PaintingCamera.h"
#include "colorpicker/CircleDrawer.h"
#include "colorpicker/ColorPicker.h"
#include "colorpicker/ColorPickerFactory.h"
#include "match/FadingJoystick.h"
#include "match/GameEvents.h"
#include "match/HideScore.h"
#include "match/ThirdPersonController.h"
#include "platform/camera/OrbitalFollow.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/paint/PaintBrush.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/GameLayers.h"
#include "scenes/MatchInterface.h"
#include "scenes/MatchScene.h"

namespace hideout {

namespace {

// The match's picker keeps its state under this id on every run.
const SerializableGuid kMatchPickerId(0x5049434b45520001, 0x4d41544348000001);

// The eyedropper button of the picker window.
class EyedropperButton : public Component {
public:
    // The component acts only on events and has no work of its own per frame.
    EyedropperButton() { receivesFrameSteps_ = false; }
    Ref<ColorPicker> picker;

protected:
    void OnCreate() override {
        if (auto* b = GetComponent<Button>()) b->onClick.Subscribe(this, &EyedropperButton::OnClick);
        // This event belongs to the class, not to one picker, and carries just the new state. The
        // label therefore also changes when sampling starts or stops by other means than this
        // button.
        ColorPicker::onEyedropperStateChange.Subscribe(this, &EyedropperButton::OnState);
    }
    void OnDestroy() override {
        // Undoes both subscriptions of OnCreate. The class-wide event outlives this object and
        // would otherwise keep a handler for a component that is gone.
        if (auto* b = GetComponent<Button>()) b->onClick.Unsubscribe(this, &EyedropperButton::OnClick);
        ColorPicker::onEyedropperStateChange.Unsubscribe(this, &EyedropperButton::OnState);
    }

private:
    void OnClick() {
        if (ColorPicker* p = picker.get()) p->ToggleEyedropper();
    }
    void OnState(bool on) {
        if (Text* label = GetComponentInChildren<Text>(true)) label->SetText(on ? "Stop sampling" : "Eyedropper");
    }
};

// A swatch showing the picker's current colour.
class CurrentColorSwatch : public Component, public IColorChangeSubscriber {
public:
    CurrentColorSwatch() { receivesFrameSteps_ = false; }
    Ref<ColorPicker> picker;
    void ColorChanged(ColorPicker*, ColorChangedEventArgs e) override {
        if (auto* img = GetComponent<Image>()) img->color = e.Color().ToRGB();
    }

protected:
    void OnCreate() override {
        // The picker field has to be set before OnCreate runs. With an empty field no subscription
        // is made, and the swatch keeps the colour it was built with.
        if (ColorPicker* p = picker.get()) p->AddColorSubscriber(this, this);
    }
    void OnDestroy() override {
        // The picker may be destroyed before the swatch, in which case the reference gives null
        // and there is nothing left to unsubscribe from.
        if (ColorPicker* p = picker.get()) p->RemoveColorSubscriber(this, this);
    }
};

// Shows the picker panel and the colour bridge in paint mode only.
class PaintPanelSwitch : public Component {
public:
    PaintPanelSwitch() { receivesFrameSteps_ = false; }
    Ref<GameObject> colorPickerUI;
    Ref<GameObject> colorPickerManager;

    void OnModeChange(ModeType type) {
        // Any mode other than CharPaint hides both objects.
        const bool paint = type == ModeType::CharPaint;
        if (GameObject* ui = colorPickerUI.get()) ui->SetActive(paint);
        if (GameObject* bridge = colorPickerManager.get()) bridge->SetActive(paint);
    }

protected:
    // The subscription lasts only while the component is enabled. It therefore has to sit on an
    // object other than the two it switches: if it turned itself off, it would miss the event that
    // brings paint mode back.
    void OnEnable() override { GameEvents::onModeChange.Subscribe(this, &PaintPanelSwitch::OnModeChange); }
    void OnDisable() override { GameEvents::onModeChange.Unsubscribe(this, &PaintPanelSwitch::OnModeChange); }
};

// Stretches r across the width of its parent and hangs it from the top edge, with y counted
// downwards. The rows used below are 0 to 44, 56 to 128 and 140 to 216, which leaves gaps of 12.
RectTransform* Row(RectTransform* r, float y, float height) {
    r->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    r->pivot = Vector2(0.5f, 1.0f);
    r->anchoredPosition = Vector2(0.0f, -y);
    r->sizeDelta = Vector2(0.0f, height);
    return r;
}

Image* BrushCursor(Transform* canvas) {
    RectTransform* r = UiFactory::Node(canvas, "PaintBrushCursor");
    r->sizeDelta = Vector2(64.0f, 64.0f);
    Image* img = r->gameObject()->AddComponent<Image>();
    // The cursor follows the pointer, so it must not take the presses meant for what lies beneath
    // it.
    img->raycastTarget = false;
    CircleDrawer::DrawCircle(img, 64, 31.0f, 24.0f, Color(1, 1, 1, 0.95f), Color(1, 1, 1, 0.12f), Color::clear(),
                             "PaintBrushCursor");
    // Hidden at first; SetupColorPicker hands the image to GameCanvas as its paintBrush.
    r->gameObject()->SetActive(false);
    return img;
}

} // namespace

// Only match.root is required. Without a paint camera or a paint component the parts that depend
// on them are left out, and the window is still built.
void SetupColorPicker(MatchObjects& match) {
    if (!match.root) return;
    // An event system that is already in the scene is reused, so a second one is not created
    // beside it.
    if (!GameObject::Find("EventSystem")) UiFactory::EventSystem();

    // The picker on its own canvas, shown in paint mode.
    Canvas* canvas = UiFactory::Canvas("ColorPickerCanvas", 20);
    ColorPickerWidgets w = ColorPickerFactory::Build(canvas->transform(), kMatchPickerId);
    ColorPicker* picker = w.picker;
    picker->closedOnStart = false;   // open whenever the panel is shown
    picker->useColorPreview = false; // every pick reaches the brush at once

    // Rows under the ring: current colour, brush size, eyedropper.
    Image* swatch = UiFactory::Panel(w.content->transform(), "CurrentColor", Color::white(), UiTheme::smallRadius);
    Row(swatch->rectTransform(), 0.0f, 44.0f);
    swatch->shadowColor = Color::clear();
    auto* swatchPart = swatch->gameObject()->AddComponent<CurrentColorSwatch>();
    swatchPart->picker = picker;

    Slider* brushSlider = UiFactory::SliderRow(w.content->transform(), "BrushSize", "Brush", 0.13f, 0.2f, 0.2f);
    // The slider sits inside a row object that also holds its label, so the parent is what gets
    // placed here.
    Row(RectTransform::Of(brushSlider->gameObject()->parentObject()), 56.0f, 72.0f);
    if (Text* label = brushSlider->gameObject()->parentObject()->GetComponentInChildren<Text>())
        label->fontSize = UiTheme::captionSize;

    Button* dropper =
        UiFactory::Button(w.content->transform(), "EyedropperButton", "Eyedropper", UiFactory::ButtonStyle::Secondary);
    Row(RectTransform::Of(dropper->gameObject()), 140.0f, 76.0f);
    dropper->gameObject()->AddComponent<EyedropperButton>()->picker = picker;

    Image* cursor = BrushCursor(canvas->transform());

    // The paint camera positions its virtual camera itself.
    GameObject* paintCamera = match.paintCamera ? match.paintCamera->gameObject() : nullptr;
    if (paintCamera) {
        // Two components writing the same camera transform would work against each other, so the
        // orbit is turned off before PaintingCamera takes over.
        if (auto* orbit = paintCamera->GetComponent<OrbitalFollow>()) orbit->SetEnabled(false);
        match.paintCamera->writableTransform = true;
        auto* painting = paintCamera->AddComponent<PaintingCamera>();
        painting->cam = match.paintCamera;
        // Without a player the target stays unset and the camera part is still added.
        if (match.player) painting->playerTarget = match.player->transform();
        painting->orbitDistance = 3.2f;
        painting->orbitHeight = 1.1f;
        painting->minDistance = 1.5f;
        // One bit per layer: layers 0, 8, 9 and 10 give the mask 0x701. Player and Enemy are left
        // out, so the painted character does not count as an obstacle for its own camera.
        painting->cameraCollisionLayers.value = (1u << GameLayers::Default) | (1u << GameLayers::Ground) |
                                                (1u << GameLayers::Wall) | (1u << GameLayers::HidingObjects);
        // Bottom left, where the movement stick stands in character mode, and only in paint mode.
        painting->joystick = BuildJoystick(canvas->transform(), "PaintJoystick");
    }

    // The brush paints where a press on the game view meets the character.
    PaintBrush* brush = match.paintComponent ? match.paintComponent->GetComponent<PaintBrush>() : nullptr;
    // A painter that is already there keeps its own brush. A new one gets the PaintBrush found
    // above, which is null when the paint component has none.
    if (match.paintComponent && !match.paintComponent->GetComponent<BrushPainter>())
        match.paintComponent->AddComponent<BrushPainter>()->brush = brush;

    // The bridge is a child of the match root, while the picker it refers to lives on the separate
    // canvas.
    GameObject* bridge = GameObject::Create("ColorPickerManager", match.root);
    auto* manager = bridge->AddComponent<ColorPickerManager>();
    manager->paintSphere = brush;
    manager->colorPicker = picker;
    manager->brushSize = brushSlider;
    manager->hideScore = match.hideScore;

    auto* panels = GameObject::Create("ColorPickerPanels", match.root)->AddComponent<PaintPanelSwitch>();
    panels->colorPickerUI = canvas->gameObject();
    panels->colorPickerManager = bridge;
    // PaintPanelSwitch acts only when a mode change is announced, so the state outside paint mode
    // has to be set by hand here. The object that holds the switch stays active to hear the first
    // change.
    canvas->gameObject()->SetActive(false);
    bridge->SetActive(false);

    // The match interface hides the picker while paused and brings it back after.
    if (GameObject* matchCanvas = GameObject::Find("MatchCanvas"))
        if (auto* gameCanvas = matchCanvas->GetComponent<GameCanvas>()) {
            // GameCanvas gets the same two objects as PaintPanelSwitch, so both can change their
            // active state. MatchCanvas has to exist by now: if the interface is built later, this
            // block is skipped without a message.
            gameCanvas->colorPickerUI = canvas->gameObject();
            gameCanvas->colorPickerManager = bridge;
            // The cursor that follows the pointer is the interface's brush, so the eyedropper hides it.
            gameCanvas->paintBrush = cursor;
        }
}

} // namespace hideout
