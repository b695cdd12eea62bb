/*
 * Checks how a top banner slot plays promoted videos, from the catalogue request to the refresh
 * that follows each clip. A test sets up the server's answers and starts it, then Build creates
 * the registry, the video manager and the slot with addresses taken from that server. ConfigLoaded
 * raises the flag that starts the catalogues and waits for the downloads, after which the
 * manager's videos are ready for ShowAd. Playback depends on a decoder working in real time, so
 * those tests wait on conditions with StepUntil, while refresh times are checked by stepping
 * engine seconds.
 */
#include <gtest/gtest.h>

#include <thread>

#include "CrossPromoFixture.h"
#include "ads/config/Utils.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hideout {
namespace {

using Utils = Vela::Core::Utils;
using Strings = std::vector<std::string>;

// The registry with a top banner, and the video catalogue on the local server.
struct VideoTest : test::CrossPromoFixture {
    IHAdsManager* registry = nullptr;
    IHVideoAdsManager* videos = nullptr;
    CrossPromoController* top = nullptr;

    void Build() {
        GameObject* managers = GameObject::Create("Managers");
        registry = managers->AddComponent<IHAdsManager>();
        videos = managers->AddComponent<IHVideoAdsManager>();
        videos->DescriptorUrl = server.Url("/videos.json");
        top = Slot(InHouse::TopBanner, server.Url("/apps.json"));
        registry->InHouseBannerOne = top;
        // One frame lets the new components start before a test raises the configuration flag.
        t->Frames(1);
    }
    // The configuration has loaded: the catalogues start.
    void ConfigLoaded() {
        VelaConfigLoader::SetIsJsonLoaded(true);
        Settle();
    }
    // A path that was never requested counts as 0; the map is const here, so its inserting
    // operator[] cannot be used.
    int Hits(const std::string& path) const { return hits.count(path) ? hits.at(path) : 0; }
    void CountHits() {
        // The server calls the logger from its own threads, so counting takes the lock. Tests
        // install it before starting the server, so that no request goes uncounted.
        server.http().set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard lock(mutex);
            ++hits[req.path];
        });
    }
    // Steps until `done`, giving the decoder a moment between frames.
    bool StepUntil(const std::function<bool()>& done) {
        return RunUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return done();
        });
    }
    std::mutex mutex;
    std::map<std::string, int> hits;
};

TEST_F(VideoTest, OnlyVideosDownloadedInThisRunArePlayedWithTheirOwnApp) {
    CountHits();
    Serve("/videos.json", 200,
          Catalogue({App("com.maker.first", "{{HOST}}/v0.mp4", "First"), App("com.maker.second", "{{HOST}}/v1.mp4", "Second")}));
    server.Answer("/v0.mp4", 404, "gone", "text/plain");
    server.Answer("/v1.mp4", 200, Clip("green", 0.5), "video/mp4");
    Serve("/apps.json", 200, Catalogue({}));
    server.Start();
    Build();
    // A video file this run did not download where the first app's would go.
    ASSERT_TRUE(FileUtil::WriteFileAtomic(IHVideoAdsManager::VideoPath(0), Clip("red", 0.5)));
    // The planted red clip is already on disk when the downloads start, so a manager that merely
    // looked for existing files would pick it up.
    ConfigLoaded();
    EXPECT_EQ(Ids(videos->Apps), (Strings{"com.maker.first", "com.maker.second"}));
    // The file number is the app's place in the catalogue, not a count of successes: the first
    // app's download got a 404, and the second still goes to number 1.
    ASSERT_EQ(videos->downloadedFiles, (std::vector<std::filesystem::path>{Data() / "tempVideo1.mp4"}));
    ASSERT_EQ(videos->videos().size(), 1u);
    EXPECT_EQ(videos->videos()[0].app.Id, "com.maker.second");
    EXPECT_TRUE(top->CanShowVideoAd());

    top->ShowAd();
    t->Frames(1);
    ASSERT_TRUE(top->showingVideo());
    ASSERT_TRUE(top->m_VideoPlayer);
    EXPECT_EQ(top->m_VideoPlayer->url, (Data() / "tempVideo1.mp4").string());
    EXPECT_EQ(Shown("TopBanner"), (Strings{"com.maker.second"}));
    EXPECT_EQ(top->AppOpenAppName->text(), "Second");
    ASSERT_TRUE(StepUntil([&] { return top->m_VideoPlayer->isPlaying(); }));
    // The next refresh is already scheduled while the clip plays.
    EXPECT_TRUE(top->refreshPending());
    Image* raw = top->m_VideoPlayer->gameObject()->GetComponent<Image>();
    ASSERT_TRUE(raw->sprite);
    // The decoder's target texture must be the very one the banner's image draws, or the video
    // would play unseen.
    EXPECT_EQ(raw->sprite->texture, top->m_VideoPlayer->targetTexture);
    EXPECT_GT(raw->sprite->texture->GetPixel(32, 24).g, 0.3f);
    // A weak pointer watches the texture without keeping it alive, so its expiry after the refresh
    // proves that no owner is left.
    std::weak_ptr<Texture2D> firstFrame = top->m_VideoPlayer->targetTexture;
    // A failed download is not tried again within this run.
    EXPECT_EQ(Hits("/v0.mp4"), 1);

    // At the end of the video the slot refreshes with the same (only) video, in a new texture.
    ASSERT_TRUE(StepUntil([&] { return Shown("TopBanner").size() == 2 && top->m_VideoPlayer->isPlaying(); }));
    EXPECT_TRUE(firstFrame.expired()) << "the replaced video texture is released";

    // Quit removes this run's video only.
    t->engine().Shutdown();
    EXPECT_FALSE(std::filesystem::exists(Data() / "tempVideo1.mp4"));
    EXPECT_TRUE(std::filesystem::exists(Data() / "tempVideo0.mp4"));
}

