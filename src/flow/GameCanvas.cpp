/*
 * Drives the match interface: it switches between character, placement and paint controls, opens
 * the pose panel and ends the match with a death or win panel. Button handlers change the visible
 * widgets and tell GameMode about the new mode, while GameEvents and ColorPicker events report
 * back what happens in play. _ended is the shared latch: once a death or a win sets it, the mode
 * and pose buttons do nothing and the second outcome is ignored. colorWidgetIsActive remembers
 * whether the colour picker belongs on screen, even while the pause menu hides it.
 */
#include "flow/GameCanvas.h"

#include <cmath>

#include "ads/AdsManager.h"
#include "colorpicker/ColorPicker.h"
#include "flow/GameLinks.h"
#include "flow/SceneLoader.h"
#include "flow/SoundManager.h"
#include "flow/VelaLoading.h"
#include "match/FadingJoystick.h"
#include "match/GameEvents.h"
#include "match/GameMode.h"
#include "match/ThirdPersonController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hideout {

namespace {

// Overload resolution prefers this one for a Ref<GameObject>; other references take the template
// below, which goes through the component's object. Both skip an empty reference, so a level may
// leave widgets unset.
void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}
template <class C>
void SetActive(const Ref<C>& c, bool active) {
    if (C* p = c.get()) p->gameObject()->SetActive(active);
}

void ClickSound() {
    if (SoundManager* sound = SoundManager::Instance())
        if (AudioSource* click = sound->clickAS.get()) click->Play();
}

void Report(const std::string& screen) { AdsManager::Analytics(screen); }

} // namespace

void GameCanvas::OnCreate() {
    RegisterInThisScene(); // each level brings its own interface
}

// OnDisable has to undo the same four subscriptions, since the event sources are static and can
// outlive this scene's interface.
void GameCanvas::OnEnable() {
    GameEvents::onPlacementStart.Subscribe(this, &GameCanvas::OnPlacementStart);
    GameEvents::onPlayerDie.Subscribe(this, &GameCanvas::OnPlayerDie);
    GameEvents::onClosePauseMenu.Subscribe(this, &GameCanvas::OnClosePauseMenu);
    ColorPicker::onEyedropperStateChange.Subscribe(this, &GameCanvas::OnEyeDropperStateChange);
}

void GameCanvas::OnDisable() {
    GameEvents::onPlacementStart.Unsubscribe(this, &GameCanvas::OnPlacementStart);
    GameEvents::onPlayerDie.Unsubscribe(this, &GameCanvas::OnPlayerDie);
    GameEvents::onClosePauseMenu.Unsubscribe(this, &GameCanvas::OnClosePauseMenu);
    ColorPicker::onEyedropperStateChange.Unsubscribe(this, &GameCanvas::OnEyeDropperStateChange);
}

void GameCanvas::Start() {
    SetActive(placementBtn, true);
    SetActive(paintBtn, true);
    SetActive(leaveBtn, false);
    SetActive(posesPanel, false);
    SetCharControlUI(true);
    SetCharPaintUI(false);
}

bool GameCanvas::matchEnded() const {
    // The local latch comes first, so the answer stays true even when there is no GameMode.
    if (_ended) return true;
    const GameMode* mode = GameMode::Instance();
    return mode && mode->MatchOver();
}

void GameCanvas::OnClick_PlacementBtn() {
    if (matchEnded()) return;
    if (GameMode* mode = GameMode::Instance()) mode->ChangeToPlacementMode();
    SetActive(placementBtn, false);
    SetActive(leaveBtn, true);
    SetActive(paintBtn, false);
    // Stays up until OnPlacementStart(true) hides it.
    SetActive(placementTutorial, true);
    SetActive(poseBtn, false);
    SetCharControlUI(false);
    ClickSound();
    Report("Gameplay_PlacementBtn");
}

// Unlike placement, this also turns on the colour tools, which LeaveToCharacterController puts
// away again.
void GameCanvas::OnClick_PaintBtn() {
    if (matchEnded()) return;
    SetActive(placementBtn, false);
    SetActive(paintBtn, false);
    SetActive(leaveBtn, true);
    SetActive(poseBtn, false);
    SetCharControlUI(false);
    SetCharPaintUI(true);
    if (GameMode* mode = GameMode::Instance()) mode->ChangeToPaintMode();
    ClickSound();
    Report("Gameplay_PaintBtn");
}

void GameCanvas::OnClick_LeaveBtn() {
    if (matchEnded()) return;
    SetActive(placementBtn, true);
    SetActive(paintBtn, true);
    SetActive(leaveBtn, false);
    SetActive(poseBtn, true);
    if (GameMode* mode = GameMode::Instance()) mode->isPlacementActive = false;
    LeaveToCharacterController();
    ClickSound();
}

