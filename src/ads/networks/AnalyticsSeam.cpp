/*
 * Writes one paid impression to the trace as an ad_revenue event, with the same fields whichever
 * network reports it.
 */
#include "ads/networks/AnalyticsSeam.h"

#include "platform/core/Trace.h"

namespace hideout {

void AnalyticsSeam::RecordRevenue(std::string_view network, std::string_view kind, double value, std::string_view currency,
                                  std::string_view precision) {
    // Six decimals still hold one millionth, AdMob's smallest step.
    Trace::Emit("ad_revenue", {{"network", network},
                               {"kind", kind},
                               {"value", Trace::Round(value, 6)},
                               {"currency", currency},
                               {"precision", precision}});
}

} // namespace hideout
