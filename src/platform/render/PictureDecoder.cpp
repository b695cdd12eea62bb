/*
 * Carries one picture from file to pixels in separate steps: each Advance call runs the stage in
 * stage_ and sets the next, so a caller can spread the work over many calls or loop until it
 * returns true. Both endings, success and Fail, set done_ last with release order, which pairs
 * with the acquire load in done(), so a thread that sees it set also sees the finished result.
 */
#include "platform/render/PictureDecoder.h"

#include <algorithm>
#include <utility>

#include "platform/core/FileUtil.h"
#include "platform/render/ImageCodec.h"

namespace hideout {
namespace {

// Bounds the last stage: a picture 300 rows high takes three calls, of 128, 128 and 44 rows.
constexpr int kRowsPerStep = 128;

} // namespace

PictureJob::PictureJob(std::filesystem::path file, size_t maxBytes, int maxSide)
    : file(std::move(file)), maxBytes(maxBytes), maxSide(maxSide) {}

// Returns true so that Advance can return it directly as "job done".
bool PictureJob::Fail(std::string why) {
    ok_ = false;
    error_ = std::move(why);
    bytes_.clear();
    decoded_.clear();
    pixels_.clear();
    done_.store(true, std::memory_order_release);
    return true;
}

bool PictureJob::Advance() {
    if (done()) return true;
    switch (stage_) {
        case Stage::Read: {
            FileUtil::ReadError error;
            auto bytes = FileUtil::ReadFile(file, maxBytes, &error);
            if (!bytes) return Fail(error.message.empty() ? "cannot be read" : error.message);
            bytes_ = std::move(*bytes);
            stage_ = Stage::Header;
            return false;
        }
        case Stage::Header: {
            std::string why;
            if (!ImageCodec::ReadHeader(bytes_, width_, height_, &why, maxSide)) return Fail(why);
            stage_ = Stage::Decode;
            return false;
        }
        case Stage::Decode: {
            ImageCodec::Image image;
            std::string why;
            if (!ImageCodec::Decode(bytes_, image, &why, maxSide)) return Fail(why);
            bytes_.clear();
            bytes_.shrink_to_fit();
            width_ = image.width;
            height_ = image.height;
            decoded_ = std::move(image.pixels);
            pixels_.resize(decoded_.size());
            stage_ = Stage::Rows;
            return false;
        }
        case Stage::Rows: {
            const int end = std::min(height_, row_ + kRowsPerStep);
            const auto w = static_cast<std::ptrdiff_t>(width_);
            // Output row 0 takes the last decoded row: with height 4, rows 0 to 3 come from
            // decoded rows 3, 2, 1, 0.
            for (; row_ < end; ++row_)
                std::copy_n(decoded_.begin() + (height_ - 1 - row_) * w, width_, pixels_.begin() + row_ * w);
            if (row_ < height_) return false;
            decoded_.clear();
            decoded_.shrink_to_fit();
            ok_ = true;
            done_.store(true, std::memory_order_release);
            return true;
        }
    }
    return Fail("unknown step");
}

} // namespace hideout
