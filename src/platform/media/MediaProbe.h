#pragma once
#include <string_view>

namespace hideout {

// Checks of downloaded media before they are kept.
class MediaProbe {
public:
    // True when the bytes open as an MP4-family file holding a video stream with a size that a
    // decoder of this build can decode. Pictures (which FFmpeg also opens) are not videos.
    static bool HasVideoStream(std::string_view bytes);
};

} // namespace hideout
