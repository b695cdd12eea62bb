#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "crosspromo/AppItem.h"

namespace hideout {

// A parsed catalogue: the kept apps in descriptor order.
struct CrossPromoDescriptor {
    static constexpr std::string_view KEY_APPLIST = "AppsList";
    static constexpr std::string_view KEY_ANDROID = "-Android";
    static constexpr std::string_view KEY_IOS = "-iOS";
    static constexpr std::string_view KEY_VERSION = "Version";

    int AppsCount = 0;
    int Version = 0;
    std::vector<AppItem> Items;

    // Why apps were dropped ("no Id", "bad Id", "other publisher", ...), in descriptor order.
    struct Dropped {
        std::string id; // the Id when it is a valid package id, else empty
        std::string why;
    };
    std::vector<Dropped> dropped;
    bool valid = false; // the text was JSON with the platform's array
    std::string error;  // why it was not
};

} // namespace hideout
