#pragma once
#include <string_view>

namespace hideout {

// Checks of downloaded media before they are kept.
class MediaProbe {
public:
    // True when the bytes open as a container holding at least one video stream that a decoder
    // of this build can decode.
    static bool HasVideoStream(std::string_view bytes);
};

} // namespace hideout
