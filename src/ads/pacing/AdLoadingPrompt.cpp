/*
 * Plays the countdown before an advertisement as a single tween sequence. ShowPanel sets the flag,
 * the panel and the start number, then StartCountdown builds the sequence, whose completion clears
 * the flag. Both end earlier tweens first, so two countdowns cannot run together.
 */
#include "ads/pacing/AdLoadingPrompt.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace hideout {

void AdLoadingPrompt::KillTweens() {
    countdown_.Kill();
    countdown_ = Sequence();
    elementFade_.Kill();
    elementFade_ = Tween();
}

void AdLoadingPrompt::OnDestroy() {
    // The sequence's callbacks capture this object, so they have to end before it goes away.
    KillTweens();
    VelaSingleton<AdLoadingPrompt>::OnDestroy();
}

void AdLoadingPrompt::ShowPanel(bool status, float DelayTime) {
    // A countdown left running would clear the flag and fade the panel of the next showing.
    const bool wasCounting = CountDonwStarted;
    KillTweens();
    CountDonwStarted = status;
    if (GameObject* panel = Panel.get()) panel->SetActive(status);
    if (!status) {
        Trace::Emit("ad_prompt", {{"what", "hidden"}, {"interrupted", wasCounting}});
        return;
    }
    // The fraction is cut off, so 3.9 counts from 3; NaN and infinity become 0. At 0 or below the
    // loop adds no numbers and only the lead-in runs.
    countDownTimer = std::isfinite(DelayTime) ? static_cast<int>(std::trunc(DelayTime)) : 0;
    // The end of the previous countdown faded this element to 0, so it must be made opaque again.
    if (CanvasGroup* element = LoadingElement.get()) element->alpha = 1.0f;
    Trace::Emit("ad_prompt", {{"what", "shown"}, {"from", countDownTimer}});
    StartCountdown();
}

void AdLoadingPrompt::StartCountdown() {
    KillTweens();
    Text* text = countdownText.get();
    if (text) text->SetText(std::to_string(countDownTimer) + " ");
    Sequence seq = Sequence::Create();
    seq.AppendInterval(kLead);
    RectTransform* rect = text ? text->rectTransform() : nullptr;
    // Each number takes 0.3 + 0.75 + 0.3 = 1.35 s, so a start of 3 lasts 1.5 + 3 * 1.35 = 5.55 s,
    // as CountdownSeconds gives.
    for (int n = countDownTimer; n >= 1; --n) {
        seq.AppendCallback([this, n] {
            if (Text* t = countdownText.get()) t->SetText(std::to_string(n) + " ");
        });
        seq.Append(DOFade(text, 1.0f, kNumberFade));
        seq.Join(DOScale(rect, kNumberScale, kNumberFade));
        seq.AppendInterval(kNumberHold);
        seq.Append(DOFade(text, 0.0f, kNumberFade));
        seq.Join(DOScale(rect, 1.0f, kNumberFade));
    }
    seq.SetUpdate(true).SetTarget(this).OnComplete([this] {
        // The flag falls before the fade begins, so code waiting on it goes on while the element
        // is still fading. The panel stays active until ShowPanel(false).
        CountDonwStarted = false;
        elementFade_ = DOFade(LoadingElement.get(), 0.0f, kElementFade).SetUpdate(true);
        Log::Info("Countdown finished!");
        Trace::Emit("ad_prompt", {{"what", "finished"}});
    });
    countdown_ = seq;
}

} // namespace hideout
