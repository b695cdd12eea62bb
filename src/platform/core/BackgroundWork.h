#pragma once
#include <future>

namespace hideout {

// How work handed off the main thread is started: on a helper thread where the build has
// threads; on the web, which runs none, deferred to the moment its result is first asked for.
class BackgroundWork {
public:
    static std::launch Launch();
};

} // namespace hideout
