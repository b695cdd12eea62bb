/*
 * Passes the network adapters' impression reports on to FirebaseAnalytic and TenjinAnalytics. Each
 * component is looked up anew at every call, so one that is created late or destroyed early needs
 * no registration here.
 */
#include "analytics/LiveAnalytics.h"

#include "analytics/FirebaseAnalytic.h"
#include "analytics/TenjinAnalytics.h"

namespace hideout {

void LiveAnalytics::LogRevenue(const std::vector<RevenueParameter>& parameters) {
    FirebaseAnalytic* firebase = FirebaseAnalytic::Instance();
    if (!firebase) return;
    std::vector<AnalyticsParameter> converted;
    converted.reserve(parameters.size());
    // Copies in the caller's order. A value that is not a string must be a double, as std::get
    // throws for any other alternative.
    for (const auto& [name, value] : parameters) {
        AnalyticsParameter p;
        p.name = name;
        if (const auto* text = std::get_if<std::string>(&value))
            p.value = *text;
        else
            p.value = std::get<double>(value);
        converted.push_back(std::move(p));
    }
    firebase->LogRevenue(converted);
}

void LiveAnalytics::SubscribeAppLovinImpressions() {
    if (TenjinAnalytics* t = TenjinAnalytics::Instance()) t->SubscribeAppLovinImpressions();
}

void LiveAnalytics::SubscribeLevelPlayImpressions() {
    if (TenjinAnalytics* t = TenjinAnalytics::Instance()) t->SubscribeLevelPlayImpressions();
}

void LiveAnalytics::AdMobImpression(const std::string& json) {
    if (TenjinAnalytics* t = TenjinAnalytics::Instance()) t->AdMobImpression(json);
}

AnalyticsSeam& AnalyticsSeam::Live() {
    // Built on the first call and shared by all callers afterwards.
    static LiveAnalytics live;
    return live;
}

} // namespace hideout
