#pragma once
#include <cstdint>
#include <string>
#include <string_view>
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

    // The picture's size from its header alone, nothing decoded; false (with `error`) for data of
    // no picture format, or a picture wider or higher than `maxSide`.
    static bool ReadHeader(std::string_view bytes, int& width, int& height, std::string* error, int maxSide = kMaxDecodeSize);
    // False (with `error`) for undecodable data or an image wider or higher than `maxSide` (at most
    // kMaxDecodeSize); the size is checked from the header before anything is decoded.
    static bool Decode(std::string_view bytes, Image& out, std::string* error, int maxSide = kMaxDecodeSize);
    // 3 or 4 channels of bytes per pixel, rows top first. Empty on failure.
    static std::string EncodePng(int width, int height, int channels, const std::uint8_t* rows);
};

} // namespace hideout
