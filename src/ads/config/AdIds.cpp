#include "ads/config/AdIds.h"

#include "platform/core/StaticReset.h"
#include "platform/net/ServiceSettings.h"

namespace hideout {
namespace {

bool loaded = false;

// A configuration replaces the identifiers for its run only: the first user in the next run takes
// the built-in values again.
const bool registered = StaticReset::Register([] { loaded = false; });

} // namespace

void AdIds::EnsureLoaded() {
    if (!loaded) LoadBuiltIn();
}

void AdIds::LoadBuiltIn() {
    const ServiceSettings& s = ServiceSettings::Current();
    AdmobAppId = s.admob.appId;
    AdmobInterstitialId = s.admob.interstitial;
    AdmobBannerId = s.admob.banner;
    AdmobBanner2Id = s.admob.banner2;
    AdmobNativeBannerId = s.admob.native;
    AppLovinInterstitialId = s.applovin.interstitial;
    AppLovinBannerId = s.applovin.banner;
    AppLovinBanner2Id = s.applovin.banner2;
    AppLovinNativeBannerId = s.applovin.native;
    LevelPlayAppkey = s.levelplay.appKey;
    TenjinSdkId = s.tenjin.sdkKey;
    StoreID = s.developerId;
    JsonLink = s.jsonLink;
    AppName = s.appName;
    Package = s.applicationId;
    Version = s.version;
    Bundle = s.bundle;
    KeyPass.clear();
    KeyPath.clear();
    loaded = true;
}

} // namespace hideout
