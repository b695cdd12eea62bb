#include "platform/core/StaticReset.h"

#include <vector>

namespace hideout {
namespace {

// A function-local list: registrations run during static initialisation, in any order of files.
std::vector<StaticReset::Fn>& Resets() {
    static std::vector<StaticReset::Fn> resets;
    return resets;
}

} // namespace

bool StaticReset::Register(Fn reset) {
    if (reset) Resets().push_back(reset);
    return true;
}

void StaticReset::RunAll() {
    for (Fn reset : Resets()) reset();
}

} // namespace hideout