void GameCanvas::OnClick_PosesBtn() {
    if (matchEnded()) return;
    GameObject* panel = posesPanel.get();
    // Read before anything changes, because the branches and the final toggle must agree on the
    // direction.
    const bool closing = panel && panel->activeSelf();
    if (closing) {
        SetActive(poseBtn, true);
        SetActive(modeBtnUI, true);
        const GameMode* mode = GameMode::Instance();
        // The stick comes back only in character mode; closing the panel in another mode must not
        // bring movement controls with it.
        if (mode && mode->modeType == ModeType::CharController) SetCharControlUI(true);
    } else {
        SetActive(poseBtn, false);
        SetActive(modeBtnUI, false);
        // The stick goes with the character controls, and lets go of the character.
        SetCharControlUI(false);
        Report("Gameplay_PosesBtn");
        Log::Info("Analytics Gameplay_PosesBtn");
    }
    if (panel) {
        panel->SetActive(!closing);
        if (!closing) PanelShown("poses");
    }
    ClickSound();
}

// DesktopControls calls this too, so ending a pose by key also swaps the buttons back, the reverse
// of TurnOnExitPoseBtn.
void GameCanvas::OnClick_ExitPose() {
    if (matchEnded()) return;
    ClickSound();
    if (GameMode* mode = GameMode::Instance())
        if (ThirdPersonController* player = mode->Player()) player->OffHidePose();
    SetActive(exitPoseBtn, false);
    SetActive(poseBtn, true);
}

void GameCanvas::OnClick_PauseBtn() {
    if (pauseMenu) {
        Instantiate(pauseMenu, transform());
    } else {
        Log::Warning("GameCanvas: no pause menu is set; pause skipped.");
    }
    AdsManager::Interstitial_Ad();
    ClickSound();
    // Hides the picker but leaves colorWidgetIsActive true, which is how OnClosePauseMenu knows to
    // show it again.
    if (colorWidgetIsActive) SetActive(colorPickerUI, false);
    Report("Gameplay_PauseBtn");
}

// Has no matchEnded check, so a restart also works after a death or a win.
void GameCanvas::OnClick_Replay() {
    ClickSound();
    if (VelaLoading* loading = VelaLoading::Instance())
        loading->DefaultLoadScene(SceneLoader::GetActiveSceneName());
    else
        Log::Warning("GameCanvas: no loading screen; replay skipped.");
    Report("Gameplay_RestartBtn");
}

void GameCanvas::OnClick_Home() {
    ClickSound();
    if (VelaLoading* loading = VelaLoading::Instance())
        loading->DefaultLoadScene("MainMenu");
    else
        Log::Warning("GameCanvas: no loading screen; home skipped.");
    Report("Gameplay_HomeBtn");
}

void GameCanvas::OnClick_RateUs() {
    ClickSound();
    AdsManager::Rate_Us();
}

void GameCanvas::OnClick_MoreGames() {
    ClickSound();
    AdsManager::OpenLink(GameLinks::DeveloperPage());
}

void GameCanvas::TurnOnPaintingBrush(bool active) { SetActive(paintBrush, active); }

void GameCanvas::ChangeToBrush() {
    // Without a brush sprite the image keeps the one it has.
    if (Image* img = paintBrush.get(); img && brushSprite) img->sprite = brushSprite;
}

void GameCanvas::ChangeToColorPicker() {
    if (Image* img = paintBrush.get(); img && colorPickerSprite) img->sprite = colorPickerSprite;
}

// Null when no brush image is set, so callers have to check.
GameObject* GameCanvas::GetPaintingBrush() const {
    Image* img = paintBrush.get();
    return img ? img->gameObject() : nullptr;
}

void GameCanvas::TurnOnExitPoseBtn() {
    SetActive(exitPoseBtn, true);
    SetActive(poseBtn, false);
}

void GameCanvas::SetCharControlUI(bool val) {
    // The stick is reset before it is hidden; otherwise one hidden in mid-drag could leave its
    // last direction in force.
    if (!val)
        if (FadingJoystick* stick = joystick.get()) stick->ResetInput();
    SetActive(joystick, val);
    SetActive(charControllerUI, val);
}

void GameCanvas::SetCharPaintUI(bool val) {
    SetActive(colorPickerManager, val);
    SetActive(colorPickerUI, val);
    SetActive(paintToolsUI, val);
    colorWidgetIsActive = val;
}

// Restores the widgets first and then the mode; OnClick_LeaveBtn relies on it for both.
void GameCanvas::LeaveToCharacterController() {
    SetCharControlUI(true);
    SetCharPaintUI(false);
    if (GameMode* mode = GameMode::Instance()) mode->ChangeToCharacterControllerMode();
    SetActive(leaveBtn, false);
}

