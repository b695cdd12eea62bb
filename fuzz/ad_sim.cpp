// The simulated ad networks' knobs file (--ad-sim) through ParseAdSimSettings. What it accepts must
// hold, for every network and format, the value the document names (a named network over "*") and
// the default elsewhere, each within its documented range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/AdSimSettings.h"

namespace {

using namespace hideout;
using Json = nlohmann::json;

void Expect(bool holds) {
    if (!holds) std::abort();
}

// The document's value of `key` for this network and format: the named network's, else "*"'s.
const Json* Named(const Json& doc, std::string_view network, std::string_view format, const char* key) {
    for (const std::string& layer : {std::string(network), std::string("*")}) {
        const auto n = doc.find(layer);
        if (n == doc.end()) continue;
        if (format.empty()) {
            if (const auto v = n->find(key); v != n->end()) return &*v;
            continue;
        }
        const auto f = n->find(std::string(format));
        if (f == n->end()) continue;
        if (const auto v = f->find(key); v != f->end()) return &*v;
    }
    return nullptr;
}

void ExpectNumber(const Json* v, double knob, double fallback, double min, double max) {
    Expect(std::isfinite(knob) && knob >= min && knob <= max);
    Expect(knob == (v ? v->get<double>() : fallback));
}

void CheckAccepted(const Json& doc, const AdSimSettings& s) {
    const AdFormatKnobs defaults;
    for (AdNetwork n : {AdNetwork::Admob, AdNetwork::Max, AdNetwork::LevelPlay}) {
        const std::string_view name = AdNetworkName(n);
        const Json* fails = Named(doc, name, {}, "startFails");
        Expect(s.Of(n).startFails == (fails ? fails->get<bool>() : false));
        const Json* consent = Named(doc, name, {}, "consent");
        if (n != AdNetwork::Admob && consent && doc.contains(std::string(name))) {
            // A named network other than AdMob takes no consent member; only "*" may carry it.
            Expect(!doc.at(std::string(name)).contains("consent"));
        }
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::Mrec, AdFormat::Native,
                           AdFormat::AppOpen}) {
            const std::string_view format = AdFormatName(f);
            const AdFormatKnobs& k = s.Of(n, f);
            ExpectNumber(Named(doc, name, format, "fill"), k.fill, defaults.fill, 0, 1);
            ExpectNumber(Named(doc, name, format, "latency"), k.latency, defaults.latency, 0, 60);
            ExpectNumber(Named(doc, name, format, "show"), k.show, defaults.show, 0, 120);
            ExpectNumber(Named(doc, name, format, "revenue"), k.revenue, defaults.revenue, 0, 1000);
            ExpectNumber(Named(doc, name, format, "failCode"), k.failCode, defaults.failCode, -100000, 100000);
            if (f != AdFormat::Rewarded) Expect(k.reward == defaults.reward);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const AdSimSettingsResult result = ParseAdSimSettings(text);
    for (const std::string& e : result.errors) Expect(!e.empty());
    if (!result.ok()) return 0;
    const Json doc = Json::parse(text, nullptr, false);
    Expect(doc.is_object());
    CheckAccepted(doc, result.settings);
    return 0;
}
