#pragma once
#include <string>

#include "platform/net/WebRequests.h"

namespace hideout {

// What both request backends (libcurl on the desktop, the browser's fetch on the web) share: the
// check of an address before it is fetched, the time limit, and the trace of a finished request.
class WebRequestChecks {
public:
    // Why a new address (the first or a redirect's) may not be fetched; empty when it may.
    static std::string AddressRefusal(const std::string& url);
    // The request's total time limit in seconds; the default for a value that is no time.
    static double TotalSeconds(const WebRequestOptions& options);
    // The error of a request that ran out of time.
    static std::string TimeLimitError(const WebRequestOptions& options);
    // The error of a body past its cap.
    static std::string OverCapError(const WebRequestOptions& options);
    // A finished request as "web_request" (host, path without query, status, bytes, ms, error).
    static void Trace(const std::string& requestedUrl, const WebResponse& response);
    // The response of a request that is not done yet.
    static const WebResponse& NotDone();
};

} // namespace hideout
