/*
 * Checks how the in-house promotion slots turn a catalogue into apps, pictures on disk and cache
 * files, and when those files are removed again. A typical test sets the local server's answers,
 * starts the server, makes a slot, runs one frame, calls FetchInhouseData and lets everything
 * finish with Settle. It then compares the slot's Apps and downloadedFiles with the data folder
 * and the trace. Some tests never call FetchInhouseData: there the loading starts from UseOldFile
 * on the slot or from VelaConfigLoader::SetIsJsonLoaded, so the flags and registry fields must be
 * set before that point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>

#include "CrossPromoFixture.h"
#include "ads/config/Utils.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/render/ImageCodec.h"

namespace hideout {
namespace {

using Utils = Vela::Core::Utils;
using test::CrossPromoFixture;
using Strings = std::vector<std::string>;

struct CatalogueTest : CrossPromoFixture {
    // The paths of the web requests made so far, in order.
    Strings Requests() const {
        Strings out;
        // Only the path is kept, so the expected lists need not know the server's host or port.
        for (const auto& f : trace->Named("web_request")) out.push_back(f["path"].get<std::string>());
        return out;
    }
};

// Table test of the parser alone: no slot, server or file is involved. A bad entry costs only
// itself, while a text without an array for this platform is no catalogue at all.
TEST_F(CatalogueTest, ParsingKeepsOnlyThisMakersOtherAppsWithSafeIds) {
    // Comes before AdIds::Package is read below, since the "this game" case needs the real package
    // name in its entry.
    AdIds::EnsureLoaded();
    const std::string ok = "https://cdn.example.com/p.png";
    const std::string own = AdIds::Package;
    // `valid` tells whether the text as a whole is a catalogue, which stays true when every entry
    // in it is dropped. `kept` lists the ids that remain, in catalogue order, and `why` the reason
    // for each dropped entry.
    struct Case {
        std::string name;
        std::string text;
        bool valid;
        Strings kept;
        Strings why = {};
    };
    auto one = [&](nlohmann::json app) { return Catalogue({app}); };
    nlohmann::json noId = App("x.y", ok);
    // The member is erased from an otherwise good entry, so nothing else can be the reason for the
    // drop.
    noId.erase("Id");
    nlohmann::json noStore = App("com.maker.nostore", ok);
    noStore.erase("StoreID");
    // Each refused entry differs from a good one in one respect. The long Id is 4 + 296 = 300
    // characters, made of harmless letters, so its length alone must refuse it. The last four
    // cases draw the line for `valid`: a member of the wrong type, a missing member and broken
    // JSON are invalid, but an empty array is a valid catalogue with no apps.
    const std::vector<Case> cases = {
        {"valid", one(App("com.maker.good", ok)), true, {"com.maker.good"}},
        {"wrong StoreID", one(App("com.maker.other", ok, "T", "999")), true, {}, {"other publisher"}},
        {"this game's own id", one(App(own, ok)), true, {}, {"this game"}},
        {"absent Id", one(noId), true, {}, {"no Id or StoreID"}},
        {"absent StoreID", one(noStore), true, {}, {"no Id or StoreID"}},
        {"dot-dot Id", one(App("..", ok)), true, {}, {"bad Id"}},
        {"Id with a separator", one(App("a/b", ok)), true, {}, {"bad Id"}},
        {"Id climbing out", one(App("../x", ok)), true, {}, {"bad Id"}},
        {"300-character Id", one(App("com." + std::string(296, 'a'), ok)), true, {}, {"bad Id"}},
        {"non-https address", one(App("com.maker.plain", "http://cdn.example.com/p.png")), true, {}, {"bad address"}},
        {"file address", one(App("com.maker.file", "file:///etc/passwd")), true, {}, {"bad address"}},
        {"non-object element",
         Catalogue({nlohmann::json(7), App("com.maker.after", ok)}),
         true,
         {"com.maker.after"},
         {"not an object"}},
        {"the member not an array", R"({"AppsList-Android": {"Id": "com.maker.x"}})", false, {}},
        {"only the other platform", R"({"AppsList-iOS": []})", false, {}},
        {"invalid JSON", R"({"AppsList-Android": [)", false, {}},
        {"empty array", Catalogue({}), true, {}},
    };
    for (const Case& c : cases) {
        const CrossPromoDescriptor d = CrossPromoController::ParseResponse(c.text);
        EXPECT_EQ(d.valid, c.valid) << c.name;
        EXPECT_EQ(Ids(d.Items), c.kept) << c.name;
        // AppsCount counts the kept apps, not the listed ones: the "non-object element" case lists
        // two elements and expects 1.
        EXPECT_EQ(d.AppsCount, static_cast<int>(c.kept.size())) << c.name;
        EXPECT_EQ(d.Version, 0) << c.name;
        Strings why;
        for (const auto& drop : d.dropped) why.push_back(drop.why);
        // The whole list is compared, so an extra drop fails as well as a missing one. Invalid
        // texts expect no reasons here; `valid` alone reports them.
        EXPECT_EQ(why, c.why) << c.name;
    }
}

TEST_F(CatalogueTest, TitlesAreBoundedAndFileNamesStayInTheDataFolder) {
    const auto d = CrossPromoController::ParseResponse(
        Catalogue({App("com.maker.long", "https://cdn.example.com/p.png", std::string(5000, 'T') + "<b>bold</b>")}));
    ASSERT_EQ(d.Items.size(), 1u);
    // 5000 bytes of T come before the markup, and the title must be cut to the bound exactly,
    // neither refused nor left long.
    EXPECT_EQ(d.Items[0].AppTitle->size(), CrossPromoController::kTitleMaxBytes);
    // The cut falls between characters: a two-byte letter across the bound goes whole.
    const auto accented = CrossPromoController::ParseResponse(
        Catalogue({App("com.maker.accent", "https://cdn.example.com/p.png",
                       std::string(CrossPromoController::kTitleMaxBytes - 1, 'T') + "\xC3\xA9x")}));
    ASSERT_EQ(accented.Items.size(), 1u);
    // The accented letter takes the bytes at offsets kTitleMaxBytes - 1 and kTitleMaxBytes. A
    // plain cut at the bound would keep its first byte only, which is broken UTF-8, so the result
    // is one byte shorter than the bound.
    EXPECT_EQ(*accented.Items[0].AppTitle, std::string(CrossPromoController::kTitleMaxBytes - 1, 'T'));
    // The app's Id becomes part of the file name, between the slot's name with "Image" and ".png".
    // This is why an Id has to be checked before it reaches the disk.
    EXPECT_EQ(Utils::GetImagePath(InHouse::TopBanner, "com.maker.long"), Data() / "TopBannerImagecom.maker.long.png");
    // A bad Id gives an empty path instead of a cleaned-up one, so a caller has to check for empty
    // before it uses the path.
    for (const char* bad : {"..", "a/b", "../x", "", ".", "com..x", "com.maker./x"})
        EXPECT_TRUE(Utils::GetImagePath(InHouse::TopBanner, bad).empty()) << bad;
    EXPECT_TRUE(Utils::GetImagePath(InHouse::TopBanner, "com." + std::string(296, 'a')).empty());
}

// A failed picture drops its app and nothing else. Apps and downloadedFiles stay in step, so index
// 1 means app2 in both once app1 is gone.
TEST_F(CatalogueTest, ThreeAppsWithTheSecondPictureMissingKeepTheFirstAndThird) {
    Serve("/apps.json", 200, ServedCatalogue(3));
    server.Answer("/p0.png", 200, Png(Color::red()), "image/png");
    server.Answer("/p1.png", 404, "missing", "text/plain");
    server.Answer("/p2.png", 200, Png(Color::blue()), "image/png");
    server.Start();
    CrossPromoController* slot = Slot(InHouse::TopBanner, server.Url("/apps.json"));
    slot->LogOn = true;
    Log::KeepOutput(true);
    t->Frames(1);
    slot->FetchInhouseData();
    Settle();
    EXPECT_EQ(Ids(slot->Apps), (Strings{"com.maker.app0", "com.maker.app2"}));
    ASSERT_EQ(slot->downloadedFiles.size(), 2u);
    EXPECT_EQ(slot->downloadedFiles[0], Data() / "TopBannerImagecom.maker.app0.png");
    EXPECT_EQ(slot->downloadedFiles[1], Data() / "TopBannerImagecom.maker.app2.png");
    EXPECT_TRUE(std::filesystem::exists(slot->downloadedFiles[1]));
    EXPECT_FALSE(std::filesystem::exists(Data() / "TopBannerImagecom.maker.app1.png"));
    EXPECT_FALSE(Utils::ConfigFileExists(InHouse::TopBanner)) << "only the Icon and LevelAd slots keep their catalogue";
    EXPECT_EQ(trace->Count("crosspromo", "what", "catalogue"), 1);
    // One "cached" event for each stored picture: three were asked for and the 404 leaves two.
    EXPECT_EQ(trace->Count("crosspromo", "what", "cached"), 2);
    // Output keeping was switched on for Log as a whole, not for this slot, so it is switched off
    // again before other tests run.
    Log::KeepOutput(false);
}

// Each of the six pictures tries one limit: not an image, too wide, too many bytes, ordinary, too
// many pixels, and exactly at the widest side allowed. Only the ordinary one and the one at the
// limit may be stored.
TEST_F(CatalogueTest, OnlyPicturesThatDecodeWithinBoundsAreStored) {
    // 4200 x 1 holds few pixels and few bytes, so only the length of its side can get it refused.
    Texture2D wide(4200, 1);
    wide.Fill(Color::green());
    // A picture bomb: 4096 x 4096 (64 MiB of pixels) in a few kilobytes. It used to pass the check.
    const std::vector<std::uint8_t> black(4096u * 4096u * 3u, 0);
    // Encoded from three bytes a pixel, hence the 48 MiB buffer above; the 64 MiB counts four
    // bytes a pixel once decoded.
    const std::string bomb = ImageCodec::EncodePng(4096, 4096, 3, black.data());
    // Makes sure the bomb is small as a download. If it came near the 9 MiB of p2.png, the byte
    // cap could refuse it and the check on its dimensions would go untested.
    ASSERT_LT(bomb.size(), 1u << 20);
    Serve("/apps.json", 200, ServedCatalogue(6));
    server.Answer("/p0.png", 200, "<html><body>Not found</body></html>", "text/html");
    server.Answer("/p1.png", 200, wide.EncodeToPNG(), "image/png");
    server.Answer("/p2.png", 200, std::string(9u << 20, 'x'), "image/png"); // over the picture cap
    server.Answer("/p3.png", 200, Png(Color::white()), "image/png");
    server.Answer("/p4.png", 200, bomb, "image/png");
    server.Answer("/p5.png", 200, Png(Color::white(), Utils::kMaxPictureSide, 16), "image/png"); // the widest kept
    server.Start();
    CrossPromoController* slot = Slot(InHouse::Icon, server.Url("/apps.json"));
    t->Frames(1);
    slot->FetchInhouseData();
    Settle();
    EXPECT_EQ(Ids(slot->Apps), (Strings{"com.maker.app3", "com.maker.app5"}));
    for (int k : {0, 1, 2, 4})
        EXPECT_FALSE(std::filesystem::exists(Data() / ("IconImagecom.maker.app" + std::to_string(k) + ".png"))) << k;
    // A refused picture must not leave a partly written file either, so no name in the folder may
    // contain ".tmp".
    for (const auto& entry : std::filesystem::directory_iterator(Data()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Two halves that share one cache file. First a broken download must leave a good Icon cache as it
// was; then that cache is broken by hand, and a level slot must fall back to the network.
TEST_F(CatalogueTest, TheCacheIsReplacedOnlyByACatalogueAndACorruptCacheCountsAsMissing) {
    Serve("/apps.json", 200, R"({"AppsList-Android": [)");
    Serve("/good.json", 200, ServedCatalogue(1));
    ServePictures(1);
    server.Start();
    const std::string old = Catalogue({App("com.maker.cached", server.Url("/p0.png"))});
    ASSERT_TRUE(FileUtil::WriteFileAtomic(Utils::GetSettingsFilePath(InHouse::Icon), old));
    CrossPromoController* icon = Slot(InHouse::Icon, server.Url("/apps.json"));
    t->Frames(1);
    icon->FetchInhouseData();
    Settle();
    EXPECT_EQ(FileUtil::ReadFile(Utils::GetSettingsFilePath(InHouse::Icon)), old) << "a broken download keeps the cache";
    // The kept cache does not stand in for the failed download: this fetch ends with no apps.
    EXPECT_TRUE(icon->Apps.empty());
    EXPECT_EQ(trace->Count("crosspromo", "what", "refused"), 1);

    // A level slot reading a corrupt Icon cache downloads instead.
    ASSERT_TRUE(FileUtil::WriteFileAtomic(Utils::GetSettingsFilePath(InHouse::Icon), "{not json"));
    CrossPromoController* level = Slot(InHouse::LevelAd, server.Url("/good.json"), "Level");
    level->UseOldFile = true;
    // Taken after the Icon slot's requests, so the comparison below counts only what the level
    // slot asks for.
    const int before = server.hits();
    Settle();
    EXPECT_GT(server.hits(), before);
    // app0 is listed only by /good.json; the earlier cache held com.maker.cached. This shows that
    // the apps came from the download.
    EXPECT_EQ(Ids(level->Apps), (Strings{"com.maker.app0"}));
    EXPECT_TRUE(Utils::ConfigFileExists(InHouse::LevelAd));
}

// UseOldFile lets a level slot start from the Icon slot's cache without a catalogue request.
// FetchInhouseData is not called until the second half, so whatever happens before it comes from
// the flag.
TEST_F(CatalogueTest, ALevelSlotWithUseOldFileReadsTheIconCacheAndFetchesOnlyItsMissingPictures) {
    Serve("/apps.json", 200, ServedCatalogue(2));
    ServePictures(2);
    server.Start();
    ASSERT_TRUE(FileUtil::WriteFileAtomic(Utils::GetSettingsFilePath(InHouse::Icon), Hosted(ServedCatalogue(2))));
    // The first app's picture is still on disk; the second one's went at the last quit.
    const auto kept = Utils::GetImagePath(InHouse::LevelAd, "com.maker.app0");
    ASSERT_TRUE(FileUtil::WriteFileAtomic(kept, Png(Color::red())));
    CrossPromoController* level = Slot(InHouse::LevelAd, server.Url("/apps.json"));
    level->UseOldFile = true;
    Settle();
    // Both apps are listed although only one picture was fetched, since app0's file was already in
    // place.
    EXPECT_EQ(Ids(level->Apps), (Strings{"com.maker.app0", "com.maker.app1"}));
    EXPECT_EQ(Requests(), (Strings{"/p1.png"})) << "no catalogue download, only the missing picture";
    // downloadedFiles lists only what was fetched here. The picture of app0, found on disk, is not
    // added.
    ASSERT_EQ(level->downloadedFiles, (std::vector<std::filesystem::path>{Data() / "LevelAdImagecom.maker.app1.png"}));
    EXPECT_TRUE(std::filesystem::exists(level->downloadedFiles[0]));
    // Reading the Icon cache does not make a LevelAd cache; only the slot's own download below
    // does.
    EXPECT_FALSE(Utils::ConfigFileExists(InHouse::LevelAd));

    // Its own download writes its own cache and appends the same apps again.
    level->FetchInhouseData();
    Settle();
    EXPECT_TRUE(Utils::ConfigFileExists(InHouse::LevelAd));
    // Apps is appended to, not replaced: 2 from the cache and 2 from the download make 4, with
    // each app listed twice.
    EXPECT_EQ(level->Apps.size(), 4u);
}

// The slot must not show before it has a picture. Nothing here calls the fetch or the show; the
// two flags set before Settle have to bring about both.
TEST_F(CatalogueTest, ACachedCatalogueWithShowAdOnStartShowsOnceItsPictureIsFetched) {
    ServePictures(1);
    server.Start();
    ASSERT_TRUE(FileUtil::WriteFileAtomic(Utils::GetSettingsFilePath(InHouse::Icon), Hosted(ServedCatalogue(1))));
    GameObject::Create("Registry")->AddComponent<IHAdsManager>();
    CrossPromoController* level = Slot(InHouse::LevelAd, server.Url("/apps.json"));
    level->UseOldFile = true;
    level->ShowAdOnStart = true;
    Settle();
    EXPECT_TRUE(level->IsShowing);
    EXPECT_EQ(Shown("LevelAd"), (Strings{"com.maker.app0"}));
    ASSERT_TRUE(level->PromoImage->sprite);
    EXPECT_GT(level->PromoImage->sprite->texture->GetPixel(1, 1).b, 0.8f);

    // Destroyed with its scene, the slot takes its pictures with it.
    Object::Destroy(level->gameObject());
    // The destroy gets a frame to take effect; the slot removes its files as part of it.
    t->Frames(1);
    EXPECT_FALSE(std::filesystem::exists(Utils::GetImagePath(InHouse::LevelAd, "com.maker.app0")));
}

// Six slots and the video manager ask for catalogues at three different addresses, so each start
// may make three catalogue requests and no more.
TEST_F(CatalogueTest, TheSlotsShareOneDownloadOfEachAddressPerStart) {
    Serve("/apps.json", 200, ServedCatalogue(2));
    Serve("/other.json", 200, ServedCatalogue(1));
    server.Answer("/videos.json", 200, Catalogue({}));
    ServePictures(2);
    server.Start();
    // The second pass shows that the sharing ends with the start: the same addresses must be
    // requested again, not answered from the pass before.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        // GoogleTest has already run SetUp once and will run TearDown once after the body, so this
        // order keeps the two paired. Objects of the previous pass are gone afterwards, which is
        // why the registry and the slots are made anew below.
        TearDown();
        SetUp();
        GameObject* managers = GameObject::Create("Managers");
        auto* registry = managers->AddComponent<IHAdsManager>();
        managers->AddComponent<IHVideoAdsManager>()->DescriptorUrl = server.Url("/videos.json");
        registry->InHouseBannerOne = Slot(InHouse::TopBanner, server.Url("/apps.json"));
        registry->InHouseBannerTwo = Slot(InHouse::SecondBanner, server.Url("/apps.json"));
        registry->Native = Slot(InHouse::Native, server.Url("/apps.json"));
        registry->InHouseAd = Slot(InHouse::InhouseAd, server.Url("/apps.json"));
        registry->Icon = Slot(InHouse::Icon, server.Url("/apps.json"));
        registry->AppOpen = Slot(InHouse::AppOpen, server.Url("/other.json"));
        t->Frames(1);
        // Stands for the end of the configuration download and sets off the fetches of all
        // registered slots. The slots and addresses therefore have to be in the registry before
        // it.
        VelaConfigLoader::SetIsJsonLoaded(true);
        Settle();
        Strings catalogues;
        for (const auto& path : Requests())
            if (path.ends_with(".json")) catalogues.push_back(path);
        // Sorted because the order in which the downloads go out is not part of the check.
        std::sort(catalogues.begin(), catalogues.end());
        EXPECT_EQ(catalogues, (Strings{"/apps.json", "/other.json", "/videos.json"}));
        for (const auto* slot : {&registry->InHouseBannerOne, &registry->InHouseBannerTwo, &registry->Native,
                                 &registry->InHouseAd, &registry->Icon})
            EXPECT_EQ(Ids((*slot)->Apps), (Strings{"com.maker.app0", "com.maker.app1"})) << (*slot)->kindName();
        EXPECT_EQ(Ids(registry->AppOpen->Apps), (Strings{"com.maker.app0"}));

        // A slot asking again in the same start gets the same answer without a request.
        registry->Icon->FetchInhouseData();
        Settle();
        const Strings requests = Requests();
        EXPECT_EQ(std::count(requests.begin(), requests.end(), "/apps.json"), 1);
        // The shared answer is still handled like a download, so the same two apps are appended
        // again: 2 + 2 = 4.
        EXPECT_EQ(registry->Icon->Apps.size(), 4u);
    }
}

// The limit cuts the list after its first kMaxApps entries and records the cut once, so that a
// huge catalogue cannot flood the trace with thousands of events.
TEST_F(CatalogueTest, AnOversizedCatalogueKeepsItsFirstAppsAndCountsTheRestOnce) {
    std::vector<nlohmann::json> apps;
    // All apps share one picture address, so a single server answer is enough for every one that
    // is kept.
    for (int k = 0; k < 5000; ++k) apps.push_back(App("com.maker.app" + std::to_string(k), "{{HOST}}/p.png"));
    Serve("/apps.json", 200, Catalogue(apps));
    server.Answer("/p.png", 200, Png(Color::red()), "image/png");
    server.Start();
    CrossPromoController* slot = Slot(InHouse::TopBanner, server.Url("/apps.json"));
    t->Frames(1);
    slot->FetchInhouseData();
    Settle();
    ASSERT_EQ(static_cast<int>(slot->Apps.size()), CrossPromoController::kMaxApps);
    EXPECT_EQ(slot->Apps.back().Id, "com.maker.app" + std::to_string(CrossPromoController::kMaxApps - 1));
    std::vector<nlohmann::ordered_json> refused;
    for (const auto& f : trace->Named("crosspromo"))
        if (f["what"] == "refused") refused.push_back(f);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0]["why"], "too many apps");
    EXPECT_EQ(refused[0]["count"], 5000 - CrossPromoController::kMaxApps);
    // The record stands for all the apps cut off, so it carries a count and names no single app.
    EXPECT_FALSE(refused[0].contains("app"));
}

TEST_F(CatalogueTest, AnEmptyCatalogueWithShowAdOnStartShowsNothing) {
    Serve("/apps.json", 200, Catalogue({}));
    server.Start();
    GameObject::Create("Registry")->AddComponent<IHAdsManager>();
    CrossPromoController* slot = Slot(InHouse::TopBanner, server.Url("/apps.json"));
    slot->ShowAdOnStart = true;
    t->Frames(1);
    slot->FetchInhouseData();
    Settle();
    // Extra time after everything has settled, so that a show that comes late is caught too.
    t->Seconds(1);
    // The one request is the catalogue; with no apps there is no picture to ask for.
    EXPECT_EQ(server.hits(), 1);
    EXPECT_FALSE(slot->IsShowing);
    EXPECT_FALSE(slot->PromoWindow->activeSelf());
}

// What is deleted at quit goes by the slot's list of downloads, and each listed path is still
// checked against the data folder. The test adds foreign files both on and off that list.
TEST_F(CatalogueTest, QuitDeletesExactlyWhatThisRunDownloaded) {
    Serve("/apps.json", 200, ServedCatalogue(2));
    ServePictures(2);
    server.Start();
    // Files this run did not download: an earlier run's picture, a file outside the data folder.
    const auto earlier = Data() / "TopBannerImagecom.maker.earlier.png";
    const auto outside = dir / "outside.png";
    ASSERT_TRUE(FileUtil::WriteFileAtomic(earlier, Png(Color::red())));
    ASSERT_TRUE(FileUtil::WriteFileAtomic(outside, Png(Color::red())));
    CrossPromoController* slot = Slot(InHouse::TopBanner, server.Url("/apps.json"));
    CrossPromoController* icon = Slot(InHouse::Icon, server.Url("/apps.json"));
    t->Frames(1);
    slot->FetchInhouseData();
    icon->FetchInhouseData();
    Settle();
    ASSERT_EQ(slot->downloadedFiles.size(), 2u);
    ASSERT_EQ(icon->downloadedFiles.size(), 2u);
    // Copied before the foreign paths are added, so that it holds only the files that must be gone
    // after the quit.
    const auto ours = slot->downloadedFiles;
    slot->downloadedFiles.push_back(outside); // a listed path outside the folder is never deleted
    // This path begins with the data folder and leaves it through "..", so comparing the beginning
    // of the path would wrongly accept it.
    slot->downloadedFiles.push_back(Data() / ".." / "outside.png");
    t->engine().Shutdown();
    for (const auto& f : ours) EXPECT_FALSE(std::filesystem::exists(f)) << f;
    EXPECT_FALSE(std::filesystem::exists(Data() / "IconImagecom.maker.app0.png"));
    // The name has the same form as this slot's own pictures, yet the file stays, because this run
    // did not list it.
    EXPECT_TRUE(std::filesystem::exists(earlier));
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(Utils::ConfigFileExists(InHouse::Icon)) << "the catalogue cache stays across runs";
}

// A killed run never reaches its quit: its pictures and videos used to stay for good. The next
// run's registry deletes them when it is made, and keeps the catalogue caches and everything else.
TEST_F(CatalogueTest, TheRegistryDeletesTheDownloadsAnEarlierRunLeftAndKeepsTheCaches) {
    // The two forms of name to delete: a slot's name, "Image", an app id and ".png"; or
    // "tempVideo", a number and ".mp4".
    const std::vector<std::string> left = {"TopBannerImagecom.maker.a.png", "IconImagecom.maker.b.png", "LevelAdImagecom.maker.c.png",
                                           "AppOpenImageshort-id_1.png",    "tempVideo0.mp4",           "tempVideo17.mp4"};
    // Mostly near misses of those forms. "TopBannerImage.png" has an empty id, and
    // "BigImage...png" has "..", which is no valid id. "tempVideo.mp4" lacks a number,
    // "tempVideo01.mp4" has a leading zero and "tempVideo1.mp4.part" a further ending. The last
    // name would match, but lies in a subfolder, which the cleaning must not enter.
    const std::vector<std::string> kept = {"Icon_MoreApps.json", "LevelAd_MoreApps.json", "prefs.json",      "TopBannerImage.png",
                                           "BigImage...png",     "tempVideo.mp4",         "tempVideo01.mp4", "tempVideo1.mp4.part",
                                           "notes.png",          "ColorPicker/TopBannerImagecom.maker.a.png"};
    for (const auto& name : left) ASSERT_TRUE(FileUtil::WriteFileAtomic(Data() / name, "x")) << name;
    std::filesystem::create_directories(Data() / "ColorPicker");
    for (const auto& name : kept) ASSERT_TRUE(FileUtil::WriteFileAtomic(Data() / name, "x")) << name;
    BuildInHouseLayer(); // the registry and the video catalogue, as at the start of the game
    t->Frames(1);
    for (const auto& name : left) EXPECT_FALSE(std::filesystem::exists(Data() / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(Data() / name)) << name;
}

TEST_F(CatalogueTest, InHouseSwitchedOffDestroysTheSlotsAndRequestsNothing) {
    Serve("/apps.json", 200, ServedCatalogue(1));
    server.Answer("/videos.json", 200, Catalogue({}));
    ServePictures(1);
    server.Start();
    GameObject* managers = GameObject::Create("Managers");
    auto* registry = managers->AddComponent<IHAdsManager>();
    auto* videos = managers->AddComponent<IHVideoAdsManager>();
    videos->DescriptorUrl = server.Url("/videos.json");
    registry->InHouseBannerOne = Slot(InHouse::TopBanner, server.Url("/apps.json"));
    registry->Icon = Slot(InHouse::Icon, server.Url("/apps.json"));
    t->Frames(1);
    // Set after the slots exist but before the configuration counts as loaded, which is when the
    // registry acts on it.
    VelaAds::DisableInhouse = VelaAds::Status::Yes;
    VelaConfigLoader::SetIsJsonLoaded(true);
    // Checked without a frame in between: the registry empties its list during the call itself, so
    // no later step can start a fetch from it.
    EXPECT_TRUE(registry->promoControllers.empty());
    Settle();
    EXPECT_EQ(server.hits(), 0);
    // The registry's references read as empty once their slots are destroyed, so code that uses
    // them has to test them first.
    EXPECT_FALSE(registry->InHouseBannerOne);
    EXPECT_FALSE(registry->Icon);
}

TEST_F(CatalogueTest, AShowOnStartSlotRemovesItselfWhileInHouseIsOff) {
    VelaAds::DisableInhouse = VelaAds::Status::Yes;
    CrossPromoController* slot = Slot(InHouse::TopBanner, "https://promo.example.invalid/a.json");
    slot->ShowAdOnStart = true;
    // A Ref turns false when its object is destroyed; the raw pointer would dangle and could not
    // be tested.
    Ref<CrossPromoController> ref(slot);
    // Time for the slot to start and for its removal to take effect.
    t->Frames(2);
    EXPECT_FALSE(ref);
}

// Positions count the apps that were kept, not the catalogue's entries. With app0's picture
// failing, position 0 is app1, position 1 is app2, and 2 is already past the end.
TEST_F(CatalogueTest, IconSpritesByPositionAndByAppId) {
    Serve("/apps.json", 200, ServedCatalogue(3));
    server.Answer("/p0.png", 404, "", "text/plain");
    server.Answer("/p1.png", 200, Png(Color::red()), "image/png");
    server.Answer("/p2.png", 200, Png(Color::blue()), "image/png");
    server.Start();
    auto* registry = GameObject::Create("Registry")->AddComponent<IHAdsManager>();
    registry->Icon = Slot(InHouse::Icon, server.Url("/apps.json"));
    t->Frames(1);
    registry->Icon->FetchInhouseData();
    Settle();
    EXPECT_FALSE(CrossPromoController::GetIconSprite(-1));
    EXPECT_FALSE(CrossPromoController::GetIconSprite(2));
    ASSERT_TRUE(CrossPromoController::GetIconSprite(0));
    EXPECT_FALSE(CrossPromoController::GetIconSpriteFor("com.maker.app0")) << "its picture failed";
    auto blue = CrossPromoController::GetIconSpriteFor("com.maker.app2");
    ASSERT_TRUE(blue);
    // Red would give 0 in this channel, so the value tells app2's picture from app1's.
    EXPECT_NEAR(blue->texture->GetPixel(1, 1).b, 1.0f, 0.01f);
}

} // namespace
} // namespace hideout
