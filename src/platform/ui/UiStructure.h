#pragma once
#include <cstdint>

namespace hideout {

// Counts changes to which interface components exist. Every component type that rect transforms
// cache (rect transforms, canvases, graphics, groups, masks, layout parts) bumps it when it is made
// and when it is freed, so a cache stamped with the current value cannot hold a freed component.
class UiStructure {
public:
    static uint64_t generation() { return generation_; }
    static void Changed() { ++generation_; }

private:
    inline static uint64_t generation_ = 1;
};

} // namespace hideout
