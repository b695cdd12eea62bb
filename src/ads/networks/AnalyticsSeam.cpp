#include "ads/AnalyticsSeam.h"

#include "analytics/FirebaseAnalytic.h"
#include "analytics/TenjinAnalytics.h"
#include "platform/core/Ref.h"
#include "platform/core/Trace.h"

namespace hideout {
namespace {

// The game's analytics components, each skipped when absent.
class LiveAnalytics final : public AnalyticsSeam {
public:
    void LogRevenue(const std::vector<RevenueParameter>& parameters) override {
        FirebaseAnalytic* firebase = FirebaseAnalytic::Instance();
        if (!firebase) return;
        std::vector<AnalyticsParameter> converted;
        converted.reserve(parameters.size());
        for (const auto& [name, value] : parameters) {
            AnalyticsParameter p;
            p.name = name;
            if (const auto* text = std::get_if<std::string>(&value))
                p.value = *text;
            else
                p.value = std::get<double>(value);
            converted.push_back(std::move(p));
        }
        firebase->LogRevenue(converted);
    }
    void SubscribeAppLovinImpressions() override {
        if (TenjinAnalytics* t = TenjinAnalytics::Instance()) t->SubscribeAppLovinImpressions();
    }
    void SubscribeLevelPlayImpressions() override {
        if (TenjinAnalytics* t = TenjinAnalytics::Instance()) t->SubscribeLevelPlayImpressions();
    }
    void AdMobImpression(const std::string& json) override {
        if (TenjinAnalytics* t = TenjinAnalytics::Instance()) t->AdMobImpression(json);
    }
};

struct Registration {
    Ref<Component> owner;
    AnalyticsSeam* analytics = nullptr;
};
Registration& Registered() {
    static Registration registration;
    return registration;
}

} // namespace

void AnalyticsSeam::RecordRevenue(std::string_view network, std::string_view kind, double value, std::string_view currency,
                                  std::string_view precision) {
    Trace::Emit("ad_revenue", {{"network", network},
                               {"kind", kind},
                               {"value", Trace::Round(value, 6)},
                               {"currency", currency},
                               {"precision", precision}});
}

AnalyticsSeam& AnalyticsSeam::Current() {
    static LiveAnalytics live;
    Registration& r = Registered();
    return r.owner && r.analytics ? *r.analytics : live;
}

void AnalyticsSeam::Use(Component* owner, AnalyticsSeam* analytics) {
    Registered() = {Ref<Component>(owner), owner ? analytics : nullptr};
}

} // namespace hideout
