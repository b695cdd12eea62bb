#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsCalling.h"
#include "ads/config/AdIds.h"
#include "ads/config/VelaAds.h"
#include "ads/config/VelaConfigLoader.h"
#include "ads/networks/AdNetworkStandIn.h"
#include "ads/pacing/TimerAdManager.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/net/ServiceSettings.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout::test {

// A fresh advertising layer: the shipped service settings, a new engine (so the statics are at
// their process-start values), the preference store and data folder in a temporary folder.
struct AdsFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<TestEngine> t;
    VelaAds* ads = nullptr;
    AdsCalling* facade = nullptr;
    TimerAdManager* timer = nullptr;
    VelaConfigLoader* loader = nullptr;

    static std::filesystem::path ShippedSettings() {
        return std::filesystem::path(HIDEOUT_SOURCE_ROOT) / "assets/config/services.json";
    }

    void SetUp() override {
        PlayerPrefs::Load(dir / "prefs.json");
        DataFolder::SetOverride(dir.path());
        ServiceSettings::SetCurrent(LoadServiceSettings(ShippedSettings(), std::nullopt).settings);
        t = std::make_unique<TestEngine>();
        AdIds::LoadBuiltIn();
    }
    void TearDown() override {
        t.reset();
        Log::KeepOutput(false);
        Log::SetEnabled(true);
        PlayerPrefs::ResetForTests();
        DataFolder::SetOverride(std::nullopt);
        ServiceSettings::SetCurrent({});
    }

    // The splash scene's advertising object (settings, facade, timer); the loader only when asked for.
    void BuildLayer(bool withLoader, double totalTimeout = 20.0) {
        GameObject* go = GameObject::Create("VelaAds");
        ads = go->AddComponent<VelaAds>();
        ads->banner = VelaAds::BannerType::SingleBanner;
        facade = go->AddComponent<AdsCalling>();
        timer = go->AddComponent<TimerAdManager>();
        if (withLoader) {
            loader = go->AddComponent<VelaConfigLoader>();
            loader->totalTimeoutSeconds = totalTimeout;
        }
    }

    static AdNetworkStandIn* StandIn(const Vela::Core::AdNetworkRef& ref) { return dynamic_cast<AdNetworkStandIn*>(ref.get()); }
    // The adapters in the order they were started, each with its start time after `since`.
    std::vector<std::pair<std::string, double>> Starts(double since) const {
        std::vector<std::pair<std::string, double>> out;
        for (const auto* ref : {&ads->_AdmobAdsManager, &ads->_LevelPlayAdsManager, &ads->_AppLovinAdsManager}) {
            const AdNetworkStandIn* s = StandIn(*ref);
            if (!s) continue;
            for (double at : s->initializeTimes) out.emplace_back(s->className, at - since);
        }
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        return out;
    }
    static std::vector<std::string> Order() {
        return {std::string(VelaAds::FirstAdNetwork.Name()), std::string(VelaAds::SecondAdNetwork.Name()),
                std::string(VelaAds::ThirdAdNetwork.Name())};
    }
};

// Expects the adapters started in `order`, 0.2, 0.7 and 1.2 s after `since`: each wait ends in the
// first frame that reaches it, so a start may come a frame late for each wait before it.
inline void ExpectStarted(const std::vector<std::pair<std::string, double>>& starts, const std::vector<std::string>& order,
                          const std::string& what) {
    ASSERT_EQ(starts.size(), order.size()) << what;
    const double expected[] = {0.2, 0.7, 1.2};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(starts[i].first, order[i]) << what;
        EXPECT_GE(starts[i].second, expected[i] - 1e-6) << what << " " << order[i];
        EXPECT_LE(starts[i].second, expected[i] + static_cast<double>(i + 1) / 60 + 1e-6) << what << " " << order[i];
    }
}

} // namespace hideout::test
