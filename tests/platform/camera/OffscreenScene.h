/*
 * A fixture for tests that read back drawn pixels. The GL context is created once for the suite,
 * and each test builds its own engine on it, steps frames through engine_ and reads the result
 * with Pixel().
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Screen.h"
#include "platform/math/Color32.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "support/TestEngine.h"

namespace hideout::test {

// An engine whose renderer draws into a hidden GL context (one per suite), for pixel tests.
class OffscreenScene : public ::testing::Test {
public:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 64;

    static void SetUpTestSuite() {
        // Must come before the context is created, so that SDL picks the driver that needs no
        // display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        context_ = std::make_unique<OffscreenContext>();
        // On failure the pointer stays null and the message is kept, so each test's SetUp reports
        // the reason.
        if (!context_->Create(kWidth, kHeight, &error_)) context_.reset();
    }
    static void TearDownTestSuite() { context_.reset(); }

protected:
    void SetUp() override {
        ASSERT_TRUE(context_) << error_;
        ASSERT_TRUE(context_->MakeCurrent());
        engine_ = std::make_unique<TestEngine>();
        std::string error;
        ASSERT_TRUE(engine_->engine().Service<Renderer>().InitializeGL(kWidth, kHeight, &error)) << error;
    }
    void TearDown() override {
        // The engine goes first, while the context it drew with still exists.
        engine_.reset();
        Screen::SetSize(1280, 720);
    }

    // A pixel of the frame just drawn, bottom-left origin.
    static Color32 Pixel(int x, int y) {
        Texture2D t(1, 1, TextureFormat::RGBA32);
        t.ReadPixels(Rect(static_cast<float>(x), static_cast<float>(y), 1.0f, 1.0f), 0, 0);
        return t.pixels32()[0];
    }
    static bool Near(const Color32& a, const Color32& b, int tolerance = 3) {
        // Alpha is not compared.
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }

    inline static std::unique_ptr<OffscreenContext> context_;
    inline static std::string error_;
    std::unique_ptr<TestEngine> engine_;
};

} // namespace hideout::test
