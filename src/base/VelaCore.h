#pragma once
#include <cstdint>
#include <string_view>

namespace hideout::Vela::Core {

// The advertising layer's enumerations, stored as 32-bit integers. For every switch whose name
// begins with Disable, Yes (0) means switched off and No (1) allowed.
enum class BannerType : int32_t { SingleBanner = 0, DualBanner = 1, None = 2 };
enum class AdsPercentage : int32_t { P100 = 0, P50 = 1, P55 = 2 };
// IronSource is the LevelPlay network, Max the AppLovin MAX network.
enum class AdProvider : int32_t { IronSource = 0, Max = 1, Admob = 2 };
enum class Status : int32_t { Yes = 0, No = 1 };

// The value's identifier as text ("SingleBanner"); file names and the trace use it.
constexpr std::string_view EnumName(BannerType v) {
    switch (v) {
        case BannerType::SingleBanner:
            return "SingleBanner";
        case BannerType::DualBanner:
            return "DualBanner";
        case BannerType::None:
            return "None";
    }
    return "None";
}
constexpr std::string_view EnumName(AdsPercentage v) {
    switch (v) {
        case AdsPercentage::P100:
            return "P100";
        case AdsPercentage::P50:
            return "P50";
        case AdsPercentage::P55:
            return "P55";
    }
    return "P100";
}
constexpr std::string_view EnumName(AdProvider v) {
    switch (v) {
        case AdProvider::IronSource:
            return "IronSource";
        case AdProvider::Max:
            return "Max";
        case AdProvider::Admob:
            return "Admob";
    }
    return "IronSource";
}
constexpr std::string_view EnumName(Status v) { return v == Status::Yes ? "Yes" : "No"; }

} // namespace hideout::Vela::Core
