/*
 * Waits for a loaded scene other than build index 0, then starts the banner tutorial or an
 * in-house placement and destroys itself. The stored flag is read when the scene loads, to choose
 * the delay, and again when the call fires, to choose what to show.
 */
#include "ads/banners/BannerTutorial.h"

#include "ads/AdsCalling.h"
#include "ads/InHouseAds.h"
#include "ads/config/VelaAds.h"
#include "platform/core/Engine.h"
#include "platform/core/PlayerPrefs.h"

namespace hideout {

namespace {
constexpr const char* kActionInvoke = "ActionInvoke";
}

void BannerTutorial::OnCreate() {
    SceneManager::sceneLoaded().Subscribe(this, &BannerTutorial::OnSceneLoaded);
    subscribed_ = true;
}

void BannerTutorial::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (Engine* e = Engine::TryCurrent()) e->sceneLoaded.Unsubscribe(this, &BannerTutorial::OnSceneLoaded);
}

void BannerTutorial::OnSceneLoaded(const Scene& scene) {
    if (scene.buildIndex == 0) return;
    const bool done = PlayerPrefs::GetInt(VelaAds::Keys::BannerTutorial, 0) != 0;
    // With the default Delay an unfinished tutorial waits 3 seconds; a finished one gives 0.
    Invoke(kActionInvoke, done ? 0.0f : Delay, [this] { ActionInvoke(); });
}

void BannerTutorial::ActionInvoke() {
    // This method is public, so a direct call must also cancel the one still pending.
    CancelInvoke(kActionInvoke);
    if (PlayerPrefs::GetInt(VelaAds::Keys::BannerTutorial, 0) == 0) {
        if (AdsCalling* facade = AdsCalling::Instance()) facade->ShowBannerTutorial();
    } else if (VelaAds::DisableInhouse == VelaAds::Status::No) {
        InHouseAds::Current().ShowInHouseAd(InHousePlacement::AppOpen);
    }
    // Once per run of the application.
    Object::Destroy(this);
}

} // namespace hideout
