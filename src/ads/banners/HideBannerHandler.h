#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/VelaSingleton.h"
#include "platform/math/Vector2.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace hideout {

class CanvasScaler;
class RectTransform;
class Transform;

// One banner slot's hide button: the rectangle laid over the banner and what it covers.
struct BannerPrompts {
    std::string bannerId;           // ad unit of the banner under the button
    bool IsSet = false;             // the button is placed over a live banner
    bool IsLevelPlayBanner = false; // the adapters always pass false
    Ref<RectTransform> BtnContainer;
};

// The hide buttons drawn over the network banners, the one-time banner tutorial and the timed
// return of hidden banners. Slot 0 is the first (left or single) banner, slot 1 the right one.
// Each step is written to the trace as "banner_hide".
class HideBannerHandler : public VelaSingleton<HideBannerHandler> {
public:
    Ref<GameObject> HideBannerTutorialPanel;
    Ref<GameObject> FakeBannerImage;
    Ref<Transform> InhouseBannerTransform;
    Ref<CanvasScaler> m_Canvas;
    std::vector<BannerPrompts> bannerContainers;

    float current_Width = 0, current_Height = 0;
    float m_Width = 0, m_Height = 0;
    float ScreenDensityMultiplier = 0;
    int refNo = 0;
    int count = 0;
    float waitTime = 0;

    // The reference of the buttons' canvas: one canvas unit per screen pixel at the start, and
    // after a resize or a turn the scale of the banner views (a 1920x1080 canvas fitted to the
    // screen), so that a placed button keeps covering its banner at any shape of the screen.
    static Vector2 CanvasReference();

    static constexpr float kWaitAfterHide = 60.0f;
    static constexpr float kWaitAfterTutorial = 30.0f;
    static constexpr float kReturnSettle = 0.5f;

    void ShowBannerHideBtn(float screenDensity, float width, float height, bool IsLevelPlay, const std::string& id,
                           bool IsDualBanner);
    void GetBannerWidthAndHeight(float screenDensity, float width, float height);
    void SetBannerContainers(bool IsLevelPlay, bool IsDualBanner, RectTransform* BtnContainer);
    // The overlay buttons' tap (after HideBannerBtnController set refNo).
    void HideBannerBtn();
    void HideBanner();
    void ResetBanner(bool isTutorial);
    void TutorialComplete();
    void ShowTutorial();
    bool IsInhouseBannerLoaded() const;
    void HideInhouseBanner(bool isLeft);
    void HideWithFailed(const std::string& adUnitId, bool destroyBanner);
    void HideWithFailed(bool destroyBanner);
    void HandleHideBannerBtn(const std::string& adUnitId, bool isActive);
    void HideBannerAd();

    // The returns of hidden banners, in game time: `wait` seconds, then banners allowed again,
    // then the side (or the banner) asked for after a short settle.
    Task<void> LetsCallLeftBannerAgain(float wait);
    Task<void> LetsCallRightBannerAgain(float wait);
    Task<void> LetsCallNormalBannerFunc(float wait);

    // The slot's button rectangle, or null.
    RectTransform* Container(int slot) const;

protected:
    void Start() override;
    void Update() override;

private:
    // The tutorial asked for and not completed; on screen unless a screen keeps banners away.
    bool tutorialWanted_ = false;
    bool tutorialOnScreen_ = false;
    void TakeDownTutorial();
    // The slot's button hidden and its banner forgotten (and removed when `destroyBanner`).
    void ForgetSlot(size_t slot, bool destroyBanner, bool isLevelPlay);
    enum class Side { Left, Right, Normal };
    Task<void> ReturnBanners(float wait, Side side);
    void StartReturn(Side side);
    // Hides the slot's button; `why` goes to the trace when it was showing.
    void HideButton(int slot, std::string_view why);
    static void Emit(std::string_view what, int slot = -1, std::string_view extra = {}, std::string_view value = {});
};

} // namespace hideout
