#pragma once
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SingletonPattern.h"

namespace hideout {

class Button;
class FadingJoystick;
class GameObject;
class Image;
class Text;
struct Sprite;

// The in-match interface: mode buttons, the pose panel, paint-mode indicators, pause, and the win
// and death sequences. One per level scene; not kept across loads.
class GameCanvas : public SingletonPattern<GameCanvas> {
public:
    static constexpr float kPanelDelay = 2.0f;
    static constexpr float kPlacementHintDelay = 5.0f;

    Ref<Button> placementBtn, paintBtn, leaveBtn;
    Ref<GameObject> placementTutorial;
    Ref<GameObject> colorPickerManager;
    Ref<GameObject> colorPickerUI;
    Ref<GameObject> dropperBtn;
    Ref<Image> droperImage;
    std::shared_ptr<Sprite> dropperSprite, crossSprite;
    // Glyph icon of the eyedropper button, used when there are no sprites.
    Ref<Text> droperIcon;
    std::string dropperGlyph = "\xE2\x9C\x8E"; // pencil-like tip
    std::string crossGlyph = "\xE2\x9C\x95";   // multiplication x
    Ref<Image> paintBrush;
    std::shared_ptr<Sprite> brushSprite, colorPickerSprite;
    // Our own paint-mode tools (eyedropper button, brush indicator), shown with the paint UI.
    Ref<GameObject> paintToolsUI;
    Ref<GameObject> charControllerUI;
    Ref<FadingJoystick> joystick;
    Ref<GameObject> modeBtnUI;
    Ref<GameObject> posesPanel;
    Ref<GameObject> poseBtn;
    Ref<GameObject> exitPoseBtn;
    Ref<GameObject> deathPanel, winPanel;
    Ref<GameObject> topArea;
    Prefab pauseMenu;
    Ref<GameObject> blackoutScreen;
    TaskHandle _idleTask;
    bool colorWidgetIsActive = false;

    // Button handlers.
    void OnClick_PlacementBtn();
    void OnClick_PaintBtn();
    void OnClick_LeaveBtn();
    void OnClick_PosesBtn();
    void OnClick_ExitPose();
    void OnClick_PauseBtn();
    void OnClick_Replay();
    void OnClick_Home();
    void OnClick_RateUs();
    void OnClick_MoreGames();
    void OnClick_ColorDropper() {}
    void LeaveCharacterPlacementMode() {}
    void LeaveCharacterPaintMode() {}
    void TurnOnPaintingBrush(bool active);
    void ChangeToBrush();
    void ChangeToColorPicker();

    // Called by other parts.
    void CallWinPanel();
    void TurnOnExitPoseBtn();
    GameObject* GetPaintingBrush() const;
    void SetCharControlUI(bool val);
    void SetCharPaintUI(bool val);
    void LeaveToCharacterController();
    void HideAllUI();
    void TurnPlacementTutorial();

    // Event handlers.
    void OnPlacementStart(bool started);
    void OnPlayerDie();
    void OnClosePauseMenu();
    void OnEyeDropperStateChange(bool on);

    // The win or death sequence has begun (or the match is otherwise over): the match controls
    // do nothing from then on.
    bool matchEnded() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void ShowDeathPanel();
    void ShowWinPanel();
    Task<void> PlacementIdle();
    void PanelShown(const char* which);
    // The end panel stands alone: the dead mode and pose controls leave the screen with it.
    void HideMatchControls();

    bool _ended = false;
    float _endTime = 0.0f;
};

} // namespace hideout
