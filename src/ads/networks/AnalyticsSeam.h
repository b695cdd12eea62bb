#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Seam.h"

namespace hideout {

// One parameter of the "ad_impression" revenue event: a text or a number.
using RevenueParameter = std::pair<std::string, std::variant<std::string, double>>;

// Where the network adapters report paid impressions: Firebase's revenue event
// (FirebaseAnalytic.LogRevenue) and the Tenjin instance (TenjinAnalytics.Instance.tenjin). By
// default it reaches the game's analytics components, skipping absent ones; tests register a recorder.
class AnalyticsSeam : public Seam<AnalyticsSeam> {
public:
    virtual ~AnalyticsSeam() = default;
    // FirebaseAnalytic.LogRevenue: the "ad_impression" event with these parameters, in order.
    virtual void LogRevenue(const std::vector<RevenueParameter>& /*parameters*/) {}
    // tenjin.SubscribeAppLovinImpressions / SubscribeIronSourceImpressions.
    virtual void SubscribeAppLovinImpressions() {}
    virtual void SubscribeLevelPlayImpressions() {}
    // tenjin.EventAdImpressionAdMob: one paid AdMob impression as a JSON record.
    virtual void AdMobImpression(const std::string& /*json*/) {}

    // Every paid impression is also traced: "ad_revenue" with network, kind, value, currency, precision.
    static void RecordRevenue(std::string_view network, std::string_view kind, double value, std::string_view currency,
                              std::string_view precision);

    // The game's analytics components (LiveAnalytics, in the analytics folder).
    static AnalyticsSeam& Live();
};

} // namespace hideout
