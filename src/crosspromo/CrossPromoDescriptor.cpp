/*
 * Turns catalogue text into the list of apps a slot may show. Parse finds the Android array in the
 * JSON object, has each element read into an AppItem, and then puts it through a chain of checks
 * that either keeps it, records why it was dropped, or counts it as over the limit. Bad input is
 * reported through `valid` and `error` in the result.
 */
#include "crosspromo/CrossPromoDescriptor.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/net/ServiceIds.h"
#include "platform/net/UrlRules.h"

namespace hideout {
namespace {

// A member of another type counts as missing, so a number given as Id ends as "no Id or StoreID"
// instead of making get throw.
std::optional<std::string> StringMember(const nlohmann::json& node, const char* key) {
    auto it = node.find(key);
    if (it == node.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<AppItem> ParseItem(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    AppItem item;
    item.StoreID = StringMember(json, "StoreID");
    item.AppTitle = StringMember(json, "AppTitle");
    item.IconUrl = StringMember(json, "IconUrl");
    item.Id = StringMember(json, "Id");
    if (item.AppTitle && item.AppTitle->size() > CrossPromoDescriptor::kTitleMaxBytes) {
        // Cut before the character that crosses the bound, never inside its UTF-8 sequence.
        size_t cut = CrossPromoDescriptor::kTitleMaxBytes;
        while (cut > 0 && (static_cast<unsigned char>((*item.AppTitle)[cut]) & 0xC0) == 0x80) --cut;
        // With a three-byte character at bytes 199 to 201, the cut steps back from 200 to 199 and
        // the title keeps 199 bytes.
        item.AppTitle->resize(cut);
    }
    return item;
}

} // namespace

bool CrossPromoDescriptor::IsValidAppId(std::string_view id) { return ServiceIds::IsApplicationId(id); }

CrossPromoDescriptor CrossPromoDescriptor::Parse(std::string_view text, std::string_view publisher, std::string_view ownPackage) {
    CrossPromoDescriptor d;
    // The false argument turns exceptions off: malformed text comes back as a discarded value,
    // tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        d.error = "not a JSON object";
        return d;
    }
    const std::string key = std::string(KEY_APPLIST) + std::string(KEY_ANDROID);
    auto list = doc.find(key);
    if (list == doc.end() || !list->is_array()) {
        d.error = "no " + key + " array";
        return d;
    }
    d.valid = true;
    for (const auto& node : *list) {
        std::optional<AppItem> item = ParseItem(node);
        auto drop = [&](const char* why) {
            // An Id that fails the check is left out of the record, so `dropped` holds either a
            // valid package id or an empty string.
            d.dropped.push_back({item && item->Id && IsValidAppId(*item->Id) ? *item->Id : std::string(), why});
        };
        // The order matters: the earlier tests make the later dereferences legal, and the limit
        // comes last so that `tooMany` counts just the apps that passed everything else.
        if (!item)
            drop("not an object");
        else if (!item->Id || !item->StoreID)
            drop("no Id or StoreID");
        else if (!IsValidAppId(*item->Id))
            drop("bad Id");
        else if (*item->StoreID != publisher)
            drop("other publisher");
        else if (*item->Id == ownPackage)
            drop("this game");
        else if (!item->IconUrl || !UrlRules::Refusal(*item->IconUrl).empty())
            drop("bad address");
        else if (static_cast<int>(d.Items.size()) >= kMaxApps)
            ++d.tooMany;
        else
            d.Items.push_back(std::move(*item));
    }
    d.AppsCount = static_cast<int>(d.Items.size());
    return d;
}

} // namespace hideout
