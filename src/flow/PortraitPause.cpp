#include "flow/PortraitPause.h"

#include "flow/GameCanvas.h"
#include "flow/PauseMenu.h"
#include "flow/VelaLoading.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"

namespace hideout {

namespace {
// The pause menu is a copy under the match interface.
bool PauseMenuOpen(const GameCanvas& gc) {
    for (const Transform* child : gc.transform()->children()) {
        const GameObject* go = child->gameObject();
        if (go->activeSelf() && !go->IsDestroyPending() && go->GetComponent<PauseMenu>()) return true;
    }
    return false;
}
} // namespace

bool PortraitPause::Wanted() const {
    if (!Screen::portrait()) return false;
    // The loading screen stands above it and fades out in game time: the match waits for it.
    if (const VelaLoading* loading = VelaLoading::Instance())
        if (const CanvasGroup* cover = loading->LoadingPanel.get(); cover && cover->gameObject()->activeInHierarchy())
            return false;
    const GameCanvas* gc = GameCanvas::Instance();
    return gc && !gc->matchEnded() && !PauseMenuOpen(*gc);
}

void PortraitPause::Update() {
    const bool wanted = Wanted();
    if (wanted != pausing_) Show(wanted);
    // Whoever sets the time scale meanwhile (a prompt ending) sets what comes back.
    if (pausing_ && Time::timeScale() != 0.0f) {
        savedTimeScale_ = Time::timeScale();
        Time::setTimeScale(0.0f);
    }
}

void PortraitPause::OnDisable() {
    if (pausing_) Show(false);
}

void PortraitPause::Show(bool on) {
    pausing_ = on;
    if (on) {
        savedTimeScale_ = Time::timeScale();
        Time::setTimeScale(0.0f);
    } else if (const GameCanvas* gc = GameCanvas::Instance(); !gc || !PauseMenuOpen(*gc)) {
        Time::setTimeScale(savedTimeScale_); // an open pause menu keeps the time it stopped
    }
    if (GameObject* p = panel.get()) p->SetActive(on);
    Trace::Emit("turn_phone", {{"what", on ? "shown" : "hidden"}});
}

} // namespace hideout
