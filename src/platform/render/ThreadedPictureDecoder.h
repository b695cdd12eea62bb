#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/render/PictureDecoder.h"

namespace hideout {

// Decodes pictures one after another on a worker thread of its own, started with the first job.
class ThreadedPictureDecoder final : public PictureDecoder {
public:
    ThreadedPictureDecoder() = default;
    ~ThreadedPictureDecoder() override;
    ThreadedPictureDecoder(const ThreadedPictureDecoder&) = delete;
    ThreadedPictureDecoder& operator=(const ThreadedPictureDecoder&) = delete;

    void Start(std::shared_ptr<PictureJob> job) override;
    void Step() override {}
    void Finish() override;

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::shared_ptr<PictureJob>> jobs_; // not yet done, the one in hand first
    bool stop_ = false;
    std::thread worker_;
};

} // namespace hideout
