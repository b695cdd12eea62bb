#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Task.h"
#include "platform/net/WebRequests.h"

namespace hideout {

// The catalogue descriptors of one start: each address is downloaded once, and every slot (and the
// video catalogue) that asks for it waits for that one request and reads its answer, a failure
// included. The engine's web requests live on, so a slot that goes away stops nobody's wait.
class CatalogueDownloads final : public EngineService {
public:
    explicit CatalogueDownloads(Engine& engine);

    // co_await CatalogueDownloads::Fetch(url) gives this start's answer for `url`.
    static Task<WebResponse> Fetch(std::string url);

private:
    WebRequest RequestFor(const std::string& url);

    WebRequests& web_;
    std::map<std::string, WebRequest, std::less<>> requests_;
};

} // namespace hideout
