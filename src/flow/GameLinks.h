#pragma once
#include <string>

#include "platform/net/ServiceSettings.h"

namespace hideout {

// Pages the menus open with the system browser, from the build's service settings (empty when
// none is configured: the link is then not opened).
struct GameLinks {
    static std::string PrivacyPolicy() { return ServiceSettings::Current().privacyPolicyUrl; }
    static std::string DeveloperPage() { return ServiceSettings::Current().developerPageUrl; }
};

} // namespace hideout
