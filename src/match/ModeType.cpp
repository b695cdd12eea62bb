/*
 * Gives each mode its enumerator's name as text; a value outside the enum, such as 7, gives
 * "Unknown".
 */
#include "match/ModeType.h"

namespace hideout {

const char* ModeTypeName(ModeType type) {
    switch (type) {
        case ModeType::CharController:
            return "CharController";
        case ModeType::CharPlacement:
            return "CharPlacement";
        case ModeType::CharPaint:
            return "CharPaint";
    }
    return "Unknown";
}

} // namespace hideout
