// Pictures are decoded off the frame, by a worker thread or in steps on the main loop, and each one
// arrives on the frame after its request; their size is checked from the header before decoding.
#include "platform/render/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/FileUtil.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/PictureDecoder.h"
#include "platform/render/SteppedPictureDecoder.h"
#include "platform/render/ThreadedPictureDecoder.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

using Decoding = Pictures::Decoding;

// A picture of `width` x `height` whose top row is red and whose other rows are blue.
std::string TopRedPng(int width, int height) {
    std::vector<std::uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rows[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            p[0] = y == 0 ? 255 : 0;
            p[2] = y == 0 ? 0 : 255;
        }
    return ImageCodec::EncodePng(width, height, 3, rows.data());
}

// The process-wide settings of picture decoding for one test.
class PicturesTest : public ::testing::TestWithParam<Decoding> {
protected:
    void SetUp() override { Pictures::SetDecoding(GetParam()); }
    void TearDown() override {
        Pictures::SetDecoding(Decoding::WorkerThread);
        Pictures::SetWaitForDecoding(true);
    }
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        const auto file = dir / name;
        EXPECT_TRUE(FileUtil::WriteFileAtomic(file, bytes));
        return file;
    }
    test::TempDir dir;
};

TEST_P(PicturesTest, APictureArrivesOnTheFrameAfterItsRequestWithRowZeroAtTheBottom) {
    const auto file = Write("p.png", TopRedPng(3, 300));
    test::TestEngine t;
    const PictureRequest request = Pictures::Current().Load(file);
    EXPECT_FALSE(request.isDone());
    t.Frames(1);
    ASSERT_TRUE(request.isDone());
    const auto texture = request.texture();
    ASSERT_TRUE(texture) << request.error();
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 300);
    EXPECT_EQ(texture->GetPixel(2, 299), Color::red());
    EXPECT_EQ(texture->GetPixel(0, 0), Color::blue());
    EXPECT_EQ(Pictures::Current().pending(), 0u);
}

TEST_P(PicturesTest, WhatIsNoPictureWithinTheBoundsGivesNoTexture) {
    const struct {
        const char* name;
        std::string bytes; // empty: no file
        PictureLimits limits;
        const char* error; // a part of it
    } cases[] = {
        {"missing", "", {}, ""},
        {"a page", "<html><body>Not found</body></html>", {}, "not an image"},
        {"too long a file", TopRedPng(8, 8), {16, 4096}, "larger than 16 bytes"},
        {"too wide", TopRedPng(65, 8), {1u << 20, 64}, "image of 65x8 is larger than 64x64"},
        {"too high", TopRedPng(8, 65), {1u << 20, 64}, "image of 8x65 is larger than 64x64"},
    };
    test::TestEngine t;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = c.bytes.empty() ? dir / "none.png" : Write(std::string(c.name) + ".png", c.bytes);
        const PictureRequest request = Pictures::Current().Load(file, c.limits);
        t.Frames(1);
        ASSERT_TRUE(request.isDone());
        EXPECT_FALSE(request.texture());
        EXPECT_NE(request.error().find(c.error), std::string::npos) << request.error();
    }
    EXPECT_TRUE(PictureRequest().isDone()) << "a request of no file";
}

// In the window a frame does not wait for the decoder: the picture comes once it is decoded.
TEST_P(PicturesTest, WithoutWaitingAPictureComesOnceDecoded) {
    const auto file = Write("p.png", TopRedPng(16, 600));
    Pictures::SetWaitForDecoding(false);
    test::TestEngine t;
    const PictureRequest request = Pictures::Current().Load(file);
    int frames = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request.isDone() && std::chrono::steady_clock::now() < until) {
        t.Frames(1);
        ++frames;
        if (GetParam() == Decoding::WorkerThread) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request.texture()) << request.error();
    EXPECT_EQ(request.texture()->GetPixel(0, 599), Color::red());
    if (GetParam() == Decoding::MainLoop) {
        EXPECT_GE(frames, 8) << "read, header, decode and 600 rows by bands: one step a frame";
    }
}

std::string DecoderName(const ::testing::TestParamInfo<Decoding>& param) {
    return param.param == Decoding::WorkerThread ? "WorkerThread" : "MainLoop";
}
INSTANTIATE_TEST_SUITE_P(Decoders, PicturesTest, ::testing::Values(Decoding::WorkerThread, Decoding::MainLoop), DecoderName);

// The two decoders behind the interface: the worker needs nothing of the main loop, the stepped
// one does its work only in Step, a bounded step each.
TEST(PictureDecoder, TheWorkerNeedsNoStepsAndTheSteppedDecoderWorksOnlyInSteps) {
    test::TempDir dir;
    const auto file = dir / "p.png";
    ASSERT_TRUE(FileUtil::WriteFileAtomic(file, TopRedPng(4, 300)));
    {
        ThreadedPictureDecoder worker;
        auto job = std::make_shared<PictureJob>(file, 1u << 20, 4096);
        worker.Start(job);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!job->done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(job->done());
        EXPECT_TRUE(job->ok()) << job->error();
    }
    SteppedPictureDecoder stepped;
    auto job = std::make_shared<PictureJob>(file, 1u << 20, 4096);
    stepped.Start(job);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(job->done());
    int steps = 0;
    while (!job->done() && steps < 100) {
        stepped.Step();
        ++steps;
    }
    EXPECT_TRUE(job->ok()) << job->error();
    EXPECT_EQ(steps, 6) << "read, header, decode, then 300 rows in bands of 128";
    EXPECT_EQ(job->pixels().size(), 4u * 300u);
}

} // namespace
} // namespace hideout
