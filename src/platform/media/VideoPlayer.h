#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color32.h"
#include "platform/render/Texture2D.h"

namespace hideout {

// Plays a video file into a texture. The file is opened and decoded with FFmpeg on a worker
// thread; the main thread takes the frame that is due each frame (real time) and copies it into
// `targetTexture`, which the renderer draws like any other texture. Notices (prepared, ended) are
// delivered from the component's Update, on a later frame than the call; "prepared" always on the
// frame after Prepare (that Update waits for the opening, at most 2 s), so runs repeat exactly.
class VideoPlayer : public Component {
public:
    static constexpr int kMaxFrameSide = 1024; // larger videos are scaled down to fit

    std::string url; // a file path
    // The frames land here. Set by the owner; made at the video's size on the first frame when
    // empty. A texture replaced here is released by its last owner.
    std::shared_ptr<Texture2D> targetTexture;
    std::function<void(VideoPlayer&)> prepareCompleted;
    std::function<void(VideoPlayer&)> loopPointReached; // the last frame was shown
    std::function<void(VideoPlayer&, const std::string&)> errorReceived;

    ~VideoPlayer() override;

    // Opens `url` on the worker thread; prepareCompleted follows once the first frame is decoded.
    void Prepare();
    // Starts (or continues) playing; prepares first when needed, and again after the end.
    void Play();
    // Stops playing and the worker; the texture keeps its last frame.
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    // From the file's header, once prepared: frame count and frames per second (0 when unknown).
    long frameCount() const { return frameCount_; }
    double frameRate() const { return frameRate_; }
    double length() const { return frameRate_ > 0 ? static_cast<double>(frameCount_) / frameRate_ : 0.0; }
    int width() const { return width_; }
    int height() const { return height_; }
    double time() const { return time_; }
    // Frames copied into the texture since the last Prepare.
    int framesShown() const { return framesShown_; }

protected:
    void Update() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    struct Frame {
        double pts = 0;
        int width = 0, height = 0;
        std::vector<Color32> pixels; // bottom row first
    };
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Frame> frames;
        bool stop = false;
        bool opened = false, failed = false, ended = false;
        std::string error;
        long frameCount = 0;
        double frameRate = 0;
        int width = 0, height = 0;
    };
    static void Decode(std::string path, std::shared_ptr<Shared> shared);
    void Upload(Frame& frame);

    std::shared_ptr<Shared> shared_;
    std::thread worker_;
    bool preparing_ = false, prepared_ = false, playing_ = false;
    bool playAfterPrepare_ = false;
    bool finished_ = false; // played to its end
    long frameCount_ = 0;
    double frameRate_ = 0;
    int width_ = 0, height_ = 0;
    double time_ = 0;
    int framesShown_ = 0;
};

} // namespace hideout
