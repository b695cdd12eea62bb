#include "match/PoseButton.h"

#include "flow/GameCanvas.h"
#include "match/GameMode.h"
#include "match/ThirdPersonController.h"

namespace hideout {

void PoseButton::OnClick_PoseBtn(int index) {
    GameCanvas* canvas = GameCanvas::Instance();
    // Once the match is over the pose controls are dead.
    if (canvas && canvas->matchEnded()) return;
    if (GameMode* mode = GameMode::Instance())
        if (ThirdPersonController* player = mode->Player()) player->OnHidePose(index);
    if (canvas) {
        canvas->OnClick_PosesBtn();
        canvas->TurnOnExitPoseBtn();
    }
}

} // namespace hideout
