/*
 * Reads image sizes, decodes images to RGBA and writes PNGs, all through stb. Decode goes through
 * ReadHeader first, so an oversized picture is refused before memory for its pixels is allocated.
 * Failures come back as false with a reason, or as an empty string from the encoder, and the
 * caller's outputs are written only on success.
 */
#include "platform/render/ImageCodec.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace hideout {

bool ImageCodec::ReadHeader(std::string_view bytes, int& width, int& height, std::string* error, int maxSide) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (bytes.empty()) return fail("no image data");
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("image data too large");
    // Callers can lower the limit but not raise it: 8192 still gives 4096.
    maxSide = std::min(maxSide, kMaxDecodeSize);
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &comp))
        return fail(std::string("not an image: ") + stbi_failure_reason());
    if (w <= 0 || h <= 0) return fail("empty image");
    if (w > maxSide || h > maxSide)
        return fail("image of " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " + std::to_string(maxSide) + "x" +
                    std::to_string(maxSide));
    width = w;
    height = h;
    return true;
}

bool ImageCodec::Decode(std::string_view bytes, Image& out, std::string* error, int maxSide) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    int w = 0, h = 0, comp = 0;
    if (!ReadHeader(bytes, w, h, error, maxSide)) return false;
    int dw = 0, dh = 0;
    // The final 4 makes stb return four channels whatever the file holds; comp receives the file's
    // own count. At the largest size this is 4096 * 4096 * 4 bytes, or 64 MiB.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &dw,
                                            &dh, &comp, 4);
    if (!pixels) return fail(std::string("cannot decode image: ") + stbi_failure_reason());
    // The copy below is sized from the header, so a smaller decoded picture would be read past its
    // end.
    if (dw != w || dh != h) {
        stbi_image_free(pixels);
        return fail("image size changed while decoding");
    }
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Relies on Color32 being four packed bytes in r, g, b, a order.
    std::memcpy(out.pixels.data(), pixels, out.pixels.size() * 4);
    stbi_image_free(pixels);
    return true;
}

namespace {
// stb may deliver the file in several pieces, so each call appends to the string.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
} // namespace

std::string ImageCodec::EncodePng(int width, int height, int channels, const std::uint8_t* rows) {
    std::string out;
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) || !rows) return out;
    // Rows must be packed without padding, as the stride is width * channels. Clearing on failure
    // drops any partial output.
    if (!stbi_write_png_to_func(AppendBytes, &out, width, height, channels, rows, width * channels)) out.clear();
    return out;
}

} // namespace hideout
