/*
 * Holds the advertising settings as statics and drives the start of the network adapters. Start
 * runs StartUp, which sets the defaults, fills the network map with a default order and asks for
 * the banner seven seconds later. Configuration text comes in through the Set methods, which parse
 * it and overwrite the statics; SetAdProvider also fixes the network order and, through
 * LoadAdNetworks, starts the three networks one after another, once per object. ResetStatics is
 * registered to put the shared state back between runs.
 */
#include "ads/config/VelaAds.h"

#include <algorithm>

#include "ads/AdsCalling.h"
#include "ads/networks/AdNetworkStandIn.h"
#include "ads/networks/AdmobAdsManager.h"
#include "ads/networks/AppLovinAdsManager.h"
#include "ads/networks/LevelPlayAdsManager.h"
#include "platform/core/Ascii.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Screen.h"
#include "platform/core/StaticReset.h"
#include "platform/services/AndroidDeviceTypeChecker.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/Haptics.h"

namespace hideout {

// Defined here with their reset, so that every user of them links it.
VelaAds::BannerType VelaAds::Banner = BannerType::None;
// These starting values repeat the ones in SetDefaultStatics. Change both together, or the first
// run will differ from a run after a reset.
VelaAds::Status VelaAds::DisableAds = Status::No, VelaAds::DisableInhouse = Status::No, VelaAds::DisableApplovin = Status::No,
                VelaAds::DisableIAP = Status::Yes;
VelaAds::Provider VelaAds::AdProvider = Provider::IronSource;
VelaAds::Provider VelaAds::BannerAdProvider = Provider::Admob, VelaAds::NativeAdProvider = Provider::Admob;
VelaAds::Percentage VelaAds::AdsPercentage = Percentage::P100;
int VelaAds::AdsMissCount = 0;
VelaAds::AdNetworkRef VelaAds::FirstAdNetwork, VelaAds::SecondAdNetwork, VelaAds::ThirdAdNetwork;
Event<VelaAds::Status> VelaAds::OnDisableAdsChanged;
Event<VelaAds::Percentage> VelaAds::OnAdsPercentageChanged;

namespace {

const bool registered = StaticReset::Register([] { VelaAds::ResetStatics(); });

} // namespace

void VelaAds::Start() {
    // Only the accepted singleton starts up; a second copy would otherwise put the defaults back
    // over settings already configured.
    if (IsInstance()) StartTask([this] { return StartUp(); });
}

Task<void> VelaAds::StartUp() {
    Initialize();
    co_await WaitSeconds(kBannerDelaySeconds);
    // Looked up after the wait, so an AdsCalling created during those seconds is still found.
    if (AdsCalling* facade = AdsCalling::Instance())
        facade->ShowBanner("VelaAds::StartUp");
    else
        Log::Warning("[Vela Ads] no AdsCalling; the banner was not asked for");
}

// The order matters: logging is set up before InitNetworkMap, so the network order line written
// there already obeys the muting.
void VelaAds::Initialize() {
    Haptics::Init();
    ApplyDefaultValues();
    ConfigureDebugLogs();
    ConfigureDeviceSettings();
    InitNetworkMap();
}

// Covers the settings only. The miss count, the network references and the events are left alone,
// which is why ResetStatics handles them itself.
void VelaAds::SetDefaultStatics(BannerType layout) {
    Banner = layout;
    DisableAds = Status::No;
    DisableInhouse = Status::No;
    DisableApplovin = Status::No;
    DisableIAP = Status::Yes;
    AdProvider = Provider::IronSource;
    BannerAdProvider = Provider::Admob;
    NativeAdProvider = Provider::Admob;
    AdsPercentage = Percentage::P100;
}

// Overwrites all nine settings, so a configuration value set before this call is lost.
// SetDefaultStatics must come first: UpdateValues copies Banner back into `banner`, which is the
// seed read here.
void VelaAds::ApplyDefaultValues() {
    SetDefaultStatics(banner);
    UpdateValues();
}

void VelaAds::ConfigureDebugLogs() {
    // Every later line of the whole program is muted, unless the run was started with --verbose.
    Log::SetEnabled(false);
}

void VelaAds::ConfigureDeviceSettings() {
    Screen::SetNeverSleep(true);
    Screen::SetFullScreen(true);
}

AdNetworkStandIn* VelaAds::MakeStandIn(const char* className) {
    GameObject* go = GameObject::Create(className, transform());
    auto* standIn = go->AddComponent<AdNetworkStandIn>();
    standIn->className = className;
    return standIn;
}

void VelaAds::InitNetworkMap() {
    // The three adapter singletons; a place whose adapter is missing holds a stand-in under the
    // adapter's name that records when it is told to start.
    if (auto* levelPlay = LevelPlayAdsManager::Instance()) _LevelPlayAdsManager = AdNetworkRef(levelPlay);
    if (auto* appLovin = AppLovinAdsManager::Instance()) _AppLovinAdsManager = AdNetworkRef(appLovin);
    if (auto* admob = AdmobAdsManager::Instance()) _AdmobAdsManager = AdNetworkRef(admob);
    if (!_LevelPlayAdsManager) _LevelPlayAdsManager = AdNetworkRef(MakeStandIn("LevelPlayAdsManager"));
    if (!_AppLovinAdsManager) _AppLovinAdsManager = AdNetworkRef(MakeStandIn("AppLovinAdsManager"));
    if (!_AdmobAdsManager) _AdmobAdsManager = AdNetworkRef(MakeStandIn("AdmobAdsManager"));
    _networkMap = {
        {Provider::IronSource, _LevelPlayAdsManager}, {Provider::Max, _AppLovinAdsManager}, {Provider::Admob, _AdmobAdsManager}};
    // The same order ParseAdOrder falls back to. It stays in force when SetAdProvider is given an
    // empty string.
    FirstAdNetwork = _AdmobAdsManager;
    SecondAdNetwork = _LevelPlayAdsManager;
    ThirdAdNetwork = _AppLovinAdsManager;
    DebugNetworkOrder();
}

void VelaAds::DebugNetworkOrder() {
    Log::Info("<color=yellow>Ad Order → " + std::string(FirstAdNetwork.Name()) + " | " + std::string(SecondAdNetwork.Name()) +
              " | " + std::string(ThirdAdNetwork.Name()) + "</color>");
}

// Example: "2902" takes LevelPlay from the first 2, records 9 and 0 as invalid and ignores the
// second 2; AdMob and MAX are then appended, giving LevelPlay, AdMob, MAX.
VelaAds::AdOrder VelaAds::ParseAdOrder(std::string_view pref) {
    AdOrder result;
    result.empty = pref.empty();
    if (result.empty) return result;
    constexpr std::array<Provider, 3> base{Provider::Admob, Provider::IronSource, Provider::Max};
    std::vector<Provider> order;
    for (char c : pref) {
        if (c < '0' || c > '9') continue;
        if (c < '1' || c > '3') {
            result.invalidDigits.push_back(c);
            continue;
        }
        // The range check above keeps c between '1' and '3', so the index is 0 to 2.
        const Provider p = base[static_cast<size_t>(c - '1')];
        if (std::find(order.begin(), order.end(), p) == order.end()) order.push_back(p);
    }
    for (Provider p : base)
        if (std::find(order.begin(), order.end(), p) == order.end()) order.push_back(p);
    // Repeats are refused and absent networks appended, so `order` holds exactly three entries and
    // fits the array.
    std::copy(order.begin(), order.end(), result.order.begin());
    return result;
}

void VelaAds::SetAdProvider(std::string_view pref) {
    const AdOrder parsed = ParseAdOrder(pref);
    if (parsed.empty) {
        Log::Error("Ad preference string is empty");
        // An empty preference still starts the networks, in the order already set.
        LoadAdNetworks();
        return;
    }
    for (char c : parsed.invalidDigits) Log::Error(std::string("Invalid AdNetwork index (1-based expected): ") + c);
    auto lookup = [&](Provider p) {
        // A provider absent from the map gives an empty reference, which LoadingAds skips.
        auto it = _networkMap.find(p);
        return it == _networkMap.end() ? AdNetworkRef() : it->second;
    };
    FirstAdNetwork = lookup(parsed.order[0]);
    SecondAdNetwork = lookup(parsed.order[1]);
    ThirdAdNetwork = lookup(parsed.order[2]);
    // Called after the three places are assigned, so that both the facade and LoadingAds work with
    // the new order.
    LoadAdNetworks();
    DebugNetworkOrder();
}

void VelaAds::LoadAdNetworks() {
    if (IsInitialized) return;
    if (AdsCalling* facade = AdsCalling::Instance())
        facade->AssignAdNetwork(false);
    else
        Log::Warning("[Vela Ads] no AdsCalling; it takes the network order at its first request");
    StartTask([this] { return LoadingAds(); });
}

Task<void> VelaAds::LoadingAds() {
    // Set before the first wait, not after the last start, so a call to LoadAdNetworks during the
    // delays returns early instead of starting a second sequence.
    IsInitialized = true;
    // The waits add up: the networks are told to start about 0.2, 0.7 and 1.2 seconds after this
    // point. An empty place is skipped but its delay still passes.
    co_await WaitSeconds(kFirstNetworkDelay);
    if (FirstAdNetwork) FirstAdNetwork->Initialize();
    co_await WaitSeconds(kNextNetworkDelay);
    if (SecondAdNetwork) SecondAdNetwork->Initialize();
    co_await WaitSeconds(kNextNetworkDelay);
    if (ThirdAdNetwork) ThirdAdNetwork->Initialize();
}

void VelaAds::UpdateValues() {
    banner = Banner;
    disableAds = DisableAds;
    disableInhouse = DisableInhouse;
    disableApplovinAds = DisableApplovin;
    disableIAP = DisableIAP;
    adProvider = AdProvider;
    bannerProvider = BannerAdProvider;
    nativeProvider = NativeAdProvider;
    adsPercentage = AdsPercentage;
}

// The text is compared exactly, so "55%" or "60" gives P100.
std::optional<VelaAds::Percentage> VelaAds::ParseAdsPercentage(std::string_view percentage) {
    if (percentage.empty()) return std::nullopt;
    if (percentage == "50") return Percentage::P50;
    if (percentage == "55") return Percentage::P55;
    return Percentage::P100;
}

void VelaAds::SetAdsPercentage(std::string_view percentage) {
    const auto parsed = ParseAdsPercentage(percentage);
    if (!parsed) return;
    AdsPercentage = *parsed;
    // Only P55 has further effects: in-house ads go off, the layout becomes a single banner and
    // the event is raised. Other values just store the percentage.
    if (*parsed != Percentage::P55) return;
    DisableInhouse = Status::Yes;
    Banner = BannerType::SingleBanner;
    if (PlayerPrefs::GetInt(Keys::ShowAds, 0) == 1) {
        PlayerPrefs::SetInt(Keys::ShowAds, 0); // the ad-free grace starts again
        PlayerPrefs::Save();
    }
    // Raised last, so listeners already see the changed settings and the stored preference.
    OnAdsPercentageChanged.Raise(Percentage::P55);
}

void VelaAds::SetAdsStatus(std::string_view value) {
    DisableAds = ParseStatus(value);
    // Raised on each call, even when the status is unchanged, and after DisableAds is set so that
    // listeners can read the new value.
    OnDisableAdsChanged.Raise(DisableAds);
    if (DisableAds != Status::Yes) return;
    if (AdsCalling* facade = AdsCalling::Instance())
        facade->HideAllAds();
    else
        Log::Warning("[Vela Ads] no AdsCalling; nothing to hide");
}

void VelaAds::SetInhouseAdsStatus(std::string_view value) { DisableInhouse = ParseStatus(value); }
// Empty text is not "no change" here: it parses to No, although the default of DisableIAP is Yes.
void VelaAds::SetIAPStatus(std::string_view value) { DisableIAP = ParseStatus(value); }
void VelaAds::SetApplovinStatus(std::string_view value) { DisableApplovin = ParseStatus(value); }

// Anything but "yes" in some letter case becomes No, so "YES" gives Yes while "true" and "1" give
// No.
VelaAds::Status VelaAds::ParseStatus(std::string_view value) { return IsYes(value) ? Status::Yes : Status::No; }

bool VelaAds::IsYes(std::string_view value) { return !value.empty() && AsciiLower(value) == "yes"; }

std::optional<VelaAds::Provider> VelaAds::ParseBannerProvider(std::string_view provider) {
    const std::string lower = AsciiLower(provider);
    if (lower == "admob") return Provider::Admob;
    if (lower == "max" || lower == "applovin") return Provider::Max;
    return std::nullopt;
}

void VelaAds::SetBannerProvider(std::string_view provider) {
    // Empty text keeps the current provider silently; an unknown name keeps it too but is logged.
    if (provider.empty()) return;
    if (const auto p = ParseBannerProvider(provider))
        BannerAdProvider = *p;
    else
        Log::Error("[Vela Ads] Invalid Banner Provider");
}

void VelaAds::SetNativeProvider(std::string_view provider) {
    if (provider.empty()) return;
    // Uses the banner parser, so both settings accept the same names, and "levelplay" is refused
    // for either.
    if (const auto p = ParseBannerProvider(provider))
        NativeAdProvider = *p;
    else
        Log::Error("[Vela Ads] Invalid Banner Provider");
}

bool VelaAds::IsTablet() {
    // An override decides in both directions: a set false means not a tablet, without asking the
    // device check.
    if (const auto set = DeviceInfo::tabletOverride()) return *set;
    return AndroidDeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Tablet;
}

// The limit lies between 5199 and 5200 megabytes: 5200 passes, 5199 does not.
bool VelaAds::HasEnoughMemory() { return HasEnoughMemory(DeviceInfo::systemMemoryMegabytes()); }

void VelaAds::ResetStatics() {
    // No scene value is at hand in a static reset, so the layout returns to None until
    // ApplyDefaultValues seeds it again.
    SetDefaultStatics(BannerType::None);
    AdsMissCount = 0;
    // Dropped together with the event listeners below, so that nothing here still refers to
    // adapters or subscribers of the run that ended.
    FirstAdNetwork = SecondAdNetwork = ThirdAdNetwork = AdNetworkRef();
    OnDisableAdsChanged.Clear();
    OnAdsPercentageChanged.Clear();
}

} // namespace hideout
