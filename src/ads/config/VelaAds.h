#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/networks/IAdsInterface.h"
#include "base/VelaCore.h"
#include "base/VelaSingletonPersistent.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"

namespace hideout {

class AdNetworkStandIn;

// The advertising layer's settings holder and start-up driver: the process-wide switches, the
// interstitial network order and the banner and native networks, and the start of the three
// network adapters once a configuration has chosen their order. Lives on the splash scene's
// advertising object, which survives scene loads.
class VelaAds : public VelaSingletonPersistent<VelaAds> {
public:
    using BannerType = Vela::Core::BannerType;
    using Status = Vela::Core::Status;
    using Provider = Vela::Core::AdProvider;
    using Percentage = Vela::Core::AdsPercentage;
    using AdNetworkRef = Vela::Core::AdNetworkRef;

    // The order parsed from a configuration string: digits "1" (AdMob), "2" (LevelPlay), "3"
    // (AppLovin MAX), other characters dropped, repeats ignored, missing networks appended.
    struct AdOrder {
        std::array<Provider, 3> order{Provider::Admob, Provider::IronSource, Provider::Max};
        std::vector<char> invalidDigits; // "0", "4" to "9", in the order met
        bool empty = false;              // no text at all
    };

    // The advertising layer's preference keys (integers, 0 when absent).
    struct Keys {
        static constexpr const char* ShowAds = "Show_Ads";              // 0 while the ad-free grace lasts, then 1
        static constexpr const char* BannerTutorial = "BannerTutorial"; // banners only once it is non-zero
        static constexpr const char* T_Tutorial = "T_Tutorial";         // 1 once the cutscene hint was shown
        static constexpr const char* IsChina = "IsChina";               // the region check's answers
        static constexpr const char* IsRussia = "IsRussia";
        static constexpr const char* AdsRemoved = "Ads_Removed"; // 1 once advertisements were removed
    };

    // The run's settings (ApplyDefaultValues sets them in the first frame).
    static BannerType Banner;
    static Status DisableAds, DisableInhouse, DisableApplovin, DisableIAP;
    static Provider AdProvider; // kept for display
    static Provider BannerAdProvider, NativeAdProvider;
    static Percentage AdsPercentage;
    // Interstitial or app-open requests still to skip while the ad-free grace lasts (not stored).
    static int AdsMissCount;
    static AdNetworkRef FirstAdNetwork, SecondAdNetwork, ThirdAdNetwork;

    static Event<Status> OnDisableAdsChanged;
    static Event<Percentage> OnAdsPercentageChanged;

    // Scene value: the banner layout before any configuration; seeds Banner.
    BannerType banner = BannerType::None;
    // Display mirrors of the statics (UpdateValues); nothing reads them.
    Status disableAds = Status::No, disableApplovinAds = Status::No, disableIAP = Status::No, disableInhouse = Status::No;
    Provider adProvider = Provider::IronSource;
    Provider bannerProvider = Provider::Max, nativeProvider = Provider::Max;
    Percentage adsPercentage = Percentage::P100;

    std::map<Provider, AdNetworkRef> _networkMap;
    AdNetworkRef _AdmobAdsManager, _LevelPlayAdsManager, _AppLovinAdsManager;
    bool IsInitialized = false;

    // Instance operations.
    void Initialize();
    void ApplyDefaultValues();
    void ConfigureDebugLogs();
    void ConfigureDeviceSettings();
    void InitNetworkMap();
    void DebugNetworkOrder();
    void SetAdProvider(std::string_view pref);
    void LoadAdNetworks();
    void UpdateValues();

    // Static operations. A missing string counts as empty.
    static void SetAdsPercentage(std::string_view percentage);
    static void SetAdsStatus(std::string_view value);
    static void SetInhouseAdsStatus(std::string_view value);
    static void SetIAPStatus(std::string_view value);
    static void SetApplovinStatus(std::string_view value);
    static void SetBannerProvider(std::string_view provider);
    static void SetNativeProvider(std::string_view provider);
    static Status ParseStatus(std::string_view value);
    static bool IsYes(std::string_view value);
    static AdOrder ParseAdOrder(std::string_view pref);
    // "50" -> P50, "55" -> P55, any other non-empty text -> P100; nullopt for empty (no change).
    static std::optional<Percentage> ParseAdsPercentage(std::string_view percentage);
    // "admob" -> Admob, "max" or "applovin" -> Max, in any letter case; nullopt otherwise.
    static std::optional<Provider> ParseBannerProvider(std::string_view provider);
    static bool IsTablet();
    static bool HasEnoughMemory();
    static bool HasEnoughMemory(int megabytes) { return megabytes > 5199; }

    // Every static back to its process-start value; each new engine does it.
    static void ResetStatics();

    static constexpr double kBannerDelaySeconds = 7.0;
    static constexpr double kFirstNetworkDelay = 0.2;
    static constexpr double kNextNetworkDelay = 0.5;

protected:
    void Start() override;

private:
    // The nine settings as ApplyDefaultValues leaves them, with this banner layout.
    static void SetDefaultStatics(BannerType layout);
    Task<void> StartUp();
    Task<void> LoadingAds();
    AdNetworkStandIn* MakeStandIn(const char* className);
};

} // namespace hideout