void GameCanvas::HideAllUI() {
    SetActive(topArea, false);
    if (FadingJoystick* stick = joystick.get()) stick->ResetInput();
    SetActive(joystick, false);
    SetActive(charControllerUI, false);
    SetActive(colorPickerUI, false);
    // Without this, closing the pause menu after the match would bring the picker back.
    colorWidgetIsActive = false;
    SetActive(dropperBtn, false);
    SetActive(paintBrush, false);
    SetActive(paintToolsUI, false);
    // A pending hint would otherwise show the tutorial over the end of the match.
    StopTask(_idleTask);
    _idleTask = {};
    SetActive(placementTutorial, false);
}

void GameCanvas::TurnPlacementTutorial() { SetActive(placementTutorial, true); }

// Receives true when a placement begins and false when it stops. Either way the running countdown
// is dropped first, so at most one is pending and each stop starts the full delay again.
void GameCanvas::OnPlacementStart(bool started) {
    StopTask(_idleTask);
    _idleTask = {};
    if (started) {
        SetActive(placementTutorial, false);
        return;
    }
    // HideAllUI has already stopped the countdown by then, and a late event must not start
    // another.
    if (_ended) return;
    _idleTask = StartTask(PlacementIdle());
}

Task<void> GameCanvas::PlacementIdle() {
    float elapsed = 0.0f;
    while (elapsed < kPlacementHintDelay) {
        // Adds the current frame before waiting, so with a delay of 1 second and frames of 0.25
        // the hint comes after the fourth wait.
        elapsed += Time::deltaTime();
        co_await NextFrame{};
    }
    TurnPlacementTutorial();
    // Clears the handle of the finished task, so a later StopTask has nothing old to act on.
    _idleTask = {};
}

// While the eyedropper is on, the brush is hidden and the button shows its cross. The image and
// the text icon are updated separately, so a button may use either; a missing sprite leaves the
// image as it was.
void GameCanvas::OnEyeDropperStateChange(bool on) {
    SetActive(paintBrush, !on);
    if (Image* img = droperImage.get()) {
        const std::shared_ptr<Sprite>& sprite = on ? crossSprite : dropperSprite;
        if (sprite) img->sprite = sprite;
    }
    if (Text* icon = droperIcon.get()) icon->SetText(on ? crossGlyph : dropperGlyph);
}

void GameCanvas::OnClosePauseMenu() {
    if (colorWidgetIsActive) SetActive(colorPickerUI, true);
}

void GameCanvas::OnPlayerDie() {
    // The end panels are final: a death after the win changes nothing.
    if (_ended) return;
    // Set before anything else, so the buttons are already dead during the delay before the panel
    // and a win in that time is ignored.
    _ended = true;
    _endTime = Time::time();
    HideAllUI();
    SetActive(blackoutScreen, true);
    // The blackout covers the screen until ShowDeathPanel takes it away.
    Invoke("ShowDeathPanel", kPanelDelay, [this] { ShowDeathPanel(); });
    Report("Gameplay_Fail");
}

void GameCanvas::ShowDeathPanel() {
    SetActive(blackoutScreen, false);
    HideMatchControls();
    SoundManager* sound = SoundManager::Instance();
    if (sound) sound->PlayPlayerLoseSound();
    SetActive(deathPanel, true);
    PanelShown("death");
    AdsManager::Interstitial_Ad();
    // Music starts only here on a death, after the losing sound and the interstitial call; on a
    // win CallWinPanel starts it at once.
    if (sound) sound->PlayBGMusic(true);
}

// Shares the latch with OnPlayerDie, so whichever comes first decides the match and repeated calls
// do nothing.
void GameCanvas::CallWinPanel() {
    if (_ended) return;
    _ended = true;
    _endTime = Time::time();
    HideAllUI();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGMusic(true);
    Invoke("ShowWinPanel", kPanelDelay, [this] { ShowWinPanel(); });
    Report("Gameplay_Complete");
}

void GameCanvas::ShowWinPanel() {
    HideMatchControls();
    // Requested before the panel is shown, the reverse of the order in ShowDeathPanel.
    AdsManager::Interstitial_Ad();
    SetActive(winPanel, true);
    PanelShown("win");
}

// Removes what HideAllUI leaves on screen. Until the panel appears these widgets may still be
// visible, but the leave and pose handlers return early through matchEnded.
void GameCanvas::HideMatchControls() {
    SetActive(modeBtnUI, false);
    SetActive(leaveBtn, false);
    SetActive(poseBtn, false);
    SetActive(exitPoseBtn, false);
    SetActive(posesPanel, false);
}

void GameCanvas::PanelShown(const char* which) {
    nlohmann::ordered_json fields = {{"panel", which}};
    // Only end panels carry this: a match that ended at 61.5 with its panel at 64.0 reports about
    // 2.5, while the pose panel during play has no such field.
    if (_ended) fields["after"] = Trace::Round(Time::time() - _endTime);
    Trace::Emit("panel_shown", fields);
}

} // namespace hideout
