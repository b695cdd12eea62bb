/*
 * Keeps the package's key, store and connected flag, and turns calls into records written through
 * AnalyticsLog under kPackage. The store is read at the moment of connecting, so SetAppStoreType
 * has to come before Connect for its value to be in the record. Subscriptions and impressions
 * don't look at the connected flag.
 */
#include "platform/services/TenjinPackage.h"

#include <nlohmann/json.hpp>

#include "platform/services/AnalyticsLog.h"

namespace hideout {

std::shared_ptr<TenjinPackage> TenjinPackage::GetInstance(std::string sdkKey) {
    return std::make_shared<TenjinPackage>(std::move(sdkKey));
}

std::string_view TenjinPackage::StoreName(AppStoreType type) {
    switch (type) {
        case AppStoreType::unspecified:
            return "unspecified";
        case AppStoreType::googleplay:
            return "googleplay";
        case AppStoreType::amazon:
            return "amazon";
        case AppStoreType::other:
            return "other";
    }
    // Reached for a value outside the four enumerators, such as one cast from an int.
    return "unspecified";
}

void TenjinPackage::SetAppStoreType(AppStoreType type) { store_ = type; }

void TenjinPackage::Connect() {
    if (sdkKey_.empty()) {
        // The refusal leaves connected_ as it was and the record carries a reason, not the key.
        AnalyticsLog::Record(kPackage, "connect_refused", {{"why", "no SDK key"}});
        return;
    }
    connected_ = true;
    AnalyticsLog::Record(kPackage, "connect", {{"app_store", StoreName(store_)}});
}

void TenjinPackage::SubscribeAppLovinImpressions() { AnalyticsLog::Record(kPackage, "subscribe_applovin_impressions"); }

void TenjinPackage::SubscribeIronSourceImpressions() { AnalyticsLog::Record(kPackage, "subscribe_ironsource_impressions"); }

void TenjinPackage::AdMobImpressionFromJSON(std::string_view json) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw. The
    // ordered type keeps the fields in the order they arrived.
    const auto record = nlohmann::ordered_json::parse(json, nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
        AnalyticsLog::Record(kPackage, "admob_impression_refused", {{"why", "not a JSON object"}});
        return;
    }
    AnalyticsLog::Record(kPackage, "admob_impression", record);
}

} // namespace hideout
