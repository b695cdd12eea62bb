/*
 * Runs queued jobs in order on one worker; the mutex guards the queue and stop flag, wake_ rouses
 * the worker and idle_ rouses Finish.
 */
#include "platform/render/ThreadedPictureDecoder.h"

namespace hideout {

// Waits for the job in hand to end; jobs queued behind it are left undone.
ThreadedPictureDecoder::~ThreadedPictureDecoder() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void ThreadedPictureDecoder::Start(std::shared_ptr<PictureJob> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
}

void ThreadedPictureDecoder::Finish() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty(); });
}

void ThreadedPictureDecoder::Run() {
    for (;;) {
        std::shared_ptr<PictureJob> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            // Stays queued while it advances outside the lock, so Start isn't held up and Finish
            // still waits for it.
            job = jobs_.front();
        }
        while (!job->Advance()) {
        }
        {
            std::lock_guard lock(mutex_);
            jobs_.pop_front();
        }
        idle_.notify_all();
    }
}

} // namespace hideout
