// The game binary with a stand-in for the advertisement facade, for the scripted runs of the
// simulated ad networks while the facade is not in the game: it starts every scene with the
// long-lived objects (the advertising layer among them), shows an interstitial two seconds after
// a death (the death panel's request) from the first network of the order that has one, asks the
// AdMob adapter for its first banner nine seconds into the run (as the banner-hide flow's left
// banner does), and prints what the adapters hand to it on stderr.
#include <cstdio>
#include <string>

#include "ads/AdNetworkAdapter.h"
#include "ads/AdmobAdsManager.h"
#include "ads/AdsCallingSeam.h"
#include "ads/VelaAds.h"
#include "match/GameEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/runner/Runner.h"
#include "scenes/GameScenes.h"
#include "scenes/menus/SplashScene.h"

namespace hideout {
namespace {

void Say(const std::string& what) {
    std::fprintf(stderr, "stand-in facade: %s\n", what.c_str());
    std::fflush(stderr);
}

class FacadeStandIn : public Component, public AdsCallingSeam {
public:
    void ShowInHouseBanner() override { Say("ShowInHouseBanner"); }
    void ShowInHouseBannerOne(bool isLeft) override { Say(isLeft ? "ShowInHouseBannerOne(left)" : "ShowInHouseBannerOne"); }
    void ShowInHouseBannerTwo() override { Say("ShowInHouseBannerTwo"); }
    void ShowInHouseNativeAd() override { Say("ShowInHouseNativeAd"); }

protected:
    void OnCreate() override {
        AdsCallingSeam::Use(this, this);
        Invoke("Banner", 9.0f, [] {
            if (AdmobAdsManager* admob = AdmobAdsManager::Instance()) admob->CreateBannerOne();
        });
    }
    void OnEnable() override { GameEvents::onPlayerDie.Subscribe(this, &FacadeStandIn::Died); }
    void OnDisable() override { GameEvents::onPlayerDie.Unsubscribe(this, &FacadeStandIn::Died); }

private:
    void Died() {
        Invoke("Interstitial", 2.0f, [] { Interstitial(); });
    }
    static void Interstitial() {
        for (const auto* ref : {&VelaAds::FirstAdNetwork, &VelaAds::SecondAdNetwork, &VelaAds::ThirdAdNetwork}) {
            AdNetworkAdapter* network = AdNetworkAdapter::Of(*ref);
            if (network && network->IsInterstitialLoaded()) {
                Say("interstitial from " + std::string(network->ClassName()));
                network->ShowInterstitial();
                return;
            }
        }
        Say("no interstitial ready; in-house");
        for (const auto* ref : {&VelaAds::FirstAdNetwork, &VelaAds::SecondAdNetwork, &VelaAds::ThirdAdNetwork})
            if (AdNetworkAdapter* network = AdNetworkAdapter::Of(*ref)) network->LoadAds();
    }
};

int g_key;

void Register(Engine& engine) {
    RegisterGameScenes(engine);
    engine.sceneLoaded.Subscribe(nullptr, &g_key, [](const Scene&) {
        if (GameObject::Find("FacadeStandIn")) return;
        Engine::BuildScope scope;
        EnsureLongLivedObjects();
        GameObject* go = GameObject::Create("FacadeStandIn");
        go->AddComponent<FacadeStandIn>();
        DontDestroyOnLoad(go);
    });
}

} // namespace
} // namespace hideout

int main(int argc, char** argv) { return hideout::RunGame(argc, argv, hideout::Register, hideout::ShippedServicesFile); }
