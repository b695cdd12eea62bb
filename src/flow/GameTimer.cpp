/*
 * Counts a match down from maxTime, draws the time left and asks GameMode for the win when nothing
 * remains. Update does this frame by frame, but holds back while a GameMode exists and the player
 * is not yet in control. StopTimerAndBlink freezes the count and starts a task that toggles the
 * label; ResumeTimer ends both.
 */
#include "flow/GameTimer.h"

#include <cmath>
#include <cstdio>

#include "match/GameMode.h"
#include "match/ThirdPersonController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace hideout {

// Negative input shows as 00:00; 125.9 is floored to 125 and gives "02:05".
std::string GameTimer::Format(float seconds) {
    if (!(seconds > 0.0f)) seconds = 0.0f; // also NaN
    const long whole = static_cast<long>(std::floor(seconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", whole / 60, whole % 60);
    return buf;
}

void GameTimer::Start() {
    currentTime = maxTime;
    if (Text* t = timer.get()) t->color = normalColor;
    UpdateTimerUI();
}

void GameTimer::Update() {
    if (timerStopped || timerEnded) return;
    // The match starts when the player gets control.
    if (const GameMode* mode = GameMode::Instance(); mode && !mode->PlayerInControl()) return;
    currentTime -= Time::deltaTime();
    // With the default values the colour changes at 120 * 0.2 = 24 seconds left.
    if (currentTime <= maxTime * warningThreshold)
        if (Text* t = timer.get()) t->color = warningColor;
    if (currentTime <= 0.0f) {
        currentTime = 0.0f;
        // The check at the top of Update returns from now on, so the win is declared at most once
        // per countdown.
        timerEnded = true;
        Log::Info("Time Ended!");
        GameMode* mode = GameMode::Instance();
        const ThirdPersonController* player = mode ? mode->Player() : nullptr;
        // A dead player has lost, even when the death and the last second share a frame.
        if (mode && !mode->gameEnd && !(player && player->isDead)) { mode->PlayerWin(); }
    }
    UpdateTimerUI();
}

void GameTimer::UpdateTimerUI() {
    if (Text* t = timer.get()) t->SetText(Format(currentTime));
}

void GameTimer::StopTimerAndBlink() {
    if (timerStopped) return;
    timerStopped = true;
    isBlinking = true;
    StartTask(Blink());
}

void GameTimer::ResumeTimer() {
    timerStopped = false;
    if (!isBlinking) return;
    // The blink can be stopped while the label is off, so the label is switched on again below.
    StopAllTasks();
    isBlinking = false;
    SetTextVisible(true);
}

Task<void> GameTimer::Blink() {
    while (isBlinking) {
        if (Text* t = timer.get()) SetTextVisible(!t->enabled());
        co_await WaitSeconds(blinkSpeed);
    }
    SetTextVisible(true);
}

void GameTimer::SetTextVisible(bool visible) {
    if (Text* t = timer.get()) t->SetEnabled(visible);
}

} // namespace hideout
