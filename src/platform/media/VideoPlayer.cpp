/*
 * Decodes a video on a worker thread and shows its frames from the main thread at the pace of real
 * time. Prepare starts Decode, which pushes scaled frames into a short queue in Shared; Update
 * takes the frames that are due and passes the newest to Upload. The two threads meet only in
 * Shared, under its mutex, and wake each other through one condition variable. Stop must join the
 * worker before a new run starts or the player goes away.
 */
#include "platform/media/VideoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include "platform/media/FfmpegLibrary.h"

namespace hideout {
namespace {

// The worker waits once this many frames are queued, which bounds memory however long the video
// is.
constexpr size_t kQueuedFrames = 4;

// Closes whatever the decoder opened, whichever way it leaves.
struct DecoderState {
    const FfmpegLibrary& ff;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // Runs on every early return of Decode, with whatever was opened so far. These FFmpeg calls
    // accept members that are still null.
    ~DecoderState() {
        ff.av_frame_free(&frame);
        ff.av_packet_free(&packet);
        ff.sws_freeContext(scaler);
        ff.avcodec_free_context(&codec);
        ff.avformat_close_input(&format);
    }
};

} // namespace

// Destroying a std::thread that is still joinable would terminate the program.
VideoPlayer::~VideoPlayer() { Stop(); }

void VideoPlayer::Prepare() {
    // Joins the previous worker, as assigning over a running std::thread would terminate the
    // program. The new Shared then starts without frames or flags of the old run.
    Stop();
    shared_ = std::make_shared<Shared>();
    preparing_ = true;
    prepared_ = false;
    finished_ = false;
    time_ = 0;
    framesShown_ = 0;
    frameCount_ = 0;
    frameRate_ = 0;
    // Decode is static and gets its own copies of the path and the shared pointer, so the worker
    // touches no member of this component.
    worker_ = std::thread(&VideoPlayer::Decode, url, shared_);
}

void VideoPlayer::Play() {
    if (prepared_ && !finished_) {
        playing_ = true;
        return;
    }
    // Not prepared yet, or played to its end: (re)open and play from the start.
    if (!preparing_) Prepare();
    // Must follow Prepare, whose call to Stop clears this flag.
    playAfterPrepare_ = true;
}

void VideoPlayer::Stop() {
    if (shared_) {
        {
            // The flag changes under the mutex so that a worker about to wait on a full queue
            // cannot miss it.
            std::lock_guard lock(shared_->mutex);
            shared_->stop = true;
        }
        shared_->wake.notify_all();
    }
    // Blocks until the worker has finished its current FFmpeg call and seen the flag.
    if (worker_.joinable()) worker_.join();
    shared_.reset();
    preparing_ = prepared_ = playing_ = playAfterPrepare_ = false;
}

void VideoPlayer::Update() {
    if (!shared_) return;
    // Stop, called below or from a callback, resets shared_; this copy keeps the state alive until
    // Update returns.
    std::shared_ptr<Shared> s = shared_;
    if (preparing_) {
        bool failed = false, opened = false;
        std::string error;
        {
            // The notice comes on the frame after Prepare, however fast the decoder is, so that a
            // run repeats exactly: opening and the first frame of a short local file take moments.
            std::unique_lock lock(s->mutex);
            s->wake.wait_for(lock, std::chrono::seconds(2),
                             [&] { return s->failed || (s->opened && (!s->frames.empty() || s->ended)); });
            failed = s->failed;
            opened = s->opened && (!s->frames.empty() || s->ended);
            error = s->error;
            frameCount_ = s->frameCount;
            frameRate_ = s->frameRate;
            width_ = s->width;
            height_ = s->height;
        }
        if (failed) {
            // Stops before the notice, so that a handler may call Prepare or Play again without
            // having the new run cancelled.
            Stop();
            Log::Warning("VideoPlayer: " + error);
            if (errorReceived) errorReceived(*this, error);
            return;
        }
        // After a timeout preparing_ stays set, and the next Update waits again.
        if (!opened) return;
        preparing_ = false;
        prepared_ = true;
        if (playAfterPrepare_) playing_ = true;
        playAfterPrepare_ = false;
        // The first frame stands in the texture as soon as the video is prepared.
        Frame first;
        {
            std::lock_guard lock(s->mutex);
            if (!s->frames.empty()) {
                first = std::move(s->frames.front());
                s->frames.pop_front();
            }
        }
        s->wake.notify_all();
        // No pixels means that the stream ended without a single decoded frame.
        if (!first.pixels.empty()) Upload(first);
        if (prepareCompleted) prepareCompleted(*this);
        return;
    }
    if (!playing_) return;
    time_ += Time::unscaledDeltaTime();
    Frame due;
    bool have = false, ended = false;
    {
        std::lock_guard lock(s->mutex);
        // Drops late frames and keeps the newest one due. With frames at 0.04, 0.08 and 0.12 s and
        // time_ at 0.10, the first two leave the queue, only 0.08 is uploaded, and 0.12 stays.
        while (!s->frames.empty() && s->frames.front().pts <= time_) {
            due = std::move(s->frames.front());
            s->frames.pop_front();
            have = true;
        }
        // The worker sets ended while its last frames still wait, so the queue must be empty as
        // well.
        ended = s->ended && s->frames.empty();
    }
    s->wake.notify_all();
    if (have) Upload(due);
    if (ended) {
        // Both flags change before the callback, so that Play called from it sees a finished video
        // and reopens the file.
        playing_ = false;
        finished_ = true;
        if (loopPointReached) loopPointReached(*this);
    }
}

void VideoPlayer::Upload(Frame& frame) {
    if (!targetTexture) {
        targetTexture = std::make_shared<Texture2D>(frame.width, frame.height);
        targetTexture->name = "VideoFrame";
    }
    Texture2D& tex = *targetTexture;
    if (tex.width() == frame.width && tex.height() == frame.height) {
        tex.SetPixels32(frame.pixels);
    } else {
        // A target of another size (a fixed render target) takes the frame scaled to fit.
        std::vector<Color32> out(static_cast<size_t>(tex.width()) * static_cast<size_t>(tex.height()));
        for (int y = 0; y < tex.height(); ++y) {
            // Picks the nearest source row by integer division: for 4 rows shown on 2, rows 0 and
            // 2 are taken. Width and height scale separately, so the aspect ratio is not kept.
            const int sy = std::min(frame.height - 1, y * frame.height / tex.height());
            for (int x = 0; x < tex.width(); ++x) {
                const int sx = std::min(frame.width - 1, x * frame.width / tex.width());
                out[static_cast<size_t>(y) * static_cast<size_t>(tex.width()) + static_cast<size_t>(x)] =
                    frame.pixels[static_cast<size_t>(sy) * static_cast<size_t>(frame.width) + static_cast<size_t>(sx)];
            }
        }
        tex.SetPixels32(out);
    }
    tex.Apply();
    ++framesShown_;
}

void VideoPlayer::Decode(std::string path, std::shared_ptr<Shared> shared) {
    // Publishes the reason under the lock, then wakes an Update that is waiting for the opening.
    auto fail = [&](std::string why) {
        {
            std::lock_guard lock(shared->mutex);
            shared->failed = true;
            shared->error = std::move(why);
        }
        shared->wake.notify_all();
    };
    const FfmpegLibrary* library = FfmpegLibrary::Get();
    if (!library) return fail("cannot open " + path + ": the video libraries are missing");
    const FfmpegLibrary& ff = *library;
    DecoderState d{ff};
    if (ff.avformat_open_input(&d.format, path.c_str(), nullptr, nullptr) != 0) return fail("cannot open " + path);
    if (ff.avformat_find_stream_info(d.format, nullptr) < 0) return fail("no stream information in " + path);
    const AVCodec* codec = nullptr;
    const int index = ff.av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || !codec) return fail("no video stream in " + path);
    AVStream* stream = d.format->streams[index];
    d.codec = ff.avcodec_alloc_context3(codec);
    if (!d.codec || ff.avcodec_parameters_to_context(d.codec, stream->codecpar) < 0 || ff.avcodec_open2(d.codec, codec, nullptr) < 0)
        return fail("cannot decode the video of " + path);
    const int srcW = d.codec->width, srcH = d.codec->height;
    if (srcW <= 0 || srcH <= 0) return fail("the video of " + path + " has no size");
    // Shrinks but never enlarges: 2048x1152 becomes 1024x576, and 320x200 stays. The lower bound
    // of 1 matters for thin videos, as 4096x2 would otherwise get a height of 0.
    const double scale = std::min(1.0, static_cast<double>(kMaxFrameSide) / std::max(srcW, srcH));
    const int w = std::max(1, static_cast<int>(srcW * scale)), h = std::max(1, static_cast<int>(srcH * scale));
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    const double fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    long frames = static_cast<long>(stream->nb_frames);
    // Without a stored count, it is estimated from the duration, first the stream's and then the
    // file's. 128000 ticks of 1/12800 s are 10 s, which at 25 fps makes 250 frames.
    if (frames <= 0 && fps > 0 && stream->duration > 0) frames = std::lround(stream->duration * av_q2d(stream->time_base) * fps);
    if (frames <= 0 && fps > 0 && d.format->duration > 0) frames = std::lround(d.format->duration / double(AV_TIME_BASE) * fps);
    {
        std::lock_guard lock(shared->mutex);
        shared->opened = true;
        shared->frameCount = std::max(0L, frames);
        shared->frameRate = std::isfinite(fps) ? fps : 0.0;
        shared->width = w;
        shared->height = h;
    }
    d.packet = ff.av_packet_alloc();
    d.frame = ff.av_frame_alloc();
    if (!d.packet || !d.frame) return fail("out of memory");
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const double timeBase = av_q2d(stream->time_base);
    int64_t decoded = 0;