// The second file is a PNG sent as video/mp4, so the declared type is not enough to get a file
// accepted. Both apps stay in the catalogue, but their files are deleted and the slot has no video
// to offer.
TEST_F(VideoTest, DownloadsThatAreNoVideosAreNotKept) {
    Serve("/videos.json", 200, Catalogue({App("com.maker.page", "{{HOST}}/page.mp4"), App("com.maker.pic", "{{HOST}}/pic.mp4")}));
    server.Answer("/page.mp4", 200, "<html><body>Error</body></html>", "text/html");
    server.Answer("/pic.mp4", 200, Png(Color::red()), "video/mp4");
    Serve("/apps.json", 200, Catalogue({}));
    server.Start();
    Build();
    ConfigLoaded();
    EXPECT_EQ(videos->Apps.size(), 2u);
    EXPECT_TRUE(videos->downloadedFiles.empty());
    EXPECT_FALSE(std::filesystem::exists(IHVideoAdsManager::VideoPath(0)));
    EXPECT_FALSE(std::filesystem::exists(IHVideoAdsManager::VideoPath(1)));
    EXPECT_FALSE(top->CanShowVideoAd());
}

// Which catalogues are requested when the configuration has loaded.
struct VideoGateTest : VideoTest {
    // Memory is set before the components exist, while the in-house switch is thrown after Build
    // and before the configuration loads. The last check therefore shows that the registry lets go
    // of a slot it already held.
    void Expect(int memory, bool inhouseOff, int videoRequests, int slotRequests) {
        CountHits();
        Serve("/videos.json", 200, Catalogue({}));
        Serve("/apps.json", 200, Catalogue({}));
        server.Start();
        DeviceInfo::SetSystemMemoryMegabytes(memory);
        Build();
        if (inhouseOff) VelaAds::DisableInhouse = VelaAds::Status::Yes;
        ConfigLoaded();
        EXPECT_EQ(Hits("/videos.json"), videoRequests);
        EXPECT_EQ(Hits("/apps.json"), slotRequests);
        EXPECT_EQ(static_cast<bool>(registry->InHouseBannerOne), !inhouseOff);
    }
};

// The memory limit is inclusive: 5200 requests the video catalogue once, and 5199 leaves only the
// slot's own request.
TEST_F(VideoGateTest, With5200MegabytesTheVideosAreFetched) { Expect(5200, false, 1, 1); }
TEST_F(VideoGateTest, With5199MegabytesOnlyPicturesAreFetched) { Expect(5199, false, 0, 1); }
// 8000 is far above the memory limit, so only the switch can account for the missing requests.
TEST_F(VideoGateTest, WithInHouseOffNothingIsRequested) { Expect(8000, true, 0, 0); }

