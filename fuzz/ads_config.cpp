// The remote advertising configuration as the loader takes it: the document read for each
// platform, then the Android entry applied to a fresh advertising layer in a headless engine
// (settings, facade and timer on one object, as on the splash scene) and a few seconds run, so the
// networks the order names start. What is applied must leave the layer in a state it can be in.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "ScratchFolder.h"
#include "ads/AdsCalling.h"
#include "ads/config/AdIds.h"
#include "ads/config/VelaAds.h"
#include "ads/config/VelaConfigLoader.h"
#include "ads/pacing/TimerAdManager.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/FileUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/net/ServiceIds.h"
#include "platform/net/ServiceSettings.h"

namespace {

using namespace hideout;
using Parsed = VelaConfigLoader::ParsedConfig;

void Expect(bool holds) {
    if (!holds) std::abort();
}

// The shipped settings and a memory-backed data folder, once for the process.
void SetUpOnce() {
    static const bool done = [] {
        const auto file = std::filesystem::path(HIDEOUT_SOURCE_ROOT) / "assets/config/services.json";
        const auto text = FileUtil::ReadFile(file, 1u << 20);
        if (!text) std::abort();
        ServiceSettingsResult shipped = ParseServiceSettings(*text);
        if (!shipped.ok()) std::abort();
        ServiceSettings::SetCurrent(std::move(shipped.settings));
        static const fuzz::ScratchFolder folder("ads");
        DataFolder::SetOverride(folder.path());
        return true;
    }();
    (void)done;
}

// A value the entry may leave in an identifier: the built-in one or one of the form.
template <bool (*Form)(std::string_view)>
void ExpectId(const std::string& value, const std::string& builtIn) {
    Expect(value == builtIn || Form(value));
}

void CheckEntry(const Parsed& parsed) {
    const auto& e = parsed.entry;
    for (const auto& r : parsed.refused) Expect(!r.member.empty() && !r.why.empty());
    if (parsed.outcome != Parsed::Outcome::Entry) return;
    Expect(e.TimeInSec.has_value() == e.CoolDownTime.has_value());
    for (const auto* id : {&e.AdmobInterstitialId, &e.AdmobBannerId, &e.AdmobBanner2Id, &e.AdmobNativeBannerId})
        Expect(!*id || ServiceIds::IsAdmobAdUnitId(**id));
    for (const auto* id : {&e.AppLovinInterstitialId, &e.AppLovinBannerId, &e.AppLovinBanner2Id, &e.AppLovinNativeBannerId})
        Expect(!*id || ServiceIds::IsAppLovinAdUnitId(**id));
    Expect(!e.LevelPlayAppkey || ServiceIds::IsLevelPlayAppKey(*e.LevelPlayAppkey));
    Expect(!e.TenjinSdkId || ServiceIds::IsTenjinSdkKey(*e.TenjinSdkId));
    Expect(!e.StoreID || ServiceIds::IsStoreDeveloperId(*e.StoreID));
    Expect(!e.ad_provider_Banner || VelaAds::ParseBannerProvider(*e.ad_provider_Banner));
    Expect(!e.ad_provider_Native || VelaAds::ParseBannerProvider(*e.ad_provider_Native));
}

void ExpectOrder(const VelaAds::AdOrder& order) {
    using P = VelaAds::Provider;
    int seen = 0;
    for (P p : order.order) seen |= p == P::Admob ? 1 : p == P::IronSource ? 2 : p == P::Max ? 4 : 8;
    Expect(seen == 7); // each network once
}

void Apply(const Parsed& parsed) {
    SetUpOnce();
    PlayerPrefs::ResetForTests();
    PlayerPrefs::Load(DataFolder::Path() / "prefs.json");
    {
        // A new engine resets the layer's statics; the identifiers are loaded after it.
        Engine engine;
        AdIds::LoadBuiltIn();
        AdIds::JsonLink.clear(); // the loader below finds nothing to download
        GameObject* go = GameObject::Create("VelaAds");
        VelaAds* ads = go->AddComponent<VelaAds>();
        ads->banner = VelaAds::BannerType::SingleBanner;
        go->AddComponent<AdsCalling>();
        go->AddComponent<TimerAdManager>();
        VelaConfigLoader* loader = go->AddComponent<VelaConfigLoader>();
        engine.Step(1.0 / 60);
        Expect(VelaConfigLoader::IsJsonLoaded());
        loader->ApplyRuntimeConfig(parsed.entry);
        Log::SetEnabled(false); // the layer mutes the log itself; it must stay off here too
        // The networks start 0.2, 0.7 and 1.2 s after the order is applied; the banner at 7 s.
        for (int i = 0; i < 24; ++i) engine.Step(Time::kMaximumDeltaTime);

        const ServiceSettings& s = ServiceSettings::Current();
        ExpectId<ServiceIds::IsAdmobAdUnitId>(AdIds::AdmobBannerId, s.admob.banner);
        ExpectId<ServiceIds::IsAppLovinAdUnitId>(AdIds::AppLovinBannerId, s.applovin.banner);
        ExpectId<ServiceIds::IsLevelPlayAppKey>(AdIds::LevelPlayAppkey, s.levelplay.appKey);
        ExpectId<ServiceIds::IsStoreDeveloperId>(AdIds::StoreID, s.developerId);
        Expect(VelaAds::AdsMissCount >= 0);
        Expect(VelaAds::FirstAdNetwork && VelaAds::SecondAdNetwork && VelaAds::ThirdAdNetwork);
        Expect(!(VelaAds::FirstAdNetwork == VelaAds::SecondAdNetwork) && !(VelaAds::SecondAdNetwork == VelaAds::ThirdAdNetwork) &&
               !(VelaAds::FirstAdNetwork == VelaAds::ThirdAdNetwork));
        if (const TimerAdManager* timer = TimerAdManager::Instance()) {
            Expect(std::isfinite(timer->TimeToEnd) && timer->TimeToEnd >= 0);
            Expect(std::isfinite(timer->CoolDownTime) && timer->CoolDownTime >= 0);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Parsed ios = VelaConfigLoader::ParseDocument(text, VelaConfigLoader::KEY_IOS);
    CheckEntry(ios);
    const Parsed android = VelaConfigLoader::ParseDocument(text, VelaConfigLoader::KEY_ANDROID);
    CheckEntry(android);
    Expect((ios.outcome == Parsed::Outcome::Unreadable) == (android.outcome == Parsed::Outcome::Unreadable));
    // The value parsers on the whole text too: an order is always each network once.
    ExpectOrder(VelaAds::ParseAdOrder(text));
    VelaAds::ParseAdsPercentage(text);
    VelaAds::ParseStatus(text);
    if (android.outcome == Parsed::Outcome::Entry) Apply(android);
    return 0;
}
