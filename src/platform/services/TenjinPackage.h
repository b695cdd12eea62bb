#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace hideout {

// The simulated attribution package: one SDK instance per key, connected once, fed with the ad
// networks' impressions. What it receives goes to analytics/tenjin.jsonl (never its key).
class TenjinPackage {
public:
    enum class AppStoreType { unspecified, googleplay, amazon, other };
    static constexpr const char* kPackage = "tenjin";

    static std::shared_ptr<TenjinPackage> GetInstance(std::string sdkKey);
    explicit TenjinPackage(std::string sdkKey) : sdkKey_(std::move(sdkKey)) {}

    void SetAppStoreType(AppStoreType type);
    // Starts install and usage reporting; an instance without a key cannot connect.
    void Connect();
    void SubscribeAppLovinImpressions();
    void SubscribeIronSourceImpressions();
    // An AdMob impression as the adapter's JSON record; anything but a JSON object is refused.
    void AdMobImpressionFromJSON(std::string_view json);

    const std::string& sdkKey() const { return sdkKey_; }
    bool connected() const { return connected_; }
    AppStoreType appStoreType() const { return store_; }
    static std::string_view StoreName(AppStoreType type);

private:
    std::string sdkKey_;
    AppStoreType store_ = AppStoreType::unspecified;
    bool connected_ = false;
};

} // namespace hideout
