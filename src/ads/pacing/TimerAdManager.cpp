/*
 * Counts focused play time down in tempTime and requests an interstitial when it runs out. Update
 * drives TimerRunning, which then raises IsInCoolDown and starts CheckingCoolDownTime; that task
 * refills tempTime and lowers the flag, so counting resumes with a full period. IsAdPlaying is
 * only read here, and it holds back both the countdown and the end of the cooldown.
 */
#include "ads/pacing/TimerAdManager.h"

#include "ads/AdsCalling.h"
#include "ads/AdsManager.h"
#include "ads/config/VelaAds.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hideout {

void TimerAdManager::OnEnable() { VelaAds::OnAdsPercentageChanged.Subscribe(this, &TimerAdManager::HandleAdsPercentageChanged); }

void TimerAdManager::OnDisable() {
    VelaAds::OnAdsPercentageChanged.Unsubscribe(this, &TimerAdManager::HandleAdsPercentageChanged);
}

void TimerAdManager::Start() {
    addsCalling = AdsCalling::Instance();
    tempTime = TimeToEnd;
    adsPercentage = VelaAds::AdsPercentage;
}

void TimerAdManager::TimerRunning() {
    AdsCalling* facade = addsCalling.get();
    if (!facade) {
        // Without a facade no time is counted; the lookup is repeated every frame until it
        // succeeds.
        addsCalling = AdsCalling::Instance();
        return;
    }
    if (Stop || facade->NoAdsPurchased() || adsPercentage == Percentage::P55) return;
    if (SceneManager::GetActiveScene().buildIndex == 0 || IsInCoolDown || IsAdPlaying || !Application::isFocused()) return;
    tempTime -= Time::deltaTime();
    if (tempTime > 0) return;
    facade->PersistentShowAds(3, true, true, "TimerAdManager::TimerRunning");
    AdsManager::Analytics("Timer_Ad");
    IsInCoolDown = true;
    CheckForCoolDown();
}

// P55 stretches the period fivefold: the default 70 seconds become 350.
void TimerAdManager::ResetTimer() { tempTime = VelaAds::AdsPercentage == Percentage::P55 ? TimeToEnd * 5 : TimeToEnd; }

void TimerAdManager::getTimeFromJson(float time, float coolDownTime) {
    // A zero period leaves both stored durations as they were.
    if (time == 0) {
        Stop = true;
        return;
    }
    TimeToEnd = time;
    ResetTimer();
    CoolDownTime = coolDownTime;
}

void TimerAdManager::CheckForCoolDown() {
    if (CoolDownTask.IsRunning()) return;
    CoolDownTask = StartTask([this] { return CheckingCoolDownTime(); });
}

void TimerAdManager::ForceStopCoolDown() {
    if (!CoolDownTask.IsRunning()) return;
    StopTask(CoolDownTask);
    CoolDownTask = {};
    IsInCoolDown = false;
}

Task<void> TimerAdManager::CheckingCoolDownTime() {
    co_await WaitRealSeconds(kCoolDownLead);
    // CoolDownTime starts counting only once no advertisement is playing, so the defaults give at
    // least 3.1 + 1.0 = 4.1 seconds.
    co_await WaitUntil([this] { return !IsAdPlaying; });
    co_await WaitRealSeconds(CoolDownTime);
    ResetTimer();
    CoolDownTask = {};
    IsInCoolDown = false;
}

} // namespace hideout
