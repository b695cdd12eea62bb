// The web build's video player: the browser's decoder is not wired in yet, so preparing fails on
// the next frame with an error, and the owner falls back to its picture.
#include "platform/media/VideoPlayer.h"

#include "platform/core/Log.h"

namespace hideout {

VideoPlayer::~VideoPlayer() { Stop(); }

void VideoPlayer::Prepare() {
    Stop();
    preparing_ = true;
    finished_ = false;
    time_ = 0;
    framesShown_ = 0;
    frameCount_ = 0;
    frameRate_ = 0;
}

void VideoPlayer::Play() {
    if (!preparing_) Prepare();
    playAfterPrepare_ = true;
}

void VideoPlayer::Stop() { preparing_ = prepared_ = playing_ = playAfterPrepare_ = false; }

void VideoPlayer::Update() {
    if (!preparing_) return;
    Stop();
    const std::string error = "video is not on the web build yet";
    Log::Warning("VideoPlayer: " + error);
    if (errorReceived) errorReceived(*this, error);
}

void VideoPlayer::Upload(Frame&) {}

void VideoPlayer::Decode(std::string, std::shared_ptr<Shared>) {}

} // namespace hideout
