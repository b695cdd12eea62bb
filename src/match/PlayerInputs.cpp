/*
 * Turns button events into flags on the input component of the controller's object. Jump is only
 * raised here, never cleared, while the run handlers go through SetSprint, which writes the flag
 * and then recolours the button.
 */
#include "match/PlayerInputs.h"

#include "match/ThirdPersonController.h"
#include "platform/core/GameObject.h"
#include "match/ThirdPersonInput.h"
#include "platform/ui/Image.h"

namespace hideout {

namespace {
ThirdPersonInput* InputOf(const Ref<ThirdPersonController>& controller) {
    ThirdPersonController* c = controller.get();
    return c ? c->GetComponent<ThirdPersonInput>() : nullptr;
}
} // namespace

void PlayerInputs::OnClick_Jump() {
    if (ThirdPersonInput* input = InputOf(_controller)) input->jump = true;
}

void PlayerInputs::OnClick_RunDown() { SetSprint(true); }

void PlayerInputs::OnRunBtnUp() { SetSprint(false); }

void PlayerInputs::OnClick_RunToggle() {
    if (ThirdPersonInput* input = InputOf(_controller)) SetSprint(!input->sprint);
}

void PlayerInputs::SetSprint(bool sprint) {
    if (ThirdPersonInput* input = InputOf(_controller)) input->sprint = sprint;
    UpdateRunButton();
}

void PlayerInputs::UpdateRunButton() {
    Image* image = runBtnImage.get();
    if (!image) return;
    const ThirdPersonInput* input = InputOf(_controller);
    // The colour comes from the stored flag, not the requested value, so without an input
    // component the button turns white.
    image->color = input && input->sprint ? runBtnActiveColor : Color::white();
}

} // namespace hideout
