/*
 * Turns JSON text into a ServiceSettings value and holds the one in force for the run. The Fields
 * table drives the parsing: a member is looked up by group and name, its text goes through the
 * form's check, and an accessor stores it; only bundle and the promotion addresses have code of
 * their own. Errors are gathered rather than thrown, so one pass can report several. Loading puts
 * the override's members over the shipped ones. It does not make the result current; that takes a
 * call to SetCurrent.
 */
#include "platform/net/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>

#include "platform/core/FileUtil.h"
#include "platform/net/ServiceIds.h"
#include "platform/net/UrlRules.h"

namespace hideout {
namespace {

using Json = nlohmann::json;
using S = ServiceSettings;

constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

// Empty must be let through here, because UrlRules::Refusal counts an empty address as an error
// while the settings use it for "none configured".
bool IsAddress(std::string_view text) { return text.empty() || UrlRules::Refusal(text).empty(); }
bool IsVersion(std::string_view text) { return ServiceIds::IsLabel(text) && text.size() <= 32; }

// A check paired with the wording of its error. The text in what follows "not ", so it has to read
// on from there.
struct Form {
    bool (*check)(std::string_view);
    const char* what; // "not <what>"
};
constexpr Form kAddress{IsAddress, "an https address (or http to loopback), or empty"};
constexpr Form kAdmobUnit{ServiceIds::IsAdmobAdUnitId, "an AdMob ad-unit id (ca-app-pub-<16 digits>/<10 digits>)"};
constexpr Form kAppLovinUnit{ServiceIds::IsAppLovinAdUnitId, "an AppLovin ad-unit id (16 hexadecimal digits)"};

// One string member: its group ("" for the top level), name, place and form.
struct Field {
    const char* group;
    const char* name;
    // Returns the member inside whichever settings object is passed in, so one constant table
    // serves them all. The lambdas below capture nothing, which is what lets them convert to this
    // plain function pointer.
    std::string& (*ref)(S&);
    Form form;
};

// The size must match the number of entries. Too many do not compile, but too few leave trailing
// entries with null group and name, which the comparisons in FindField and IsGroup would then read
// as strings. A new string setting needs its entry here and the larger size.
const std::array<Field, 26>& Fields() {
    static const std::array<Field, 26> fields = {{
        {"",
         "applicationId",
         [](S& s) -> std::string& { return s.applicationId; },
         {ServiceIds::IsApplicationId, "a reverse-domain application id"}},
        {"", "appName", [](S& s) -> std::string& { return s.appName; }, {ServiceIds::IsLabel, "a name of 1 to 64 characters"}},
        {"", "version", [](S& s) -> std::string& { return s.version; }, {IsVersion, "a version text of 1 to 32 characters"}},
        {"",
         "developerId",
         [](S& s) -> std::string& { return s.developerId; },
         {ServiceIds::IsStoreDeveloperId, "a decimal developer number"}},
        {"admob",
         "appId",
         [](S& s) -> std::string& { return s.admob.appId; },
         {ServiceIds::IsAdmobAppId, "an AdMob application id (ca-app-pub-<16 digits>~<10 digits>)"}},
        {"admob", "interstitial", [](S& s) -> std::string& { return s.admob.interstitial; }, kAdmobUnit},
        {"admob", "banner", [](S& s) -> std::string& { return s.admob.banner; }, kAdmobUnit},
        {"admob", "banner2", [](S& s) -> std::string& { return s.admob.banner2; }, kAdmobUnit},
        {"admob", "native", [](S& s) -> std::string& { return s.admob.native; }, kAdmobUnit},
        {"applovin",
         "accountName",
         [](S& s) -> std::string& { return s.applovin.accountName; },
         {ServiceIds::IsLabel, "a name of 1 to 64 characters"}},
        {"applovin",
         "sdkKey",
         [](S& s) -> std::string& { return s.applovin.sdkKey; },
         {ServiceIds::IsAppLovinSdkKey, "an AppLovin SDK key (86 letters, digits and underscores)"}},
        {"applovin", "interstitial", [](S& s) -> std::string& { return s.applovin.interstitial; }, kAppLovinUnit},
        {"applovin", "banner", [](S& s) -> std::string& { return s.applovin.banner; }, kAppLovinUnit},
        {"applovin", "banner2", [](S& s) -> std::string& { return s.applovin.banner2; }, kAppLovinUnit},
        {"applovin", "native", [](S& s) -> std::string& { return s.applovin.native; }, kAppLovinUnit},
        {"levelplay",
         "appKey",
         [](S& s) -> std::string& { return s.levelplay.appKey; },
         {ServiceIds::IsLevelPlayAppKey, "a LevelPlay application key (9 hexadecimal digits)"}},
        {"tenjin",
         "sdkKey",
         [](S& s) -> std::string& { return s.tenjin.sdkKey; },
         {ServiceIds::IsTenjinSdkKey, "a Tenjin SDK key (32 upper-case letters and digits)"}},
        {"", "jsonLink", [](S& s) -> std::string& { return s.jsonLink; }, kAddress},
        {"", "videoDescriptorUrl", [](S& s) -> std::string& { return s.videoDescriptorUrl; }, kAddress},
        {"", "ipEchoUrl", [](S& s) -> std::string& { return s.ipEchoUrl; }, kAddress},
        {"", "geolocationUrl", [](S& s) -> std::string& { return s.geolocationUrl; }, kAddress},
        {"", "connectivityUrl", [](S& s) -> std::string& { return s.connectivityUrl; }, kAddress},
        {"", "storeWebUrl", [](S& s) -> std::string& { return s.storeWebUrl; }, kAddress},
        {"", "developerPageUrl", [](S& s) -> std::string& { return s.developerPageUrl; }, kAddress},
        {"", "privacyPolicyUrl", [](S& s) -> std::string& { return s.privacyPolicyUrl; }, kAddress},
        // The common form of the promotion descriptor address; the per-slot form is read apart.
        {"", "crossPromoDescriptorUrl", [](S& s) -> std::string& { return s.crossPromoDescriptorUrl; }, kAddress},
    }};
    return fields;
}

// The promotion slot kinds a descriptor address may be given for.
constexpr std::array<std::string_view, 8> kSlotKinds = {"TopBanner", "SecondBanner", "Icon",    "Big",
                                                        "Native",    "InhouseAd",    "AppOpen", "LevelAd"};

// The result points into the static table and stays valid for the whole run; nullptr means that
// the group has no such member. A grouped name is not found at the top level: "appId" matches with
// group "admob" but not with "".
const Field* FindField(std::string_view group, std::string_view name) {
    for (const Field& f : Fields())
        if (group == f.group && name == f.name) return &f;
    return nullptr;
}

bool IsGroup(std::string_view name) {
    for (const Field& f : Fields())
        if (name == f.group && *f.group) return true;
    return false;
}

// On failure the target keeps the value it had from the base settings. The error names the member
// and the expected form but not the text found, since that text may be a key.
void ReadString(const Json& value, const Field& f, const std::string& member, S& out, std::vector<std::string>& errors) {
    if (!value.is_string()) {
        errors.push_back(member + ": must be a string");
        return;
    }
    const std::string& text = value.get_ref<const std::string&>();
    if (!f.form.check(text)) {
        errors.push_back(member + ": not " + std::string(f.form.what));
        return;
    }
    f.ref(out) = text;
}

void ReadCrossPromo(const Json& value, S& out, std::vector<std::string>& errors) {
    const std::string member = "crossPromoDescriptorUrl";
    if (value.is_string()) {
        // The lookup cannot give nullptr, because the table has an entry of exactly this name.
        // Removing that entry would break this line.
        ReadString(value, *FindField("", "crossPromoDescriptorUrl"), member, out, errors);
        return;
    }
    if (!value.is_object()) {
        errors.push_back(member + ": must be a string or an object of slot kind to address");
        return;
    }
    // Slots are merged one by one into the map, so those that the document leaves out keep their
    // base address. A bad slot is reported and skipped while the others are still read.
    for (const auto& [slot, address] : value.items()) {
        const std::string name = member + "." + slot;
        bool known = false;
        for (std::string_view kind : kSlotKinds) known = known || kind == slot;
        if (!known) {
            errors.push_back(name + ": unknown slot kind");
            continue;
        }
        if (!address.is_string() || !IsAddress(address.get_ref<const std::string&>())) {
            errors.push_back(name + ": not " + std::string(kAddress.what));
            continue;
        }
        // An empty address is stored too, and it counts as given: CrossPromoDescriptorFor then
        // returns empty for that slot and does not fall back to the common address.
        out.crossPromoDescriptorUrls[slot] = address.get<std::string>();
    }
}

} // namespace

std::string ServiceSettings::CrossPromoDescriptorFor(std::string_view slot) const {
    // The map compares std::string keys, so the view has to be copied for the lookup. A slot
    // without an entry gets the common address, which may itself be empty.
    if (auto it = crossPromoDescriptorUrls.find(std::string(slot)); it != crossPromoDescriptorUrls.end()) return it->second;
    return crossPromoDescriptorUrl;
}

namespace {
// The one instance, built empty on first use. SetCurrent assigns into it, so a reference obtained
// earlier from Current() stays valid and shows the new values.
ServiceSettings& CurrentSettings() {
    static ServiceSettings settings;
    return settings;
}
} // namespace

const ServiceSettings& ServiceSettings::Current() { return CurrentSettings(); }
void ServiceSettings::SetCurrent(ServiceSettings settings) { CurrentSettings() = std::move(settings); }

ServiceSettingsResult ParseServiceSettings(std::string_view text, const ServiceSettings& base) {
    ServiceSettingsResult result;
    // Starting from a copy of base is what lets members absent from the document stay as they
    // were. After errors the copy may hold a mix of old and new values, so callers must test ok()
    // before using it.
    result.settings = base;
    S& out = result.settings;
    auto& errors = result.errors;
    // The false turns exceptions off: bad JSON comes back as a discarded value, tested next.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back("(document): not valid JSON");
        return result;
    }
    if (!doc.is_object()) {
        errors.push_back("(document): must be a JSON object");
        return result;
    }
    for (const auto& [key, value] : doc.items()) {
        // Has to come before the FindField branch. The table also holds this name, and that branch
        // would refuse the per-slot object as not being a string.
        if (key == "crossPromoDescriptorUrl") {
            ReadCrossPromo(value, out, errors);
        } else if (key == "bundle") {
            // Read as 64 bits so that 2147483648 is seen as too large instead of wrapping in an
            // int. A number beyond the signed 64-bit range turns negative in the conversion and is
            // refused as well. 1.0 fails because it is not an integer in JSON terms.
            if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > std::numeric_limits<int>::max())
                errors.push_back("bundle: must be a whole number from 0 to 2147483647");
            else
                out.bundle = static_cast<int>(value.get<int64_t>());
        } else if (IsGroup(key)) {
            if (!value.is_object()) {
                errors.push_back(key + ": must be an object");
                continue;
            }
            for (const auto& [name, inner] : value.items()) {
                const Field* f = FindField(key, name);
                if (!f)
                    errors.push_back(key + "." + name + ": unknown member");
                else
                    ReadString(inner, *f, key + "." + name, out, errors);
            }
        } else if (const Field* f = FindField("", key)) {
            ReadString(value, *f, key, out, errors);
        } else {
            errors.push_back(key + ": unknown member");
        }
    }
    return result;
}

ServiceSettingsResult LoadServiceSettings(const std::filesystem::path& shipped,
                                          const std::optional<std::filesystem::path>& override) {
    ServiceSettingsResult result;
    // Reads one file over what result.settings holds so far, and takes it over whole or not at
    // all: a single error in a file leaves the settings as they were before it.
    auto readOne = [&](const std::filesystem::path& file) {
        const auto text = FileUtil::ReadFile(file, kMaxFileBytes);
        if (!text) {
            result.errors.push_back(file.string() + ": cannot be read (missing, not a file or over 1 MiB)");
            return;
        }
        ServiceSettingsResult one = ParseServiceSettings(*text, result.settings);
        for (const std::string& e : one.errors) result.errors.push_back(file.string() + ": " + e);
        if (one.ok()) result.settings = std::move(one.settings);
    };
    readOne(shipped);
    // The override is read only when the shipped file had no errors. If the override then fails,
    // the settings still hold the shipped values, but ok() is false.
    if (result.ok() && override) readOne(*override);
    return result;
}

} // namespace hideout
