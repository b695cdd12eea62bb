/*
 * Scans for the first NUL byte and reports its position counted from one.
 */
#include "platform/core/JsonText.h"

namespace hideout {

std::string JsonText::Problem(std::string_view text) {
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) return "a NUL byte at byte " + std::to_string(nul + 1);
    return {};
}

} // namespace hideout
