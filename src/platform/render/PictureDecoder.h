#pragma once
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color32.h"

namespace hideout {

// One picture file to decode, shared by the engine's Pictures service and a decoder. The decoder
// works through it in steps (Advance); the service reads the result once `done` is set.
class PictureJob {
public:
    PictureJob(std::filesystem::path file, size_t maxBytes, int maxSide);

    // Does the next step: read the file, read its header, decode it, then turn its rows over a band
    // at a time (a texture's row 0 is the bottom one). True once the job is done, well or not.
    bool Advance();

    const std::filesystem::path file;
    const size_t maxBytes; // larger files are refused unread
    const int maxSide;     // larger pictures are refused from their header, before decoding

    // The result, to be read once done().
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::vector<Color32>& pixels() { return pixels_; } // bottom row first
    bool done() const { return done_.load(std::memory_order_acquire); }

private:
    enum class Stage { Read, Header, Decode, Rows };
    bool Fail(std::string why);

    Stage stage_ = Stage::Read;
    std::string bytes_;
    std::vector<Color32> decoded_; // top row first, as in the file
    int row_ = 0;
    bool ok_ = false;
    std::string error_;
    int width_ = 0, height_ = 0;
    std::vector<Color32> pixels_;
    std::atomic<bool> done_{false};
};

// How the engine decodes pictures, off the frame: on a worker thread, or, for a build without
// threads, in small steps on the main loop.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    // Takes a job to work through.
    virtual void Start(std::shared_ptr<PictureJob> job) = 0;
    // Called once a frame on the main thread: a decoder that works on the main loop does a bounded
    // share of its work here.
    virtual void Step() = 0;
    // Returns once every job started is done.
    virtual void Finish() = 0;
};

} // namespace hideout
