#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace hideout {

class AdmobAdsManager;
class AppLovinAdsManager;
class AsyncOperation;
class CanvasGroup;
class NativeLoadingManager;
class GameObject;
class Image;
class Text;

// The loading screen every scene change passes through. One persistent instance: the first one
// registers and survives scene loads, later ones destroy their objects.
//  - held path (SplashLoad, BeforeGameplayLoadScene): panel, 3 s, background load held at 90 %,
//    a minimum hold, then a continue prompt with haptics; a tap or the automatic continue
//    activates the scene and fades the panel out.
//  - direct path (DefaultLoadScene): panel until the scene has loaded and activated.
// A request made while a load is in progress, or for an unknown scene, is logged and ignored.
class VelaLoading : public Component {
public:
    static VelaLoading* Instance() { return instance.get(); }
    inline static Ref<VelaLoading> instance;

    Ref<CanvasGroup> LoadingPanel;
    Ref<Text> LoadingTxt;
    Ref<GameObject> ClickForContinue;
    Ref<Text> ClickForContinueTxt;
    // The progress bar's fill (a horizontally filled image) and its percentage, when present.
    Ref<Image> LoadingBar;
    Ref<Text> LoadingPercent;
    float defaultDelay = 3.0f;
    float splashDelay = 9.0f;
    float autoContinueDelay = 5.0f;
    // The loading screen's native placements (a component inside LoadingPanel), when present;
    // searched among the children, inactive ones included, when first run.
    Ref<NativeLoadingManager> nativeLoadingManager;
    // The registered AdMob and AppLovin adapters, taken when first run.
    Ref<AdmobAdsManager> _admob;
    Ref<AppLovinAdsManager> _max;

    void SplashLoad(const std::string& scene);
    void BeforeGameplayLoadScene(const std::string& scene, float delay);
    void DefaultLoadScene(const std::string& scene);
    void ActivateScene();
    // The remote advertising configuration has been handled: starts the splash native (a native
    // banner during the splash, left up while a loading screen or the splash is on screen).
    void OnConfigLoaded();

    void ShowLoadingUI();
    void HideLoadingUI();
    void EnableContinue();
    void StartHaptics();
    void StopHaptics();
    void ManageLoadingNative(bool isActive);
    void AnimateText(Text* text);
    void BeginLoad(const std::string& scene, float delay, bool autoContinue);

    // What the progress bar shows, 0 to 1: on the held path the share of the hold gone by, never
    // ahead of the load itself; on the direct path the load's progress.
    float DisplayedProgress() const;

    // A load was requested and its scene has not activated yet.
    bool IsLoadInProgress() const;
    bool canActivate() const { return _canActivate; }
    bool isActivated() const { return _isActivated; }
    float requiredDelay() const { return _requiredDelay; }
    // The latest load took the held path (the splash, or Play from the menu).
    bool heldPath() const { return _heldPath; }

    static constexpr float kWaitBeforeLoad = 3.0f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kTextRevealSeconds = 1.0f;
    static constexpr float kPulseInterval = 0.5f;
    // Longest real-time wait of the splash native for its network to start.
    static constexpr float kNativeNetworkStartWait = 3.0f;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void FirstRun();
    Task<void> SplashNative();
    Task<void> HeldLoad(std::string scene);
    Task<void> DirectLoad(std::string scene);
    Task<void> HapticLoop();
    // False (and logged) when a load is under way or the scene is unknown.
    bool AcceptRequest(const std::string& scene);
    // The text a caption reveals, read once per element so that a second reveal cannot lose it.
    const std::string& Caption(Text* text);

    std::shared_ptr<AsyncOperation> _loadOp;
    TaskHandle _hapticRoutine;
    TaskHandle loadTask_;
    TaskHandle splashNative_;
    bool firstRunDone_ = false;
    Tween fade_;
    std::vector<std::pair<Ref<Text>, std::string>> captions_;
    bool _canActivate = false;
    bool _isActivated = false;
    bool _autoContinue = false;
    bool _heldPath = false;
    float _requiredDelay = 0.0f;
    // For the progress bar: when its panel came up (real time).
    double shownAt_ = 0.0;
    int shownPercent_ = -1;
};

} // namespace hideout
