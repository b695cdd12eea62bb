#pragma once
#include "base/VelaSingleton.h"
#include "platform/core/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace hideout {

class CanvasGroup;
class GameObject;
class Text;

// The full-screen panel that announces an advertisement with a 3-2-1 countdown in real time (it
// runs while the game stands still). The facade shows it before persistent and prompted
// interstitials and waits while CountDonwStarted is set.
class AdLoadingPrompt : public VelaSingleton<AdLoadingPrompt> {
public:
    Ref<GameObject> Panel;
    Ref<CanvasGroup> LoadingElement;
    Ref<Text> countdownText;
    int countDownTimer = 3;
    // A countdown is running.
    bool CountDonwStarted = false;

    // Shows the panel and counts down from `DelayTime` (whole seconds), or hides it. Either way a
    // running countdown ends first; hiding clears CountDonwStarted.
    void ShowPanel(bool status, float DelayTime);
    void StartCountdown();

    static constexpr float kLead = 1.5f;       // before the first number
    static constexpr float kNumberFade = 0.3f; // each number fades in and out
    static constexpr float kNumberHold = 0.75f;
    static constexpr float kElementFade = 0.5f;
    static constexpr float kNumberScale = 1.2f;
    // Seconds a countdown from `from` lasts.
    static float CountdownSeconds(int from) { return kLead + static_cast<float>(from) * (2 * kNumberFade + kNumberHold); }

protected:
    void OnDestroy() override;

private:
    void KillTweens();

    Sequence countdown_;
    Tween elementFade_;
};

} // namespace hideout
