/*
 * Plays small generated clips through VideoPlayer and checks what MediaProbe accepts as video. A
 * test writes the clip into a temporary directory, points the player's url at it and steps the
 * engine until the player reports the awaited state. Decoding runs on another thread while notices
 * arrive during engine frames, so waiting has to let real time pass and step frames as well. The
 * cases range from an ordinary clip to a very large picture, a ten-hour video, a broken file and
 * stops at awkward moments.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/FileUtil.h"
#include "platform/core/GameObject.h"
#include "platform/media/MediaProbe.h"
#include "platform/media/VideoPlayer.h"
#include "support/MediaSamples.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

using test::MediaSamples;

// Steps frames until `done`, giving the decoder thread a moment between them (at most 5 s).
template <class F>
bool StepUntil(test::TestEngine& t, F done) {
    // The limit is real time, as the decoder thread doesn't follow the engine's clock. The
    // condition is tested before the limit and before any frame, so one that already holds returns
    // true without stepping.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        t.Frames(1);
    }
    return true;
}

// The rejected inputs are those that might arrive in place of a video: nothing, a web page, a
// still picture, and a clip cut off after 40 bytes.
TEST(MediaProbeTest, OnlyBytesWithAVideoStreamPass) {
    const std::string clip = MediaSamples::Clip("blue", 0.5);
    ASSERT_FALSE(clip.empty()) << "the ffmpeg command makes the test clips";
    EXPECT_TRUE(MediaProbe::HasVideoStream(clip));
    EXPECT_FALSE(MediaProbe::HasVideoStream(""));
    EXPECT_FALSE(MediaProbe::HasVideoStream("<html><body>Not found</body></html>"));
    EXPECT_FALSE(MediaProbe::HasVideoStream(MediaSamples::Png(1, 0, 0)));
    EXPECT_FALSE(MediaProbe::HasVideoStream(clip.substr(0, 40))) << "a cut header";
}

TEST(VideoPlayerTest, PlaysAClipIntoItsTextureAndReportsItsLength) {
    test::TempDir dir;
    // One second at 10 frames a second, which gives the 10 frames and the length of 1.0 expected
    // below.
    const std::string clip = MediaSamples::Clip("red", 1.0, 10);
    ASSERT_FALSE(clip.empty());
    ASSERT_TRUE(FileUtil::WriteFileAtomic(dir / "clip.mp4", clip));
    test::TestEngine t;
    auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    player->url = (dir / "clip.mp4").string();
    int prepared = 0, ended = 0;
    player->prepareCompleted = [&](VideoPlayer&) { ++prepared; };
    player->loopPointReached = [&](VideoPlayer&) { ++ended; };
    player->Prepare();
    // Prepare merely starts the work. No frame has been stepped yet, so the callback can't have
    // run inside the call.
    EXPECT_EQ(prepared, 0) << "the notice comes on a later frame";
    ASSERT_TRUE(StepUntil(t, [&] { return player->isPrepared(); }));
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player->frameCount(), 10);
    EXPECT_NEAR(player->frameRate(), 10.0, 1e-6);
    EXPECT_NEAR(player->length(), 1.0, 1e-6);
    ASSERT_TRUE(player->targetTexture);
    EXPECT_EQ(player->targetTexture->width(), 64);
    EXPECT_EQ(player->targetTexture->height(), 48);
    // The first frame is already in the texture before Play. Colours are checked against wide
    // limits, not exact values.
    const Color first = player->targetTexture->GetPixel(32, 24);
    EXPECT_GT(first.r, 0.8f);
    EXPECT_LT(first.g, 0.2f);
    player->Play();
    ASSERT_TRUE(StepUntil(t, [&] { return ended > 0; }));
    EXPECT_FALSE(player->isPlaying());
    // The frames are due at 0, 0.1 and so on up to 0.9 s, so the time at the end must be close to
    // the last of them; the count leaves room for one frame not shown.
    EXPECT_GE(player->framesShown(), 9);
    EXPECT_GE(player->time(), 0.85);

    // A fixed target of another size takes the frames scaled.
    auto target = std::make_shared<Texture2D>(16, 16);
    player->targetTexture = target;
    player->Play();
    ASSERT_TRUE(StepUntil(t, [&] { return player->isPrepared(); }));
    // Compares the pointers: the player has to write into the given texture and not replace it
    // with one of the clip's size.
    EXPECT_EQ(player->targetTexture, target);
    EXPECT_GT(target->GetPixel(8, 8).r, 0.8f);
}

// Valid videos at the edges of what playback meets: huge in pixels (decoded off the frame and
// scaled to the largest frame side), and endless in practice (ten hours, played on, frame by frame,
// as long as it is asked to, and stopped at once).
TEST(VideoPlayerTest, AVideoHugeInPixelsIsPlayedScaledToTheLargestFrameSide) {
    test::TempDir dir;
    // One second at 2 frames a second, so two frames of 4096 x 4096.
    const std::string clip = MediaSamples::Clip("red", 1.0, 2, 4096, 4096);
    ASSERT_FALSE(clip.empty());
    EXPECT_LT(clip.size(), 1u << 20) << "64 MiB of pixels a frame in a small file";
    EXPECT_TRUE(MediaProbe::HasVideoStream(clip));
    ASSERT_TRUE(FileUtil::WriteFileAtomic(dir / "huge.mp4", clip));
    test::TestEngine t;
    auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    player->url = (dir / "huge.mp4").string();
    int ended = 0;
    player->loopPointReached = [&](VideoPlayer&) { ++ended; };
    player->Play();
    ASSERT_TRUE(StepUntil(t, [&] { return player->isPrepared(); }));
    // The source is square, so both sides are reduced to the same limit.
    EXPECT_EQ(player->width(), VideoPlayer::kMaxFrameSide);
    EXPECT_EQ(player->height(), VideoPlayer::kMaxFrameSide);
    ASSERT_TRUE(player->targetTexture);
    EXPECT_EQ(player->targetTexture->width(), VideoPlayer::kMaxFrameSide);
    EXPECT_EQ(player->targetTexture->height(), VideoPlayer::kMaxFrameSide);
    EXPECT_GT(player->targetTexture->GetPixel(512, 512).r, 0.8f);
    ASSERT_TRUE(StepUntil(t, [&] { return ended > 0; }));
    // Both frames must be shown, however long each takes to decode.
    EXPECT_EQ(player->framesShown(), 2);
}

TEST(VideoPlayerTest, AnEndlessVideoPlaysOnAsLongAsAskedAndStopsAtOnce) {
    test::TempDir dir;
    // At 0.2 frames a second, ten hours make 7200 frames.
    const std::string clip = MediaSamples::Clip("green", 36000, 0.2); // ten hours, a frame every 5 s
    ASSERT_FALSE(clip.empty());
    ASSERT_TRUE(FileUtil::WriteFileAtomic(dir / "long.mp4", clip));
    test::TestEngine t;
    auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    player->url = (dir / "long.mp4").string();
    int ended = 0;
    player->loopPointReached = [&](VideoPlayer&) { ++ended; };
    player->Play();
    ASSERT_TRUE(StepUntil(t, [&] { return player->isPrepared(); }));
    EXPECT_NEAR(player->length(), 36000.0, 1.0);
    // The first frame and one every 5 s, as the decoder keeps up.
    ASSERT_TRUE(StepUntil(t, [&] { return player->framesShown() >= 4; }));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(ended, 0);
    // Frames are due at 0, 5, 10 and 15 s, so four shown means at least 15 s played. As StepUntil
    // waits no more than 5 s of real time, playback must follow the engine's clock.
    EXPECT_GE(player->time(), 15.0);
    // No frame may come before its time: at 17 s, 17 / 5 rounds down to 3, plus the one at 0 makes
    // at most 4.
    EXPECT_LE(player->framesShown(), static_cast<int>(player->time() / 5.0) + 1);
    EXPECT_GT(player->targetTexture->GetPixel(32, 24).g, 0.3f);
    player->Stop(); // the decoder, ahead by a few frames, ends without reading on
    EXPECT_FALSE(player->isPlaying());
    // Gives a late notice the chance to arrive: stopping must not count as reaching the end.
    t.Frames(2);
    EXPECT_EQ(ended, 0);
}

TEST(VideoPlayerTest, AFileThatIsNoVideoReportsAnErrorAndStoppingIsSafeAnyTime) {
    test::TempDir dir;
    ASSERT_TRUE(FileUtil::WriteFileAtomic(dir / "bad.mp4", "not a video"));
    test::TestEngine t;
    auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    std::string error;
    player->errorReceived = [&](VideoPlayer&, const std::string& e) { error = e; };
    player->url = (dir / "bad.mp4").string();
    player->Prepare();
    // The failure surfaces through the callback on a later frame, so the test waits for its text
    // instead of checking right after Prepare.
    ASSERT_TRUE(StepUntil(t, [&] { return !error.empty(); }));
    EXPECT_FALSE(player->isPrepared());

    ASSERT_TRUE(FileUtil::WriteFileAtomic(dir / "clip.mp4", MediaSamples::Clip("red", 1.0, 10)));
    player->url = (dir / "clip.mp4").string();
    // The same player is used again after the failure. Prepare, Stop, Play and Stop follow without
    // a frame between them, so each stop meets work that has barely begun.
    player->Prepare();
    player->Stop(); // before the worker opened anything
    player->Play();
    player->Stop();
    // Lets anything left over from the two cancelled runs arrive; none of it may bring the player
    // back to prepared or playing.
    t.Frames(3);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
}

} // namespace
} // namespace hideout
