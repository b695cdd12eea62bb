#pragma once
#include <optional>
#include <string>

namespace hideout {

// One promoted app of a catalogue. A member the descriptor lacks leaves its field without a value.
struct AppItem {
    std::optional<std::string> StoreID;  // the publisher's store account id
    std::optional<std::string> AppTitle; // shown beside the picture, as plain text
    std::optional<std::string> IconUrl;  // its picture (in the video catalogue: its video)
    std::optional<std::string> Id;       // the app's package id: store-page key and file-name part

    bool operator==(const AppItem&) const = default;
};

} // namespace hideout
