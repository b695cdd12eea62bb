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

    // Bounds of what a catalogue may bring.
    static constexpr int kMaxApps = 50;
    static constexpr size_t kTitleMaxBytes = 200;

    int AppsCount = 0;
    int Version = 0;
    std::vector<AppItem> Items;

    // Why apps were dropped ("no Id", "bad Id", "other publisher", ...), in descriptor order.
    struct Dropped {
        std::string id; // the Id when it is a valid package id, else empty
        std::string why;
    };
    std::vector<Dropped> dropped;
    int tooMany = 0;    // apps past kMaxApps otherwise kept: counted, not listed in `dropped`
    bool valid = false; // the text was JSON with the platform's array
    std::string error;  // why it was not

    // Parses a descriptor (downloaded or the cached copy) and keeps the items of `publisher` with a
    // valid package id other than `ownPackage` and a fetchable picture address, at most kMaxApps;
    // titles are cut to kTitleMaxBytes on a character boundary.
    static CrossPromoDescriptor Parse(std::string_view text, std::string_view publisher, std::string_view ownPackage);
    // A package id fit for file names and store links: the reverse-domain form, at most 150 characters.
    static bool IsValidAppId(std::string_view id);
};

} // namespace hideout
