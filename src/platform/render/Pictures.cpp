/*
 * Turns picture files into textures without decoding them in the caller: Load queues a job with
 * the decoder and returns a handle, and Poll, hooked into the input phase, makes the texture or
 * stores the error once the job is done. Handle and pending list share one State, so a load
 * completes even when its handle is dropped.
 */
#include "platform/render/Pictures.h"

#include <algorithm>
#include <utility>

#include "platform/core/Time.h"
#include "platform/render/PictureDecoder.h"
#include "platform/render/SteppedPictureDecoder.h"
#include "platform/render/ThreadedPictureDecoder.h"

namespace hideout {

// The decoder is given only the job; the other fields are written by Load and Poll, so handles can
// read them without locking.
struct PictureRequest::State {
    std::shared_ptr<PictureJob> job;
    int64_t issuedFrame = 0;
    bool done = false;
    std::shared_ptr<Texture2D> texture;
    std::string error;
};

namespace {

// Process-wide settings, given by the runner or a test before the engine.
#if defined(__EMSCRIPTEN__)
// The web build runs no threads: pictures are decoded in steps on the main loop.
Pictures::Decoding decoding = Pictures::Decoding::MainLoop;
#else
Pictures::Decoding decoding = Pictures::Decoding::WorkerThread;
#endif
bool waitForDecoding = true;

} // namespace

bool PictureRequest::isDone() const { return !state_ || state_->done; }

std::shared_ptr<Texture2D> PictureRequest::texture() const { return state_ && state_->done ? state_->texture : nullptr; }

std::string PictureRequest::error() const {
    if (!state_) return "no file";
    return state_->done ? state_->error : std::string();
}

void Pictures::SetDecoding(Decoding d) { decoding = d; }

void Pictures::SetWaitForDecoding(bool wait) { waitForDecoding = wait; }

Pictures::Pictures(Engine& engine) : engine_(engine) {
    if (decoding == Decoding::MainLoop)
        decoder_ = std::make_unique<SteppedPictureDecoder>();
    else
        decoder_ = std::make_unique<ThreadedPictureDecoder>();
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { Poll(); }, -400);
}

Pictures::~Pictures() {
    // Unhooked first, so that Poll cannot run once the decoder is gone.
    engine_.RemoveHook(hook_);
    decoder_.reset(); // the worker ends before the jobs go
}

PictureRequest Pictures::Load(std::filesystem::path file, const PictureLimits& limits) {
    if (file.empty()) return PictureRequest();
    auto state = std::make_shared<PictureRequest::State>();
    state->job = std::make_shared<PictureJob>(std::move(file), limits.maxBytes, limits.maxSide);
    state->issuedFrame = Time::frameCount();
    pending_.push_back(state);
    decoder_->Start(state->job);
    return PictureRequest(state);
}

Task<std::shared_ptr<Texture2D>> Pictures::Fetch(std::filesystem::path file, PictureLimits limits) {
    const PictureRequest request = Current().Load(std::move(file), limits);
    WaitUntil done([request] { return request.isDone(); });
    co_await done;
    co_return request.texture();
}

void Pictures::Poll() {
    if (pending_.empty()) return;
    decoder_->Step();
    const int64_t frame = Time::frameCount();
    // A load issued on frame 10 is not due before frame 11, even if its decoding ends at once.
    const auto due = [frame](const auto& s) { return s->issuedFrame < frame; };
    // Finish waits for every started job, so it is called only when a due one is still unfinished.
    if (waitForDecoding && std::any_of(pending_.begin(), pending_.end(), [&](const auto& s) { return due(s) && !s->job->done(); }))
        decoder_->Finish();
    std::erase_if(pending_, [&](const std::shared_ptr<PictureRequest::State>& s) {
        if (!due(s) || !s->job->done()) return false;
        if (s->job->ok()) {
            // The 1x1 size is provisional; LoadPixels is given the real one.
            s->texture = std::make_shared<Texture2D>(1, 1);
            s->texture->LoadPixels(s->job->width(), s->job->height(), std::move(s->job->pixels()));
        } else {
            s->error = s->job->error();
        }
        // Handles may keep the State for long, but the job is of no use once its result is taken.
        s->job.reset();
        s->done = true;
        return true;
    });
}

} // namespace hideout
