#include "flow/DesktopControls.h"

#include "flow/GameCanvas.h"
#include "match/CameraTrackpad.h"
#include "match/ThirdPersonController.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "match/ThirdPersonInput.h"

namespace hideout {

void DesktopControls::Update() {
    // Steering goes through the same virtual stick a script holds; release it once when the keys
    // and the gamepad's left stick go.
    const Vector2 keys(Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical"));
    const Vector2 stick = Input::GamepadLeftStick();
    if (stick.sqrMagnitude() > 0.0f) {
        InputSystem::Instance().SetVirtualJoystick(stick);
        _steering = true;
    } else if (keys.sqrMagnitude() > 0.0f) {
        InputSystem::Instance().SetVirtualJoystick(keys.normalized());
        _steering = true;
    } else if (_steering) {
        InputSystem::Instance().SetVirtualJoystick(Vector2::zero());
        _steering = false;
    }

    // The right stick turns the camera as a finger on the trackpad would.
    CameraTrackpad::Steer(Input::GamepadRightStick(), Time::unscaledDeltaTime());

    if (ThirdPersonInput* in = input.get()) {
        in->sprint = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        if (Input::GetKeyDown(KeyCode::Space)) in->jump = true;
    }

    ThirdPersonController* player = character.get();
    if (!player || player->isDead || player->gameEnded()) return;
    // Poses go through the match interface when there is one, so its exit-pose button follows.
    GameCanvas* canvas = GameCanvas::Instance();
    if (canvas && canvas->matchEnded()) return;
    auto endPose = [&] {
        if (canvas)
            canvas->OnClick_ExitPose();
        else
            player->OffHidePose();
        _pose = 0;
    };
    const KeyCode poseKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4};
    for (int i = 0; i < 4; ++i) {
        if (!Input::GetKeyDown(poseKeys[i])) continue;
        if (_pose == i + 1) {
            endPose();
        } else {
            player->OnHidePose(i + 1);
            if (canvas) canvas->TurnOnExitPoseBtn();
            _pose = i + 1;
        }
    }
    if (Input::GetKeyDown(KeyCode::Alpha0) && _pose != 0) endPose();
}

} // namespace hideout
