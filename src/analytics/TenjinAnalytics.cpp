/*
 * Connects the Tenjin package once and forwards impression reports to it. Both the configuration
 * announcement and a late OnEnable lead to Initialization, and whichever comes first does the
 * work. Until then tenjin is empty and reports are dropped.
 */
#include "analytics/TenjinAnalytics.h"

#include "ads/config/AdIds.h"
#include "ads/config/VelaConfigLoader.h"

namespace hideout {

void TenjinAnalytics::OnEnable() {
    VelaConfigLoader::OnJsonLoaded.Subscribe(this, &TenjinAnalytics::JsonLoaded);
    // A component enabled after the announcement still connects.
    if (VelaConfigLoader::IsJsonLoaded() && !isInitialized && IsInstance()) Initialization();
}

// isInitialized outlives disabling, so enabling the component again does not connect a second
// time.
void TenjinAnalytics::OnDisable() { VelaConfigLoader::OnJsonLoaded.Unsubscribe(this, &TenjinAnalytics::JsonLoaded); }

void TenjinAnalytics::JsonLoaded() { Initialization(); }

void TenjinAnalytics::Initialization() {
    if (!IsInstance() || isInitialized) return;
    // Must come before TenjinSdkId is read on the next line.
    AdIds::EnsureLoaded();
    tenjin = TenjinPackage::GetInstance(AdIds::TenjinSdkId);
    tenjin->SetAppStoreType(TenjinPackage::AppStoreType::googleplay);
    tenjin->Connect();
    isInitialized = true;
}

void TenjinAnalytics::SubscribeAppLovinImpressions() {
    if (tenjin) tenjin->SubscribeAppLovinImpressions();
}

void TenjinAnalytics::SubscribeLevelPlayImpressions() {
    if (tenjin) tenjin->SubscribeIronSourceImpressions();
}

void TenjinAnalytics::AdMobImpression(const std::string& json) {
    if (tenjin) tenjin->AdMobImpressionFromJSON(json);
}

} // namespace hideout
