#include "scenes/match/ColorPickerSetup.h"

#include "flow/GameCanvas.h"

#include "cameras/BrushPainter.h"
#include "cameras/ColorPickerManager.h"
#include "cameras/PaintingCamera.h"
#include "colorpicker/CircleDrawer.h"
#include "colorpicker/ColorPicker.h"
#include "scenes/match/ColorPickerFactory.h"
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
#include "scenes/match/MatchInterface.h"
#include "scenes/match/MatchScene.h"

namespace hideout {

namespace {

// The match's picker keeps its state under this id on every run.
const SerializableGuid kMatchPickerId(0x5049434b45520001, 0x4d41544348000001);

// The eyedropper button of the picker window.
class EyedropperButton : public Component {
public:
    EyedropperButton() { receivesFrameSteps_ = false; }
    Ref<ColorPicker> picker;

protected:
    void OnCreate() override {
        if (auto* b = GetComponent<Button>()) b->onClick.Subscribe(this, &EyedropperButton::OnClick);
        ColorPicker::onEyedropperStateChange.Subscribe(this, &EyedropperButton::OnState);
    }
    void OnDestroy() override {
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

// Shows the picker panel and the colour bridge in paint mode only.
class PaintPanelSwitch : public Component {
public:
    PaintPanelSwitch() { receivesFrameSteps_ = false; }
    Ref<GameObject> colorPickerUI;
    Ref<GameObject> colorPickerManager;

    void OnModeChange(ModeType type) {
        const bool paint = type == ModeType::CharPaint;
        if (GameObject* ui = colorPickerUI.get()) ui->SetActive(paint);
        if (GameObject* bridge = colorPickerManager.get()) bridge->SetActive(paint);
    }

protected:
    void OnEnable() override { GameEvents::onModeChange.Subscribe(this, &PaintPanelSwitch::OnModeChange); }
    void OnDisable() override { GameEvents::onModeChange.Unsubscribe(this, &PaintPanelSwitch::OnModeChange); }
};

RectTransform* Row(RectTransform* r, float y, float height) {
    return r->Place({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -y}, {0.0f, height}, {0.5f, 1.0f});
}

// The match's picker: every panel and input, drawn in the interface's own colours. It has no
// close button: on a phone there is no key to open it again.
ColorPickerConfigurationData MatchPickerConfiguration() {
    ColorPickerConfigurationData config = ColorPickerConfigurationData::Default();
    config.hueDrawerData.outsideColor = Color::clear();
    config.hueDrawerData.insideColor = Color::clear();
    config.hueDrawerData.textureSize = 512;
    config.svDrawerData.textureSize = 128;
    config.svDrawerData.drawerSize = 0.92f;
    config.hueSelectorData.textureSize = 128;
    config.svSelectorData.textureSize = 128;
    OtherData& other = config.otherData;
    other.lowerPanelColor = UiTheme::panelRaised;
    other.upperPanelColor = UiTheme::panelRaised;
    other.pixelatedDisplayBackgroundColor = UiTheme::panelSolid;
    for (Color* label : {&other.rLabelColor, &other.gLabelColor, &other.bLabelColor, &other.hLabelColor, &other.sLabelColor,
                         &other.vLabelColor, &other.alphaLabelColor, &other.hexadecimalLabelColor})
        *label = UiTheme::textMuted;
    other.includeCloseButton = false;
    return config;
}

Image* BrushCursor(Transform* canvas) {
    RectTransform* r = UiFactory::Node(canvas, "PaintBrushCursor");
    r->sizeDelta = Vector2(64.0f, 64.0f);
    Image* img = r->gameObject()->AddComponent<Image>();
    img->raycastTarget = false;
    CircleDrawer::DrawCircle(img, 64, 31.0f, 24.0f, Color(1, 1, 1, 0.95f), Color(1, 1, 1, 0.12f), Color::clear(),
                             "PaintBrushCursor");
    r->gameObject()->SetActive(false);
    return img;
}

} // namespace

void SetupColorPicker(MatchObjects& match) {
    if (!match.root) return;
    if (!GameObject::Find("EventSystem")) UiFactory::EventSystem();

    // The picker on its own canvas, shown in paint mode.
    Canvas* canvas = UiFactory::Canvas("ColorPickerCanvas", 20);
    ColorPickerWidgets w = ColorPickerFactory::Build(canvas->transform(), kMatchPickerId, MatchPickerConfiguration());
    ColorPicker* picker = w.picker;
    picker->closedOnStart = false;   // open whenever the panel is shown
    picker->useColorPreview = false; // every pick reaches the brush at once
    // The window's place is laid out for the screen; one saved at another screen size could cover
    // the character.
    picker->serializePosition = false;

    // Rows under the ring: brush size, eyedropper.
    Slider* brushSlider = UiFactory::SliderRow(w.content->transform(), "BrushSize", "Brush", 0.13f, 0.2f, 0.2f);
    Row(RectTransform::Of(brushSlider->gameObject()->parentObject()), 4.0f, 64.0f);
    if (Text* label = brushSlider->gameObject()->parentObject()->GetComponentInChildren<Text>())
        label->fontSize = UiTheme::captionSize;

    Button* dropper =
        UiFactory::Button(w.content->transform(), "EyedropperButton", "Eyedropper", UiFactory::ButtonStyle::Secondary);
    Row(RectTransform::Of(dropper->gameObject()), 84.0f, 64.0f);
    if (Text* label = dropper->GetComponentInChildren<Text>()) label->fontSize = UiTheme::captionSize;
    dropper->gameObject()->AddComponent<EyedropperButton>()->picker = picker;

    Image* cursor = BrushCursor(canvas->transform());

    // The paint camera positions its virtual camera itself.
    GameObject* paintCamera = match.paintCamera ? match.paintCamera->gameObject() : nullptr;
    if (paintCamera) {
        if (auto* orbit = paintCamera->GetComponent<OrbitalFollow>()) orbit->SetEnabled(false);
        match.paintCamera->writableTransform = true;
        auto* painting = paintCamera->AddComponent<PaintingCamera>();
        painting->cam = match.paintCamera;
        if (match.player) painting->playerTarget = match.player->transform();
        painting->orbitDistance = 3.2f;
        painting->orbitHeight = 1.1f;
        painting->minDistance = 1.5f;
        painting->orbitSensitivity = 80.0f; // degrees a second: a full turn in four and a half seconds
        painting->cameraCollisionLayers.value = (1u << GameLayers::Default) | (1u << GameLayers::Ground) |
                                                (1u << GameLayers::Wall) | (1u << GameLayers::HidingObjects);
        // Bottom left, where the movement stick stands in character mode, and only in paint mode.
        painting->joystick = BuildJoystick(canvas->transform(), "PaintJoystick");
    }

    // The brush paints where a press on the game view meets the character.
    PaintBrush* brush = match.paintComponent ? match.paintComponent->GetComponent<PaintBrush>() : nullptr;
    if (match.paintComponent && !match.paintComponent->GetComponent<BrushPainter>())
        match.paintComponent->AddComponent<BrushPainter>()->brush = brush;

    GameObject* bridge = GameObject::Create("ColorPickerManager", match.root);
    auto* manager = bridge->AddComponent<ColorPickerManager>();
    manager->paintSphere = brush;
    manager->colorPicker = picker;
    manager->brushSize = brushSlider;
    manager->hideScore = match.hideScore;

    auto* panels = GameObject::Create("ColorPickerPanels", match.root)->AddComponent<PaintPanelSwitch>();
    panels->colorPickerUI = canvas->gameObject();
    panels->colorPickerManager = bridge;
    canvas->gameObject()->SetActive(false);
    bridge->SetActive(false);

    // The match interface hides the picker while paused and brings it back after.
    if (GameObject* matchCanvas = GameObject::Find("MatchCanvas"))
        if (auto* gameCanvas = matchCanvas->GetComponent<GameCanvas>()) {
            gameCanvas->colorPickerUI = canvas->gameObject();
            gameCanvas->colorPickerManager = bridge;
            // The cursor that follows the pointer is the interface's brush, so the eyedropper hides it.
            gameCanvas->paintBrush = cursor;
        }
}

} // namespace hideout
