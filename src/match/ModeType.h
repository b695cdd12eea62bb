#pragma once
#include <cstdint>

namespace hideout {

// The player's mode in a match.
enum class ModeType : int32_t {
    CharController = 0, // walk, run, jump and strike poses
    CharPlacement = 1,  // the placement camera drags the character against walls
    CharPaint = 2,      // the orbit camera circles the character and the brush paints it
};

const char* ModeTypeName(ModeType type);

} // namespace hideout
