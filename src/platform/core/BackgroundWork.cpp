/*
 * Supplies the std::async policy that runs work on another thread.
 */
#include "platform/core/BackgroundWork.h"

namespace hideout {

std::launch BackgroundWork::Launch() { return std::launch::async; }

} // namespace hideout
