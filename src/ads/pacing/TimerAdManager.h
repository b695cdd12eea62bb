#pragma once
#include "base/VelaCore.h"
#include "base/VelaSingleton.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace hideout {

class AdsCalling;

// Counts play time and, when its period runs out, asks for a persistent interstitial behind the
// ad-loading prompt; afterwards a cooldown runs, during which the facade refuses ordinary
// interstitials. The facade restarts the period whenever an advertisement is attempted.
class TimerAdManager : public VelaSingleton<TimerAdManager> {
public:
    using Percentage = Vela::Core::AdsPercentage;

    bool DebugMode = false;
    float TimeToEnd = 70.0f;   // the period, seconds
    float CoolDownTime = 1.0f; // the cooldown's last wait, seconds
    float tempTime = 0.0f;     // seconds left in this period
    bool Stop = false;
    bool IsAdPlaying = false;
    bool IsInCoolDown = false;
    bool AdsDisabled = false;
    Percentage adsPercentage = Percentage::P100;
    Ref<AdsCalling> addsCalling;
    TaskHandle CoolDownTask;

    void HandleAdsPercentageChanged(Percentage value) { adsPercentage = value; }
    void TimerRunning();
    void ResetTimer();
    // From the remote configuration: a period of 0 switches the timer off for the run.
    void getTimeFromJson(float time, float coolDownTime);
    void CheckForCoolDown();
    void ForceStopCoolDown();
    void StopTimer() { Stop = true; }
    void ResumeTimer() { Stop = false; }
    void Debug() { DebugMode = !DebugMode; }

    // The cooldown's first wait; it and CoolDownTime count real seconds, like the advertisement
    // they follow.
    static constexpr double kCoolDownLead = 3.1;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override { TimerRunning(); }

private:
    Task<void> CheckingCoolDownTime();
};

} // namespace hideout
