#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ads/AdsCalling.h"
#include "ads/InHouseAds.h"
#include "ads/networks/AdNetworkAdapter.h"
#include "ads/pacing/TimerAdManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hideout::test {

// A network adapter that records what the facade asks of it; what it has ready is set by the test.
// `calls` is shared by the three fakes of a test, so the order of calls across networks shows.
class FakeAdapter : public Component, public AdNetworkAdapter {
public:
    FakeAdapter() { receivesFrameSteps_ = false; }
    std::string className;
    std::vector<std::string>* calls = nullptr;
    bool interstitialReady = false;
    bool rewardedReady = false;
    bool nativeLoaded = false;
    int shown = 0, rewardedShown = 0, loads = 0, starts = 0;

    bool IsInterstitialLoaded() override { return interstitialReady; }
    void ShowInterstitial() override {
        ++shown;
        Record("show");
    }
    void Initialize() override { ++starts; }
    std::string_view ClassName() const override { return className; }
    void LoadAds() override {
        ++loads;
        Record("load");
    }
    bool IsRewardedLoaded() override { return rewardedReady; }
    void ShowRewarded() override {
        ++rewardedShown;
        Record("show_rewarded");
    }
    void ShowBanner() override { Record("banner"); }
    void ShowNativeBanner() override { Record("native"); }
    bool IsNativeBannerLoaded() const override { return nativeLoaded; }

    // What an adapter does when a full-screen advertisement has closed.
    static void Closed() {
        if (TimerAdManager* timer = TimerAdManager::Instance()) timer->IsAdPlaying = false;
        if (AdsCalling* facade = AdsCalling::Instance()) facade->CanShowAppOpen = true;
    }

private:
    void Record(const char* what) {
        if (calls) calls->push_back(className + ":" + what);
    }
};

// A recording adapter named `name` on its own object under `parent`.
inline FakeAdapter* AddFakeAdapter(Transform* parent, const char* name, std::vector<std::string>* calls) {
    auto* fake = GameObject::Create(name, parent)->AddComponent<FakeAdapter>();
    fake->className = name;
    fake->calls = calls;
    return fake;
}

// An in-house promotion whose placements exist unless listed in `absent`; records what it shows and hides.
class FakeInHouse : public Component, public InHouseAds {
public:
    FakeInHouse() { receivesFrameSteps_ = false; }
    std::vector<std::string> shown;
    std::map<InHousePlacement, bool> showing;
    std::map<InHousePlacement, size_t> apps;
    std::set<InHousePlacement> absent;

    bool ShowInHouseAd(InHousePlacement p) override {
        shown.emplace_back(InHousePlacementName(p));
        showing[p] = true;
        return true;
    }
    void HideInHouseAd(InHousePlacement p) override { showing[p] = false; }
    bool Exists(InHousePlacement p) const override { return !absent.contains(p); }
    bool IsShowing(InHousePlacement p) const override {
        auto it = showing.find(p);
        return it != showing.end() && it->second;
    }
    size_t AppCount(InHousePlacement p) const override {
        auto it = apps.find(p);
        return it != apps.end() ? it->second : 0;
    }
    void PlaceBannerOne(Vector2) override {}
    void HideAll() override { showing.clear(); }
};

} // namespace hideout::test