    // Converts the current frame, then waits for room in the queue. False means that decoding
    // should end, either because of a stop or because no scaler could be made.
    auto emit = [&]() -> bool {
        // Reuses the scaler while its parameters stay the same and replaces it if the frame size
        // or format changes midway.
        d.scaler = ff.sws_getCachedContext(d.scaler, d.frame->width, d.frame->height, static_cast<AVPixelFormat>(d.frame->format), w,
                                        h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!d.scaler) return false;
        uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
        int dstStride[4] = {w * 4, 0, 0, 0};
        ff.sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, d.frame->height, dst, dstStride);
        Frame f;
        f.width = w;
        f.height = h;
        const int64_t ts = d.frame->best_effort_timestamp;
        // Times count from the stream's start: with start 1024, timestamp 1536 and ticks of
        // 1/12800 s, the frame is due at 0.04 s. Without a timestamp, the running count and the
        // frame rate stand in.
        f.pts = ts != AV_NOPTS_VALUE ? (ts - (stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0)) * timeBase
                                     : (fps > 0 ? decoded / fps : 0.0);
        ++decoded;
        f.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            // FFmpeg delivers the top row first and Frame holds the bottom row first, so y = 0
            // reads row h - 1.
            const uint8_t* row = rgba.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
            Color32* out = f.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (int x = 0; x < w; ++x) out[x] = Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], 255);
        }
        std::unique_lock lock(shared->mutex);
        shared->wake.wait(lock, [&] { return shared->stop || shared->frames.size() < kQueuedFrames; });
        if (shared->stop) return false;
        shared->frames.push_back(std::move(f));
        lock.unlock();
        shared->wake.notify_all();
        return true;
    };
    // One packet may yield no frame or several, so this receives until the decoder has nothing
    // more to give.
    auto drain = [&]() -> bool {
        while (ff.avcodec_receive_frame(d.codec, d.frame) == 0) {
            const bool more = emit();
            // Released before the test, so that the stop path lets go of the frame data too.
            ff.av_frame_unref(d.frame);
            if (!more) return false;
        }
        return true;
    };
    bool running = true;
    while (running) {
        {
            std::lock_guard lock(shared->mutex);
            if (shared->stop) return;
        }
        const int read = ff.av_read_frame(d.format, d.packet);
        if (read < 0) break;
        // Packets of other streams, such as sound, are skipped, and so is a packet that the
        // decoder rejects.
        if (d.packet->stream_index == index && ff.avcodec_send_packet(d.codec, d.packet) >= 0) running = drain();
        ff.av_packet_unref(d.packet);
    }
    if (running) {
        // A null packet makes the decoder hand out the frames it still holds back; without it the
        // end of the video would be cut off.
        ff.avcodec_send_packet(d.codec, nullptr);
        drain();
    }
    {
        std::lock_guard lock(shared->mutex);
        // Set after the last push, so that Update cannot take a briefly empty queue for the end.
        shared->ended = true;
    }
    shared->wake.notify_all();
}

} // namespace hideout
