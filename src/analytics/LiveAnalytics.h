#pragma once
#include <string>
#include <vector>

#include "ads/networks/AnalyticsSeam.h"

namespace hideout {

// The game's analytics components behind the network adapters' paid impressions, each skipped
// when absent.
class LiveAnalytics final : public AnalyticsSeam {
public:
    void LogRevenue(const std::vector<RevenueParameter>& parameters) override;
    void SubscribeAppLovinImpressions() override;
    void SubscribeLevelPlayImpressions() override;
    void AdMobImpression(const std::string& json) override;
};

} // namespace hideout
