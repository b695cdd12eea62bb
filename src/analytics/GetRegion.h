#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace hideout {

// Finds out once per start whether the device is in mainland China, Hong Kong or Macao, or in
// Russia: the public address from the IP-echo service, then its country from the geolocation
// service (both addresses from the build settings). Stores "IsChina" (0 after a failed lookup)
// and "IsRussia" (left as it was after a failed lookup); traced as "region".
class GetRegion : public Component {
public:
    // The part of the geolocation answer that is read.
    struct IpApiData {
        std::string country_code;
    };

    // Time limits of each request.
    double connectTimeoutSeconds = 5.0;
    double totalTimeoutSeconds = 20.0;

    // The trimmed text if it is a literal IPv4 or IPv6 address; nullopt otherwise.
    static std::optional<std::string> ParseAddress(std::string_view body);
    // The answer's "country_code" when it is two ASCII letters, empty when absent or anything
    // else; nullopt when the answer is not a JSON object.
    static std::optional<IpApiData> ParseAnswer(std::string_view body);
    // The echo request ("?format=text" on the service's address) and the geolocation request
    // (the address as one more path segment).
    static std::string EchoUrl(std::string_view service);
    static std::string GeolocationUrl(std::string_view service, std::string_view ip);

    bool done() const { return done_; }

protected:
    void Start() override;

private:
    Task<void> CheckChinaOrSAR();
    void Failed(const char* prefix, const std::string& error);

    bool done_ = false;
};

} // namespace hideout
