/*
 * Turns a JSON text into ad simulation settings by laying its members over the defaults, and holds
 * the settings in use for the process. Parsing walks down from document to network to format,
 * passing lists of pointers to the knobs to change, so the same routines serve "*" and a single
 * network. A bad member is recorded with its dotted path and reading goes on, which lets one pass
 * gather several errors. A result with errors may therefore carry partly applied settings, so
 * check ok() before handing them to SetCurrent.
 */
#include "platform/services/AdSimSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "platform/core/FileUtil.h"

namespace hideout {
namespace {

using Json = nlohmann::json;

// 1u << 20 is 1,048,576 bytes, the 1 MiB that the load error below speaks of; change both
// together.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
constexpr std::array<AdNetwork, 3> kNetworks = {AdNetwork::Admob, AdNetwork::Max, AdNetwork::LevelPlay};
// Each enumerator doubles as an index into AdNetworkKnobs::formats, so a new format needs an entry
// here, a name in AdFormatName and a larger array in the header.
constexpr std::array<AdFormat, 6> kFormats = {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner,
                                              AdFormat::Mrec,         AdFormat::Native,   AdFormat::AppOpen};

AdSimSettings& CurrentSettings() {
    static AdSimSettings settings;
    return settings;
}

// A finite number within [min, max]; an error naming the range otherwise.
bool ReadNumber(const Json& v, double min, double max, const std::string& member, double& out, std::vector<std::string>& errors) {
    // The type test comes first because get<double>() throws on a value that is not a number. Both
    // bounds are accepted, and out keeps its value on failure.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min || v.get<double>() > max) {
        char range[96];
        std::snprintf(range, sizeof range, ": must be a number from %g to %g", min, max);
        errors.push_back(member + range);
        return false;
    }
    out = v.get<double>();
    return true;
}

// Members absent from the object leave the targets as they were. With {"fill": 0.5, "latency": 90}
// under "*.banner", fill becomes 0.5 in each target, latency stays and the error reads
// "*.banner.latency: must be a number from 0 to 60".
void ReadFormat(const Json& doc, const std::string& member, std::vector<AdFormatKnobs*> targets, AdFormat format,
                std::vector<std::string>& errors) {
    if (!doc.is_object()) {
        errors.push_back(member + ": must be an object");
        return;
    }
    for (const auto& [key, v] : doc.items()) {
        const std::string name = member + "." + key;
        double number = 0;
        if (key == "fill") {
            if (ReadNumber(v, 0, 1, name, number, errors))
                for (auto* t : targets) t->fill = number;
        } else if (key == "latency") {
            if (ReadNumber(v, 0, 60, name, number, errors))
                for (auto* t : targets) t->latency = number;
        } else if (key == "show") {
            if (ReadNumber(v, 0, 120, name, number, errors))
                for (auto* t : targets) t->show = number;
        } else if (key == "revenue") {
            if (ReadNumber(v, 0, 1000, name, number, errors))
                for (auto* t : targets) t->revenue = number;
        } else if (key == "failCode") {
            // A number past the signed range is unsigned; read as signed it would wrap.
            if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<uint64_t>() > 100000) || v.get<int64_t>() < -100000 ||
                v.get<int64_t>() > 100000)
                errors.push_back(name + ": must be a whole number from -100000 to 100000");
            else
                for (auto* t : targets) t->failCode = static_cast<int>(v.get<int64_t>());
        } else if (key == "reward" && format == AdFormat::Rewarded) {
            const std::string text = v.is_string() ? v.get<std::string>() : "";
            RewardTiming timing;
            if (text == "before")
                timing = RewardTiming::BeforeClose;
            else if (text == "after")
                timing = RewardTiming::AfterClose;
            else if (text == "none")
                timing = RewardTiming::None;
            else {
                errors.push_back(name + ": must be \"before\", \"after\" or \"none\"");
                // timing has no value on this path, so the assignment below must be skipped.
                continue;
            }
            for (auto* t : targets) t->reward = timing;
        } else {
            // "reward" also ends here under a format other than rewarded.
            errors.push_back(name + ": unknown member");
        }
    }
}

