#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Color32.h"

namespace hideout {

// PNG/JPEG decoding and PNG encoding on stb. Pixels here are in file order: top row first.
class ImageCodec {
public:
    static constexpr int kMaxDecodeSize = 4096;

    struct Image {
        int width = 0;
        int height = 0;
        std::vector<Color32> pixels; // top row first
    };

    // False (with `error`) for undecodable data or an image wider or higher than kMaxDecodeSize;
    // the size is checked before anything is decoded.
    static bool Decode(const std::string& bytes, Image& out, std::string* error);
    // 3 or 4 channels of bytes per pixel, rows top first. Empty on failure.
    static std::string EncodePng(int width, int height, int channels, const std::uint8_t* rows);
};

} // namespace hideout
