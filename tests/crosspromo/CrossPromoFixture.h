/*
 * Gives each cross-promotion test its own world: preferences, data folder, service settings, a
 * trace capture and an engine, set up in that order and taken down again afterwards. Helpers build
 * catalogue JSON and media and serve them from the local server, with the server's own address
 * filled in as each request is answered. Slots are built under one shared canvas, frames are
 * stepped against a wall-clock limit while requests are in flight, and what a slot displayed is
 * read back from the trace.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/config/AdIds.h"
#include "ads/config/VelaAds.h"
#include "ads/config/VelaConfigLoader.h"
#include "crosspromo/PromoFacade.h"
#include "crosspromo/CrossPromoController.h"
#include "crosspromo/IHAdsManager.h"
#include "crosspromo/IHVideoAdsManager.h"
#include "platform/core/DataFolder.h"
#include "platform/core/FileUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/net/ServiceSettings.h"
#include "platform/net/WebRequests.h"
#include "platform/render/Texture2D.h"
#include "platform/services/DeviceInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "scenes/menus/InHouseSetup.h"
#include "support/LocalServer.h"
#include "support/MediaSamples.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "support/TraceCapture.h"

namespace hideout::test {

// A fresh advertising layer and data folder, a catalogue server on 127.0.0.1 and helpers to make
// pictures, clips and catalogues.
struct CrossPromoFixture : ::testing::Test {
    // Declared first, so it is destroyed last: the folder outlives the engine, the trace and the
    // server.
    TempDir dir;
    std::unique_ptr<TestEngine> t;
    std::unique_ptr<TraceCapture> trace;
    LocalServer server;
    Transform* canvas = nullptr;

    static std::filesystem::path ShippedSettings() {
        return std::filesystem::path(HIDEOUT_SOURCE_ROOT) / "assets/config/services.json";
    }

    // Settings and the trace capture are in place before the engine is constructed. Tests may call
    // TearDown and SetUp again for a new round, but `dir` stays the same, so files written in an
    // earlier round are still on disk.
    void SetUp() override {
        PlayerPrefs::Load(dir / "prefs.json");
        DataFolder::SetOverride(dir / "data");
        ServiceSettings::SetCurrent(LoadServiceSettings(ShippedSettings(), std::nullopt).settings);
        DeviceInfo::SetSystemMemoryMegabytes(8000);
        trace = std::make_unique<TraceCapture>();
        t = std::make_unique<TestEngine>();
        AdIds::LoadBuiltIn();
        canvas = UiFactory::Canvas("InHouseTestCanvas", 950)->transform();
    }
    // The engine goes first, while the trace and the overrides are still there for its shutdown.
    // The server is not touched.
    void TearDown() override {
        t.reset();
        trace.reset();
        DeviceInfo::SetSystemMemoryMegabytes(std::nullopt);
        PlayerPrefs::ResetForTests();
        DataFolder::SetOverride(std::nullopt);
        ServiceSettings::SetCurrent({});
    }

    std::filesystem::path Data() const { return dir / "data"; }

    static std::string Png(Color c, int w = 8, int h = 8) { return MediaSamples::Png(c.r, c.g, c.b, w, h); }
    static std::string Clip(const std::string& colour = "red", double seconds = 0.5) {
        return MediaSamples::Clip(colour, seconds);
    }

    // An empty `store` means the game's own id, which is why AdIds has to be loaded before it is
    // read.
    static nlohmann::json App(const std::string& id, const std::string& url, const std::string& title = "A Game",
                              std::string store = {}) {
        AdIds::EnsureLoaded();
        if (store.empty()) store = AdIds::StoreID;
        return {{"StoreID", store}, {"AppTitle", title}, {"IconUrl", url}, {"Id", id}};
    }
    static std::string Catalogue(const std::vector<nlohmann::json>& apps) {
        return nlohmann::json{{"AppsList-Android", apps}, {"AppsList-iOS", nlohmann::json::array()}, {"Version", 3}}.dump();
    }
    // The text with "{{HOST}}" replaced by the started server's address.
    std::string Hosted(std::string text) const {
        // 8 is the length of the placeholder. The search resumes behind the inserted text: a match
        // at 5 with a 20-character host continues at 25.
        const std::string host = server.Url("");
        for (size_t at = text.find("{{HOST}}"); at != std::string::npos; at = text.find("{{HOST}}", at + host.size()))
            text.replace(at, 8, host);
        return text;
    }
    // A route whose body may name the server as "{{HOST}}" (its port is known only once started).
    void Serve(const std::string& path, int status, std::string body, std::string type = "application/json") {
        // The handler captures `this`, so the route is usable only while the fixture lives.
        server.http().Get(path, [this, status, body = std::move(body), type = std::move(type)](const httplib::Request&,
                                                                                               httplib::Response& res) {
            res.status = status;
            res.set_content(Hosted(body), type.c_str());
        });
    }
    // A catalogue of `n` apps "com.maker.appK" served with pictures at /pK.png.
    std::string ServedCatalogue(int n, const std::string& prefix = "/p") {
        // The URLs still hold the placeholder, so the result must pass through Serve or Hosted.
        // ServePictures with the same `n` and prefix supplies the matching files.
        std::vector<nlohmann::json> apps;
        for (int k = 0; k < n; ++k)
            apps.push_back(App("com.maker.app" + std::to_string(k), "{{HOST}}" + prefix + std::to_string(k) + ".png",
                               "App " + std::to_string(k)));
        return Catalogue(apps);
    }
    // The red channel tells the pictures apart and stays within 0 to 1 up to k = 10.
    void ServePictures(int n, const std::string& prefix = "/p") {
        for (int k = 0; k < n; ++k)
            server.Answer(prefix + std::to_string(k) + ".png", 200, Png(Color(0.1f * k, 0.5f, 0.9f, 1)), "image/png");
    }

    // Steps frames (waiting for the network in between) until `done` or 10 s of wall time.
    bool RunUntil(const std::function<bool()>& done, double maxWallSeconds = 10.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(maxWallSeconds * 1000));
        WebRequests& web = t->engine().Service<WebRequests>();
        // The condition is tested before the deadline and before any frame, so one that already
        // holds costs no frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            web.WaitForActivity(2);
            t->Frames(1);
        }
        return true;
    }
    // Steps until no request is pending and every slot task had a frame to go on.
    void Settle() {
        // Seven checks in a row must find nothing pending, with a frame between each two; a new
        // request restarts the count. A timeout is not reported.
        WebRequests& web = t->engine().Service<WebRequests>();
        int quiet = 0;
        RunUntil([&] {
            quiet = web.pending() == 0 ? quiet + 1 : 0;
            return quiet > 6;
        });
    }

    CrossPromoController* Slot(InHouse kind, const std::string& url = {}, const std::string& name = {}) {
        CrossPromoController* s = BuildInHouseSlot(canvas, kind, name.empty() ? std::string(EnumName(kind)) : name);
        if (!url.empty()) s->DescriptorUrl = url;
        return s;
    }
    // `slot` is matched against the name of the slot's kind, not the object name given to Slot.
    std::vector<std::string> Shown(const std::string& slot) const {
        std::vector<std::string> out;
        for (const auto& f : trace->Named("crosspromo"))
            if (f["slot"] == slot && f["what"] == "shown") out.push_back(f.value("app", ""));
        return out;
    }
    static std::vector<std::string> Ids(const std::vector<AppItem>& apps) {
        std::vector<std::string> out;
        for (const auto& a : apps) out.push_back(a.Id.value_or("?"));
        return out;
    }
};

} // namespace hideout::test
