/*
 * Writes ad revenue to the trace and keeps one registered analytics object paired with an owner,
 * so a lookup returns that object or a default one.
 */
#include "ads/AnalyticsSeam.h"

#include "platform/core/Ref.h"
#include "platform/core/Trace.h"

namespace hideout {
namespace {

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
    static AnalyticsSeam none;
    Registration& r = Registered();
    // The raw pointer cannot tell whether its object still exists, so the owner reference is
    // tested first.
    return r.owner && r.analytics ? *r.analytics : none;
}

void AnalyticsSeam::Use(Component* owner, AnalyticsSeam* analytics) {
    // Replaces the earlier registration as a whole; a null owner leads Current() back to the
    // default.
    Registered() = {Ref<Component>(owner), owner ? analytics : nullptr};
}

} // namespace hideout
