#include "crosspromo/CatalogueDownloads.h"

namespace hideout {

// Made after the web requests, so destroyed before them.
CatalogueDownloads::CatalogueDownloads(Engine& engine) : web_(engine.Service<WebRequests>()) {}

WebRequest CatalogueDownloads::RequestFor(const std::string& url) {
    auto it = requests_.find(url);
    if (it == requests_.end()) {
        WebRequestOptions options;
        options.maxBytes = WebRequestOptions::kJsonMaxBytes;
        it = requests_.emplace(url, web_.Get(url, options)).first;
    }
    return it->second;
}

Task<WebResponse> CatalogueDownloads::Fetch(std::string url) {
    const WebRequest request = Engine::Current().Service<CatalogueDownloads>().RequestFor(url);
    // A named awaiter: the compiler mishandles captures held by a temporary one.
    WaitUntil done([request] { return request.isDone(); });
    co_await done;
    co_return request.response();
}

} // namespace hideout