// admob says whether "consent" is accepted: it is for "admob" and for "*", where the answer is
// stored in all three networks; elsewhere it is an unknown member.
void ReadNetwork(const Json& doc, const std::string& member, std::vector<AdNetworkKnobs*> targets, bool admob,
                 std::vector<std::string>& errors) {
    if (!doc.is_object()) {
        errors.push_back(member + ": must be an object");
        return;
    }
    for (const auto& [key, v] : doc.items()) {
        const std::string name = member + "." + key;
        if (key == "startFails") {
            if (!v.is_boolean())
                errors.push_back(name + ": must be true or false");
            else
                for (auto* t : targets) t->startFails = v.get<bool>();
            continue;
        }
        if (key == "consent" && admob) {
            const std::string text = v.is_string() ? v.get<std::string>() : "";
            ConsentAnswer answer;
            if (text == "obtained")
                answer = ConsentAnswer::Obtained;
            else if (text == "required-form")
                answer = ConsentAnswer::RequiredForm;
            else if (text == "denied")
                answer = ConsentAnswer::Denied;
            else if (text == "error")
                answer = ConsentAnswer::Error;
            else {
                errors.push_back(name + ": must be \"obtained\", \"required-form\", \"denied\" or \"error\"");
                continue;
            }
            for (auto* t : targets) t->consent = answer;
            continue;
        }
        bool known = false;
        for (AdFormat f : kFormats) {
            if (key != AdFormatName(f)) continue;
            known = true;
            std::vector<AdFormatKnobs*> formats;
            // The pointers reach into fixed arrays inside the caller's settings, so they stay
            // valid while ReadFormat writes through them. For "*" there are three, for a named
            // network one.
            for (auto* t : targets) formats.push_back(&t->formats[static_cast<size_t>(f)]);
            ReadFormat(v, name, formats, f, errors);
        }
        if (!known) errors.push_back(name + ": unknown member");
    }
}

} // namespace

// The names serve both as keys of the settings document and as values in the simulator's traces,
// so renaming one changes both formats.
std::string_view AdNetworkName(AdNetwork network) {
    switch (network) {
        case AdNetwork::Admob:
            return "admob";
        case AdNetwork::Max:
            return "max";
        case AdNetwork::LevelPlay:
            return "levelplay";
    }
    return "admob";
}

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Mrec:
            return "mrec";
        case AdFormat::Native:
            return "native";
        case AdFormat::AppOpen:
            return "appopen";
    }
    return "interstitial";
}

const AdSimSettings& AdSimSettings::Current() { return CurrentSettings(); }
// A reference from Current() names the same object, so its holder sees the new values at once.
void AdSimSettings::SetCurrent(AdSimSettings settings) { CurrentSettings() = std::move(settings); }

AdSimSettingsResult ParseAdSimSettings(std::string_view text) {
    AdSimSettingsResult result;
    // With exceptions off, malformed text yields a discarded value rather than a throw.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        result.errors.push_back("(document): not valid JSON");
        return result;
    }
    if (!doc.is_object()) {
        result.errors.push_back("(document): must be a JSON object");
        return result;
    }
    // "*" first, so that a named network's members win wherever they stand.
    if (const auto all = doc.find("*"); all != doc.end()) {
        std::vector<AdNetworkKnobs*> every;
        for (auto& n : result.settings.networks) every.push_back(&n);
        ReadNetwork(*all, "*", every, true, result.errors);
    }
    // For {"*": {"banner": {"fill": 0.5}}, "max": {"banner": {"fill": 1}}} Max ends at 1 while the
    // other two keep 0.5.
    for (const auto& [key, v] : doc.items()) {
        if (key == "*") continue;
        bool known = false;
        for (AdNetwork n : kNetworks) {
            if (key != AdNetworkName(n)) continue;
            known = true;
            ReadNetwork(v, key, {&result.settings.Of(n)}, n == AdNetwork::Admob, result.errors);
        }
        if (!known) result.errors.push_back(key + ": unknown member");
    }
    return result;
}

AdSimSettingsResult LoadAdSimSettings(const std::filesystem::path& file) {
    AdSimSettingsResult result;
    const auto text = FileUtil::ReadFile(file, kMaxFileBytes);
    if (!text) {
        result.errors.push_back(file.string() + ": cannot be read (missing, not a file or over 1 MiB)");
        return result;
    }
    result = ParseAdSimSettings(*text);
    // An error then reads like "sim.json: max.banner.fill: must be a number from 0 to 1".
    for (std::string& e : result.errors) e = file.string() + ": " + e;
    return result;
}

} // namespace hideout