TEST_F(VideoTest, HidingStopsTheVideoAndALatePreparedNoticeIsIgnored) {
    Serve("/videos.json", 200, Catalogue({App("com.maker.v", "{{HOST}}/v.mp4")}));
    server.Answer("/v.mp4", 200, Clip("blue", 0.5), "video/mp4");
    Serve("/apps.json", 200, Catalogue({}));
    server.Start();
    Build();
    ConfigLoaded();
    ASSERT_EQ(videos->videos().size(), 1u);
    top->ShowAd();
    t->Frames(1);
    ASSERT_TRUE(top->showingVideo());
    // The player is still used after the slot is hidden, so this test relies on HideInhouseAd
    // keeping the object alive.
    VideoPlayer* player = top->m_VideoPlayer.get();
    top->HideInhouseAd();
    EXPECT_FALSE(player->isPlaying());
    // The slot's notice handler of that show answers nothing now, even when called late.
    if (player->prepareCompleted) player->prepareCompleted(*player);
    // One second is twice the clip's length, enough for a leftover playback or refresh to show
    // itself.
    t->Seconds(1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(top->refreshPending());
    EXPECT_FALSE(top->IsShowing);
    EXPECT_FALSE(top->PromoWindow->activeSelf());
}

TEST_F(VideoTest, AVideoThatFailsInThePlayerIsFollowedByTheNextOneAfterTheRefreshTime) {
    Serve("/videos.json", 200,
          Catalogue({App("com.maker.first", "{{HOST}}/v0.mp4", "First"), App("com.maker.second", "{{HOST}}/v1.mp4", "Second")}));
    server.Answer("/v0.mp4", 200, Clip("red", 0.5), "video/mp4");
    server.Answer("/v1.mp4", 200, Clip("green", 0.5), "video/mp4");
    Serve("/apps.json", 200, Catalogue({}));
    server.Start();
    Build();
    ConfigLoaded();
    ASSERT_EQ(videos->videos().size(), 2u);
    // The first file passed its check at download, and is spoilt since: readable, but no video.
    ASSERT_TRUE(FileUtil::WriteFileAtomic(IHVideoAdsManager::VideoPath(0), std::string(4096, 'x')));
    // Set before the show, because a clip that never prepares has no length to time the refresh
    // by.
    top->RefreshTime = 1.0f;
    top->ShowAd();
    t->Frames(1);
    ASSERT_EQ(Shown("TopBanner"), (Strings{"com.maker.first"}));
    VideoPlayer* player = top->m_VideoPlayer.get();
    ASSERT_TRUE(player);
    // A player that is still preparing is not playing either; the pending refresh is what tells
    // that the failure was noticed.
    ASSERT_TRUE(StepUntil([&] { return !player->isPlaying() && top->refreshPending(); }));
    EXPECT_FALSE(player->isPrepared());
    // The failed show stays in the list of shown apps, so the second entry marks the move to the
    // next video.
    ASSERT_TRUE(StepUntil([&] { return Shown("TopBanner").size() == 2 && top->m_VideoPlayer->isPlaying(); }));
    EXPECT_EQ(Shown("TopBanner").back(), "com.maker.second");
}

TEST_F(VideoTest, AVideoWithoutALengthRefreshesAfterTheRefreshTime) {
    server.Start();
    Build();
    auto* player = GameObject::Create("Player")->AddComponent<VideoPlayer>();
    ASSERT_EQ(player->length(), 0.0);
    top->RefreshTime = 2.0f;
    // The notice is delivered by hand with a player that has no clip, which gives the zero length
    // without any decoding.
    top->OnVideoPrepared(*player);
    EXPECT_TRUE(top->refreshPending());
    t->Seconds(1.0);
    EXPECT_TRUE(top->refreshPending()) << "no refresh at once for a zero length";
    // 1.0 + 1.1 = 2.1 seconds have now passed, just over the refresh time of 2.0, so the refresh
    // has run.
    t->Seconds(1.1);
    EXPECT_FALSE(top->refreshPending());
    // An infinite delay taken literally would never elapse and would leave the refresh pending for
    // good.
    top->ResetAd(std::numeric_limits<double>::infinity());
    t->Seconds(2.1);
    EXPECT_FALSE(top->refreshPending()) << "an endless length also falls back to the refresh time";
}

} // namespace
} // namespace hideout
