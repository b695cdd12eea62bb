/*
 * Runs the game program as a child process against HTTP servers on loopback, and judges its
 * in-house promotions by the trace it writes and the files it leaves in its data folder.
 * CatalogueServer registers the catalogues, pictures and clip and then starts listening; after
 * that, Services or PictureServices writes the settings file that points the child at those
 * addresses. Three tests read the trace back and pick out events by name, while the test of the
 * killed run looks only at the data folder. The last test sets up a slower server of its own and
 * compares two whole traces. Settings and tap scripts must be on disk before the child starts, and
 * the server must outlive the run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <set>
#include <thread>

#include "RunHideout.h"
#include "platform/core/FileUtil.h"
#include "platform/runner/TraceWriter.h"
#include "support/LocalServer.h"
#include "support/MediaSamples.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

using test::MediaSamples;

// A catalogue server on loopback: three apps with pictures, one video. Bodies name the server's
// address, known once it is started.
struct CatalogueServer {
    // The request handlers and both settings writers use this server. The handlers also keep a
    // pointer to the enclosing object, so a CatalogueServer must stay in place while it is
    // serving.
    test::LocalServer server;
    std::string store = "5823233598373440563"; // the shipped developer id

    CatalogueServer() {
        // Runs inside the request handler, not at registration, because the address does not exist
        // until Start. The 8 is the length of the placeholder, and the search resumes behind the
        // inserted address, so inserted text is not scanned again.
        auto hosted = [this](std::string text) {
            const std::string host = server.Url("");
            for (size_t at = text.find("{{HOST}}"); at != std::string::npos; at = text.find("{{HOST}}", at + host.size()))
                text.replace(at, 8, host);
            return text;
        };
        // Five entries, of which two must be refused: the one carrying the game's own Id, and
        // "../climb", whose Id has path characters. That leaves the three apps the slots may show.
        // The first test expects exactly these two reasons, so another kind of bad entry here
        // needs a matching reason there.
        const std::string apps =
            R"({"AppsList-Android": [
              {"StoreID": "S", "AppTitle": "Rooftop Runner", "IconUrl": "{{HOST}}/pics/red.png", "Id": "com.maker.rooftop"},
              {"StoreID": "S", "AppTitle": "Garden Paint", "IconUrl": "{{HOST}}/pics/green.png", "Id": "com.maker.garden"},
              {"StoreID": "S", "AppTitle": "Hideout", "IconUrl": "{{HOST}}/pics/red.png", "Id": "com.hideoutgames.hideout"},
              {"StoreID": "S", "AppTitle": "Climb", "IconUrl": "{{HOST}}/pics/blue.png", "Id": "../climb"},
              {"StoreID": "S", "AppTitle": "Deep Sea Dive", "IconUrl": "{{HOST}}/pics/blue.png", "Id": "com.maker.deepsea"}],
              "AppsList-iOS": []})";
        const std::string videos =
            R"({"AppsList-Android": [{"StoreID": "S", "AppTitle": "Deep Sea Dive", "IconUrl": "{{HOST}}/videos/sea.mp4", "Id": "com.maker.deepsea"}]})";
        // Swaps the three characters "S", quotes included, for the quoted developer id. The search
        // then skips the id plus its two quotes, 19 + 2 = 21 characters. The key "StoreID" is left
        // alone because its S is not followed by a quote. Unlike the address, the id is known at
        // once, so this is done when the route is registered.
        auto withStore = [this](std::string text) {
            for (size_t at = text.find("\"S\""); at != std::string::npos; at = text.find("\"S\"", at + store.size() + 2))
                text.replace(at, 3, "\"" + store + "\"");
            return text;
        };
        // The handler copies hosted, body and type, since these locals are gone once the
        // constructor returns and requests come later. Pictures and the clip take the same path as
        // the JSON and come out unchanged as long as they do not contain the placeholder.
        auto route = [this, hosted](const std::string& path, std::string body, std::string type) {
            server.http().Get(path, [hosted, body, type](const httplib::Request&, httplib::Response& res) {
                res.set_content(hosted(body), type.c_str());
            });
        };
        route("/catalogue/apps.json", withStore(apps), "application/json");
        route("/catalogue/videos.json", withStore(videos), "application/json");
        route("/pics/red.png", MediaSamples::Png(0.85f, 0.2f, 0.2f, 64, 64), "image/png");
        route("/pics/green.png", MediaSamples::Png(0.2f, 0.75f, 0.3f, 64, 64), "image/png");
        route("/pics/blue.png", MediaSamples::Png(0.2f, 0.4f, 0.9f, 64, 64), "image/png");
        route("/videos/sea.mp4", MediaSamples::Clip("teal", 2.0), "video/mp4");
        route("/ads/config.json", R"({"Android": [{"ad_provider": "123", "ad_miss_count": "0"}]})", "application/json");
        // Comes last so that each route is in place before the first request can arrive.
        server.Start();
    }
    std::filesystem::path Services(const std::filesystem::path& dir) const {
        const auto file = dir / "services.json";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when its path is handed to the child. The object must be fully constructed first, as Url
        // needs the started server.
        std::ofstream(file) << R"({"jsonLink": "", "crossPromoDescriptorUrl": ")" << server.Url("/catalogue/apps.json")
                            << R"(", "videoDescriptorUrl": ")" << server.Url("/catalogue/videos.json") << R"("})";
        return file;
    }
    // Pictures only, and the advertising configuration that starts the networks.
    std::filesystem::path PictureServices(const std::filesystem::path& dir) const {
        // Has the same file name as in Services, so calling both with one folder leaves only the
        // later settings.
        const auto file = dir / "services.json";
        std::ofstream(file) << R"({"jsonLink": ")" << server.Url("/ads/config.json") << R"(", "crossPromoDescriptorUrl": ")"
                            << server.Url("/catalogue/apps.json") << R"(", "videoDescriptorUrl": ""})";
        return file;
    }
};

// Gives the slots that have at least one event of the given kind; repeats collapse, so this tells
// which slots acted and not how often. Pass only "crosspromo" events: the lookup is on const JSON,
// where a missing key is not allowed, and a matching event must have a text "slot".
std::set<std::string> Slots(const std::vector<nlohmann::json>& events, const std::string& what) {
    std::set<std::string> out;
    for (const auto& e : events)
        if (e["what"] == what) out.insert(e["slot"].get<std::string>());
    return out;
}

// A headless run is not slowed for the network: 16 s of game time leave a loopback server ample time.
// Long frames keep the drawing for the screenshot short.
TEST(CrossPromo, ARunAgainstALoopbackCatalogueCachesAndShowsTheSlots) {
    // Checked before the server is built, because the video route would otherwise serve an empty
    // body and the failure would show up much later as a missing video.
    ASSERT_FALSE(MediaSamples::Clip("teal", 2.0).empty()) << "the ffmpeg command makes the test clip";
    CatalogueServer catalogue;
    test::TempDir dir;
    const auto data = dir / "data";
    const auto trace = dir / "t.jsonl";
    const auto shot = std::filesystem::path(HIDEOUT_ARTIFACT_DIR) / "crosspromo_menu.png";
    std::filesystem::create_directories(shot.parent_path());
    const auto script = dir / "continue.jsonl";
    std::ofstream(script) << "{\"t\":12.5,\"tap\":\"ContinueButton\"}\n";
    // 16 s in steps of 0.05 s make 320 steps. The screenshot at 15.5 s falls 3 s after the tap
    // that leaves the splash and half a second before the end.
    auto run = test::RunHideout({"--headless", "--seconds", "16", "--dt", "0.05", "--services", catalogue.Services(dir.path()).string(),
                                 "--input", script.string(), "--trace", trace.string(), "--data-dir", data.string(),
                                 "--screenshot", shot.string(), "--at", "15.5"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);
    const auto events = test::EventsNamed(lines, "crosspromo");
    const std::set<std::string> all = {"AppOpen", "Icon", "InhouseAd", "Native", "SecondBanner", "TopBanner", "Video"};
    EXPECT_EQ(Slots(events, "catalogue"),
              (std::set<std::string>{"AppOpen", "Icon", "InhouseAd", "LevelAd", "Native", "SecondBanner", "TopBanner", "Video"}));
    // Adds LevelAd to the seven names, giving the same eight slots as the catalogue check above.
    // The comparisons are exact, so an unexpected slot fails as well as a missing one.
    std::set<std::string> cached = all;
    cached.insert("LevelAd"); // the menu card fetches the pictures its cached catalogue lacks
    EXPECT_EQ(Slots(events, "cached"), cached);
    std::set<std::string> refusedWhy;
    for (const auto& e : events)
        if (e["what"] == "refused") refusedWhy.insert(e["why"].get<std::string>());
    EXPECT_EQ(refusedWhy, (std::set<std::string>{"bad Id", "this game"}));
    int bannerShows = 0;
    for (const auto& e : events)
        if (e["what"] == "shown" && e["slot"] == "TopBanner") ++bannerShows;
    EXPECT_GE(bannerShows, 2) << "the top banner shows on start and refreshes";
    bool levelVideo = false;
    // The order of the conditions matters: "why" is looked up only on a LevelAd "shown" event, so
    // events without that key are not asked for it.
    for (const auto& e : events)
        levelVideo = levelVideo || (e["what"] == "shown" && e["slot"] == "LevelAd" && e["why"] == "video");
    EXPECT_TRUE(levelVideo) << "the main menu's promotion card plays the downloaded video";
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::cout << "main menu with in-house banner and card: " << shot.string() << std::endl;

    // What stays in the data folder after quit: the two catalogue caches, never a picture or video.
    std::set<std::string> files;
    // Looks at the top level of the data folder only, and subfolders are passed over.
    for (const auto& entry : std::filesystem::directory_iterator(data))
        if (entry.is_regular_file()) files.insert(entry.path().filename().string());
    EXPECT_TRUE(files.count("Icon_MoreApps.json"));
    for (const auto& f : files) {
        EXPECT_EQ(f.find("Image"), std::string::npos) << f;
        EXPECT_EQ(f.find("tempVideo"), std::string::npos) << f;
    }
}

// Pictures only, and no network fills: the menu card shows its picture, and Play's in-house
// advertisement, under the loading screen, ends with the scene change instead of covering the match.
TEST(CrossPromo, APlayWithoutNetworkFillLeavesNoInHouseAdvertisementOverTheMatch) {
    CatalogueServer catalogue;
    test::TempDir dir;
    const auto data = dir / "data";
    const auto trace = dir / "t.jsonl";
    const auto adSim = dir / "ad-sim.json";
    std::ofstream(adSim) << R"({"*": {"interstitial": {"fill": 0}, "rewarded": {"fill": 0}, "appopen": {"fill": 0}}})";
    const auto script = dir / "play.jsonl";
    std::ofstream(script) << "{\"t\":12.5,\"tap\":\"ContinueButton\"}\n"
                             "{\"t\":14.0,\"tap\":\"PlayButton\"}\n"
                             "{\"t\":20.5,\"tap\":\"ContinueButton\"}\n";
    // With --wait-network the run waits for each answer, so what the slots have fetched by the
    // time Play is tapped does not depend on how fast the server is.
    auto run = test::RunHideout({"--headless", "--seconds", "30", "--dt", "0.05", "--wait-network", "--services",
                                 catalogue.PictureServices(dir.path()).string(), "--ad-sim", adSim.string(), "--input",
                                 script.string(), "--trace", trace.string(), "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);

    int catalogueRequests = 0;
    // Each comparison adds 0 or 1. Only the catalogue's path counts, so the picture downloads do
    // not disturb the total.
    for (const auto& e : test::EventsNamed(lines, "web_request")) catalogueRequests += e["path"] == "/catalogue/apps.json";
    EXPECT_EQ(catalogueRequests, 1) << "one download of the catalogue, shared by every slot";

    const auto events = test::EventsNamed(lines, "crosspromo");
    // Counts events matching all three values. "why" is read with an empty default because an
    // event may lack it, while "slot" and "what" must be present.
    auto count = [&](const std::string& slot, const std::string& what, const std::string& why) {
        int n = 0;
        for (const auto& e : events) n += e["slot"] == slot && e["what"] == what && e.value("why", "") == why;
        return n;
    };
    EXPECT_GE(count("LevelAd", "shown", "picture"), 1) << "the menu card shows the picture it fetched";
    int inHouse = 0;
    for (const auto& e : test::EventsNamed(lines, "ad_decision"))
        inHouse += e["caller"] == "MainMenu::OnClick_PlayBtn" && e["result"] == "in_house";
    // Stops here if Play did not lead to exactly one in-house decision, as the counts below would
    // then say nothing about it. One "shown" paired with one "hidden" for the scene change shows
    // that the advertisement ended there.
    ASSERT_EQ(inHouse, 1) << run.output;
    EXPECT_EQ(count("InhouseAd", "shown", "picture"), 1);
    EXPECT_EQ(count("InhouseAd", "hidden", "scene_change"), 1);
    EXPECT_TRUE(test::EventsNamed(lines, "link_opened").empty()) << "no store page opened by itself";
}

// The pictures and videos of a run that is killed stay where they are: it never reaches its quit.
// They used to stay for good; the next start deletes them, and keeps the catalogue cache.
TEST(CrossPromo, TheNextStartDeletesTheDownloadsOfAKilledRun) {
    CatalogueServer catalogue;
    test::TempDir dir;
    const auto data = dir / "data";
    // Polled while the child is still writing, so it uses the error-code forms: a folder that does
    // not exist yet gives an empty set, and a failing step ends the loop, where the throwing forms
    // would abort the test. "Image" may stand anywhere in a name, but "tempVideo" must begin it.
    auto downloads = [&] {
        std::set<std::string> found;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.find("Image") != std::string::npos || name.rfind("tempVideo", 0) == 0) found.insert(name);
        }
        return found;
    };
    // Returns while the child is still running. The 600 s of game time, 12000 steps, are there to
    // be cut short by the kill.
    const int pid = test::StartHideout({"--headless", "--seconds", "600", "--dt", "0.05", "--services",
                                        catalogue.Services(dir.path()).string(), "--data-dir", data.string()});
    ASSERT_GT(pid, 0);
    // Killed once it has cached the catalogue and downloaded a video and the pictures of a few slots.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The count of four includes the video, so at least three more downloads must be there besides
    // it.
    auto enough = [&] {
        return std::filesystem::exists(data / "Icon_MoreApps.json") && downloads().count("tempVideo0.mp4") && downloads().size() >= 4;
    };
    while (!enough() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Kills the child whether the wait succeeded or timed out, and before the assertions, since a
    // failing ASSERT returns from the test and would leave the child running.
    test::KillHideout(pid);
    const std::set<std::string> left = downloads();
    // These checks make the final one meaningful: with nothing left behind, an empty folder after
    // the next start would prove nothing.
    ASSERT_TRUE(left.count("tempVideo0.mp4")) << "the killed run downloaded nothing in time";
    ASSERT_GE(left.size(), 4u);
    ASSERT_TRUE(std::filesystem::exists(data / "Icon_MoreApps.json"));

    // The next start, offline.
    auto run = test::RunHideout({"--headless", "--frames", "30", "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(downloads(), std::set<std::string>{});
    EXPECT_TRUE(std::filesystem::exists(data / "Icon_MoreApps.json")) << "the catalogue cache stays";
}

// A --fast window run waits for each answer as a headless run with --wait-network does, so both
// trace alike line for line, however slow the server (here a catalogue that takes 300 ms).
TEST(CrossPromo, AFastWindowRunWaitsForTheNetworkAsHeadlessDoes) {
    test::LocalServer server;
    const std::string png = MediaSamples::Png(0.85f, 0.2f, 0.2f, 64, 64);
    // The body is put together per request because the server's address is known only after Start.
    // The sleep holds back this one answer; the picture is served without delay.
    server.http().Get("/apps.json", [&server](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string app = R"({"StoreID": "5823233598373440563", "AppTitle": "Rooftop Runner", "IconUrl": ")" +
                                server.Url("/red.png") + R"(", "Id": "com.maker.rooftop"})";
        res.set_content(R"({"AppsList-Android": [)" + app + "]}", "application/json");
    });
    server.Answer("/red.png", 200, png, "image/png");
    server.Start();
    test::TempDir dir;
    std::ofstream(dir / "services.json") << R"({"jsonLink": "", "crossPromoDescriptorUrl": ")" << server.Url("/apps.json")
                                         << R"(", "videoDescriptorUrl": ""})";
    // No full-screen advertisement: in the window one would wait for a person to close it.
    std::ofstream(dir / "ad-sim.json") << R"({"*": {"interstitial": {"fill": 0}, "rewarded": {"fill": 0}, "appopen": {"fill": 0}}})";
    // Neither run is given --seconds, so this scripted quit at 4 s ends both at the same point of
    // game time.
    std::ofstream(dir / "quit.jsonl") << "{\"t\":4,\"quit\":true}\n";
    // Both runs share the seed, settings and input and differ only in the mode flags put in front.
    // Each name has its own data folder, so the second run cannot start from the catalogue cached
    // by the first.
    auto run = [&](const std::string& name, std::vector<std::string> mode) {
        std::vector<std::string> args = {"--seed", "5", "--services", (dir / "services.json").string(), "--ad-sim",
                                         (dir / "ad-sim.json").string(), "--input", (dir / "quit.jsonl").string(),
                                         "--trace", (dir / (name + ".jsonl")).string(), "--data-dir", (dir / name).string()};
        args.insert(args.begin(), mode.begin(), mode.end());
        return test::RunHideout(args);
    };
    // The child inherits this setting, and SDL's offscreen driver lets the window run work without
    // a display. It is removed before the assertion, so an early return cannot leave it set for
    // later tests, and the headless run does not get it.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto fast = run("fast", {"--fast"});
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(fast.exitCode, 0) << fast.output;
    const auto headless = run("headless", {"--headless", "--wait-network"});
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    // Drops "ms" from each line before comparing and leaves every other field in, so any other
    // difference counts. Erasing the key from a line that lacks it does nothing.
    auto withoutTimes = [](const std::filesystem::path& file) {
        std::vector<nlohmann::json> lines = ReadTrace(file);
        for (auto& line : lines) line.erase("ms");
        return lines;
    };
    const auto lines = withoutTimes(dir / "fast.jsonl");
    const auto expected = withoutTimes(dir / "headless.jsonl");
    // A mismatch here does not stop the test, so the loop below still runs over the common length
    // and names the first line that differs.
    EXPECT_EQ(expected.size(), lines.size());
    for (size_t i = 0; i < std::min(expected.size(), lines.size()); ++i)
        if (expected[i] != lines[i]) {
            ADD_FAILURE() << "line " << i + 1 << " differs: headless " << expected[i].dump() << ", fast " << lines[i].dump();
            // One difference is enough, since runs that have parted tend to differ on many later
            // lines too.
            break;
        }
    // Two traces would also match if neither run had reached the catalogue, so this makes sure the
    // promotion was really shown.
    bool shown = false;
    for (const auto& e : test::EventsNamed(lines, "crosspromo")) shown = shown || (e["what"] == "shown" && e["slot"] == "TopBanner");
    EXPECT_TRUE(shown) << "the banner came from the slow catalogue";
}

} // namespace
} // namespace hideout
