/*
 * Runs scene loads behind a loading panel, one at a time, and manages the native ad shown around
 * the splash. A held load keeps the finished scene back until its minimum time has passed, then
 * EnableContinue shows the prompt and ActivateScene lets the scene in and fades the panel; a
 * direct load just waits for the operation and hides the panel. Both go through AcceptRequest and
 * share _loadOp, which Update also reads to fill the bar. The ad sequence runs as a separate task,
 * started when the ad configuration arrives.
 */
#include "flow/VelaLoading.h"

#include "ads/AdsCalling.h"
#include "ads/AdsManager.h"
#include "ads/config/VelaAds.h"
#include "ads/config/VelaConfigLoader.h"
#include "ads/natives/NativeLoadingManager.h"
#include "ads/networks/AdmobAdsManager.h"
#include "ads/networks/AppLovinAdsManager.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace hideout {

namespace {
void SetObjectActive(Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}
} // namespace

// The first instance registers and survives scene loads; a later one destroys its object and
// returns before it can replace the first.
void VelaLoading::OnCreate() {
    if (instance && instance.get() != this) {
        Object::Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

// Both halves are needed: the task covers the wait before an operation exists, and the operation
// covers a held scene that is ready but not yet activated, when the task has already ended.
bool VelaLoading::IsLoadInProgress() const { return loadTask_.IsRunning() || (_loadOp && !_loadOp->isDone()); }

// A request made during a load leaves that load untouched, while an unknown scene also takes the
// panel down.
bool VelaLoading::AcceptRequest(const std::string& scene) {
    if (IsLoadInProgress()) {
        Log::Warning("VelaLoading: a load is in progress, the request for \"" + scene + "\" is ignored");
        return false;
    }
    if (Engine::Current().BuildIndexOf(scene) < 0) {
        Log::Error("VelaLoading: unknown scene \"" + scene + "\"");
        HideLoadingUI();
        return false;
    }
    return true;
}

void VelaLoading::SplashLoad(const std::string& scene) { BeginLoad(scene, splashDelay, true); }

// A delay of zero or less selects defaultDelay.
void VelaLoading::BeforeGameplayLoadScene(const std::string& scene, float delay) {
    BeginLoad(scene, delay > 0.0f ? delay : defaultDelay, true);
}

void VelaLoading::BeginLoad(const std::string& scene, float delay, bool autoContinue) {
    if (!AcceptRequest(scene)) return;
    _canActivate = false;
    _isActivated = false;
    _autoContinue = false;
    StopHaptics();
    // Drops an automatic ActivateScene still pending from an earlier load, which could otherwise
    // release this one too soon.
    CancelInvoke();
    _requiredDelay = delay;
    _autoContinue = autoContinue;
    _heldPath = true;
    Trace::Emit("loading", {{"scene", scene}, {"path", "held"}, {"hold", delay}});
    loadTask_ = StartTask(HeldLoad(scene));
}

void VelaLoading::DefaultLoadScene(const std::string& scene) {
    if (!AcceptRequest(scene)) return;
    _heldPath = false;
    Trace::Emit("loading", {{"scene", scene}, {"path", "direct"}});
    loadTask_ = StartTask(DirectLoad(scene));
}

// The name is taken by value because the coroutine outlives the call: a reference could dangle
// after the first co_await.
Task<void> VelaLoading::HeldLoad(std::string scene) {
    ShowLoadingUI();
    co_await WaitRealSeconds(kWaitBeforeLoad);
    _loadOp = SceneManager::LoadSceneAsync(scene);
    if (!_loadOp) {
        HideLoadingUI();
        co_return;
    }
    // With activation held back, progress stops at 0.9, which is why the loop below waits for that
    // value and not for completion.
    _loadOp->allowSceneActivation = false;
    float timer = 0.0f;
    while (_loadOp->progress() < 0.9f) {
        timer += Time::unscaledDeltaTime();
        co_await NextFrame{};
    }
    // The timer already includes the loading time, so a 2 second load with a 5 second delay waits
    // only 3 more. Unscaled time keeps it running whatever the time scale.
    while (timer < _requiredDelay) {
        timer += Time::unscaledDeltaTime();
        co_await NextFrame{};
    }
    EnableContinue();
}

Task<void> VelaLoading::DirectLoad(std::string scene) {
    ShowLoadingUI();
    _loadOp = SceneManager::LoadSceneAsync(scene);
    if (!_loadOp) {
        HideLoadingUI();
        co_return;
    }
    while (!_loadOp->isDone()) co_await NextFrame{};
    HideLoadingUI();
}

float VelaLoading::DisplayedProgress() const {
    if (_canActivate || _isActivated) return 1.0f;
    const float load = _loadOp ? std::clamp(_loadOp->progress(), 0.0f, 1.0f) : 0.0f;
    if (!_heldPath) return load;
    // The held path holds to 90 %: that is its whole load.
    const float loaded = std::min(1.0f, load / 0.9f);
    const float total = kWaitBeforeLoad + std::max(0.0f, _requiredDelay);
    const float elapsed = static_cast<float>(Time::realtimeSinceStartup() - shownAt_);
    // The bar shows the smaller of a time share and a load share, so neither a quick load nor a
    // long wait fills it alone. If the first wait were 1 s and the delay 3 s, a progress of 0.45
    // would count as half loaded and allow 0.25 + 0.75 * 0.5 = 0.625, but after 2 s the time share
    // limits the bar to 0.5.
    const float byTime = total > 0.0f ? std::clamp(elapsed / total, 0.0f, 1.0f) : 1.0f;
    // With no operation yet, the bar may not pass the share of the first wait.
    if (!_loadOp) return std::min(byTime, kWaitBeforeLoad / std::max(total, kWaitBeforeLoad));
    const float waitShare = total > 0.0f ? kWaitBeforeLoad / total : 0.0f;
    return std::min(byTime, waitShare + (1.0f - waitShare) * loaded);
}

void VelaLoading::Update() {
    Image* bar = LoadingBar.get();
    if (!bar || !bar->gameObject()->activeInHierarchy()) return;
    const float shown = DisplayedProgress();
    bar->fillAmount = shown;
    // Rounds to the nearest whole number, so 0.625 shows as 63%. The label is rewritten only when
    // that number changes.
    const int percent = static_cast<int>(std::floor(shown * 100.0f + 0.5f));
    if (Text* label = LoadingPercent.get(); label && percent != shownPercent_) {
        label->SetText(std::to_string(percent) + "%");
        shownPercent_ = percent;
    }
}

void VelaLoading::ShowLoadingUI() {
    // The closing fade runs in game time, so a load started from a paused game needs the clock
    // running again.
    Time::setTimeScale(1.0f);
    shownAt_ = Time::realtimeSinceStartup();
    // The fade of an earlier load must not hide this showing.
    fade_.Kill();
    // A fade killed midway leaves the panel partly transparent.
    if (CanvasGroup* panel = LoadingPanel.get()) panel->alpha = 1.0f;
    ManageLoadingNative(true);
    SetObjectActive(LoadingPanel.get(), true);
    SetObjectActive(LoadingTxt.get(), true);
    SetObjectActive(ClickForContinueTxt.get(), true);
    AnimateText(LoadingTxt.get());
    Trace::Emit("panel_shown", {{"panel", "LoadingPanel"}});
}

void VelaLoading::HideLoadingUI() {
    CanvasGroup* panel = LoadingPanel.get();
    // Read before the panel is switched off, so that hiding an already hidden panel emits no
    // event.
    const bool wasShown = panel && panel->gameObject()->activeSelf();
    SetObjectActive(panel, false);
    ManageLoadingNative(true);
    if (wasShown) Trace::Emit("panel_hidden", {{"panel", "LoadingPanel"}});
}

void VelaLoading::ManageLoadingNative(bool isActive) {
    // A load can be requested before Start has run, and the lookup of the native manager must come
    // first.
    FirstRun();
    if (NativeLoadingManager* natives = nativeLoadingManager.get()) natives->SetEnabled(isActive);
}

// Remembers each label's wording the first time it is seen. AnimateText empties the label and
// reveals it gradually, so reading it again later could return a cut-off caption.
const std::string& VelaLoading::Caption(Text* text) {
    for (auto& [ref, caption] : captions_)
        if (ref.get() == text) return caption;
    captions_.emplace_back(Ref<Text>(text), text->text());
    return captions_.back().second;
}

void VelaLoading::AnimateText(Text* text) {
    if (!text) return;
    const std::string caption = Caption(text);
    Tweens::Kill(text);
    text->SetText("");
    DOText(text, caption, kTextRevealSeconds).SetEase(Ease::InOutSine).SetUpdate(true);
}

// From here DisplayedProgress returns 1, and the scene waits for ActivateScene, which is also
// scheduled here when the load continues by itself.
void VelaLoading::EnableContinue() {
    _canActivate = true;
    if (GameObject* prompt = ClickForContinue.get()) prompt->SetActive(true);
    AnimateText(ClickForContinueTxt.get());
    StartHaptics();
    Trace::Emit("panel_shown", {{"panel", "ContinuePrompt"}});
    if (_autoContinue) Invoke("ActivateScene", autoContinueDelay, [this] { ActivateScene(); });
}

void VelaLoading::StartHaptics() {
    StopHaptics();
    _hapticRoutine = StartTask(HapticLoop());
}

void VelaLoading::StopHaptics() {
    StopTask(_hapticRoutine);
    _hapticRoutine = TaskHandle();
}

Task<void> VelaLoading::HapticLoop() {
    Haptics::Vibrate();
    // Due at half a second since start-up: in practice the first light pulse follows next frame.
    double due = kPulseInterval;
    for (;;) {
        co_await NextFrame{};
        if (!_canActivate) co_return;
        const double now = Time::realtimeSinceStartup();
        if (now >= due) {
            AdsManager::PlayHaptics(VibrationTypes::Normal);
            // Counted from the pulse just made, not from the due time, so a long frame is not
            // followed by a burst of late pulses.
            due = now + kPulseInterval;
        }
    }
}

void VelaLoading::ActivateScene() {
    // A second call, or one without an unfinished operation, does nothing, so a manual and an
    // automatic continue cannot both take effect.
    if (_isActivated || !_loadOp || _loadOp->isDone()) return;
    CancelInvoke("ActivateScene");
    _loadOp->allowSceneActivation = true;
    _isActivated = true;
    StopHaptics();
    if (GameObject* prompt = ClickForContinue.get()) prompt->SetActive(false);
    SetObjectActive(LoadingTxt.get(), false);
    SetObjectActive(ClickForContinueTxt.get(), false);

    CanvasGroup* panel = LoadingPanel.get();
    if (!panel) return;
    ManageLoadingNative(false);
    fade_.Kill();
    fade_ = DOFade(panel, 0.0f, kFadeSeconds).SetEase(Ease::InOutSine).OnComplete([this] {
        // Opacity is restored once the fade is over, so the panel is not left transparent for its
        // next showing.
        if (CanvasGroup* p = LoadingPanel.get()) p->alpha = 1.0f;
        HideLoadingUI();
    });
}

void VelaLoading::OnEnable() { VelaConfigLoader::OnJsonLoaded.Subscribe(this, &VelaLoading::OnConfigLoaded); }

void VelaLoading::OnDisable() { VelaConfigLoader::OnJsonLoaded.Unsubscribe(this, &VelaLoading::OnConfigLoaded); }

void VelaLoading::Start() { FirstRun(); }

// Start, ManageLoadingNative and SplashNative all call this, and whichever comes first does the
// lookups. A native manager that is already assigned is kept.
void VelaLoading::FirstRun() {
    if (firstRunDone_) return;
    firstRunDone_ = true;
    _admob = AdmobAdsManager::Instance();
    _max = AppLovinAdsManager::Instance();
    if (!nativeLoadingManager) nativeLoadingManager = GetComponentInChildren<NativeLoadingManager>(true);
}

void VelaLoading::OnConfigLoaded() {
    // A repeated notice replaces the running sequence, so two of them do not wait side by side.
    StopTask(splashNative_);
    splashNative_ = StartTask([this] { return SplashNative(); });
}

Task<void> VelaLoading::SplashNative() {
    FirstRun();
    AdsCalling* facade = AdsCalling::Instance();
    if (!_admob || !_max || !facade || facade->NoAdsPurchased()) {
        const char* why = !_admob || !_max ? "no_adapters" : !facade ? "no_facade" : "ads_removed";
        Trace::Emit("splash_native", {{"what", "skipped"}, {"why", why}});
        co_return;
    }
    const bool max = VelaAds::NativeAdProvider == VelaAds::Provider::Max;
    // The notice comes before the networks start, and a network turns down a load before its start
    // without asking again: the request waits for the start, for a few seconds at most.
    const double giveUpAt = Time::realtimeSinceStartup() + kNativeNetworkStartWait;
    co_await WaitUntil([this, max, giveUpAt] {
        const bool started = max ? _max && _max->isInitialized : _admob && _admob->Started();
        return started || Time::realtimeSinceStartup() >= giveUpAt;
    });
    // The facade is fetched and the purchase checked again, since either may have changed during
    // the wait.
    facade = AdsCalling::Instance();
    if (!facade || facade->NoAdsPurchased()) co_return;
    facade->ShowNativeBanner("VelaLoading::SplashNative");
    // Taken after this sequence's own request, so a different count later means that someone else
    // has asked since.
    const int asked = facade->NativeRequests();
    Trace::Emit("splash_native", {{"what", "shown"}});
    // An adapter that goes away ends the wait: there is nothing left to hide.
    co_await WaitUntil([this, max] {
        if (max) return !_max || _max->IsNativeBannerLoaded();
        return !_admob || _admob->IsNativeBannerLoaded();
    });
    if (max ? !_max : !_admob) co_return;
    // The native is hidden only if the loading panel is down, the first scene has been left and no
    // other request was made; otherwise it stays, and the trace says why.
    CanvasGroup* panel = LoadingPanel.get();
    if (panel && panel->gameObject()->activeInHierarchy()) {
        Trace::Emit("splash_native", {{"what", "left"}, {"why", "loading_panel"}});
        co_return;
    }
    if (SceneManager::GetActiveScene().buildIndex == 0) {
        Trace::Emit("splash_native", {{"what", "left"}, {"why", "first_scene"}});
        co_return;
    }
    AdsCalling* f = AdsCalling::Instance();
    // A screen that asked after the splash (its own native failed, say) owns the native that loaded.
    if (f && f->NativeRequests() != asked) {
        Trace::Emit("splash_native", {{"what", "left"}, {"why", "asked_again"}});
        co_return;
    }
    if (f) f->HideNativeBanner();
    Trace::Emit("splash_native", {{"what", "hidden"}});
}

} // namespace hideout
