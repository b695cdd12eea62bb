#pragma once
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsFixture.h"
#include "platform/net/WebRequests.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/FirebasePackage.h"

namespace hideout::test {

// The advertising fixture with the simulated packages' files at hand.
struct AnalyticsFixture : AdsFixture {
    void TearDown() override {
        FirebasePackage::SetCheckSeconds(FirebasePackage::kDefaultCheckSeconds);
        FirebasePackage::ForceResult(std::nullopt);
        AdsFixture::TearDown();
    }

    // Every line of a package's file, parsed.
    static std::vector<nlohmann::ordered_json> Lines(const char* package) {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(AnalyticsLog::FileFor(package));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    static std::vector<std::string> Events(const char* package) {
        std::vector<std::string> out;
        for (const auto& l : Lines(package)) out.push_back(l["event"].get<std::string>());
        return out;
    }

    // Steps frames, giving the network and other threads a moment each, until `done` or 5 s of
    // wall clock have passed.
    void FramesUntil(const std::function<bool()>& done) {
        WebRequests& web = t->engine().Service<WebRequests>();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) {
            if (web.pending() > 0)
                web.WaitForActivity(2);
            else
                std::this_thread::yield(); // the packages' threads
            t->Frames(1);
        }
    }
};

} // namespace hideout::test
