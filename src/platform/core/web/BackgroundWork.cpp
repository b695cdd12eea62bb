// The web build runs no threads: background work runs on the main thread when its result is
// first asked for.
#include "platform/core/BackgroundWork.h"

namespace hideout {

std::launch BackgroundWork::Launch() { return std::launch::deferred; }

} // namespace hideout
