#pragma once
#include <cstdint>
#include <string_view>

namespace hideout {

// The kinds of in-house promotion slot. Their names appear in file names and analytics texts.
enum class InHouse : std::int32_t {
    TopBanner = 0,
    SecondBanner = 1,
    Icon = 2, // its pictures also serve as the app icons of the other slots
    Big = 3,
    Native = 4,
    InhouseAd = 5, // full-screen, with a close countdown
    AppOpen = 6,
    LevelAd = 7, // a promotion window in a level or menu list, with its own fixed app
};

constexpr std::string_view EnumName(InHouse kind) {
    switch (kind) {
        case InHouse::TopBanner:
            return "TopBanner";
        case InHouse::SecondBanner:
            return "SecondBanner";
        case InHouse::Icon:
            return "Icon";
        case InHouse::Big:
            return "Big";
        case InHouse::Native:
            return "Native";
        case InHouse::InhouseAd:
            return "InhouseAd";
        case InHouse::AppOpen:
            return "AppOpen";
        case InHouse::LevelAd:
            return "LevelAd";
    }
    return "TopBanner";
}

} // namespace hideout
