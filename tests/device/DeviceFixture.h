#pragma once
#include <atomic>

#include "analytics/AnalyticsFixture.h"
#include "device/PopupView.h"
#include "platform/services/NativeDialogs.h"
#include "support/LocalServer.h"

namespace hideout::test {

// The dialogs' component on a fresh engine, with the connectivity address answered by a loopback
// server whose answer the test switches between online (204) and offline (503).
struct DeviceFixture : AnalyticsFixture {
    std::unique_ptr<LocalServer> server;
    std::atomic<bool> online{true};
    std::atomic<int> checks{0};
    PopupView* popup = nullptr;
    double frameSeconds = 1.0 / 60.0;

    void SetUp() override {
        AnalyticsFixture::SetUp();
        server = std::make_unique<LocalServer>();
        server->http().Get("/generate_204", [this](const httplib::Request&, httplib::Response& res) {
            res.status = online ? 204 : 503;
            ++checks;
        });
        server->Start();
        ServiceSettings settings = ServiceSettings::Current();
        settings.connectivityUrl = server->Url("/generate_204");
        ServiceSettings::SetCurrent(settings);
    }
    void TearDown() override {
        t.reset();
        server.reset();
        NativeDialogs::SetDrawn(false);
        AnalyticsFixture::TearDown();
    }
    // A start of the application: a new engine, the preference store read again from its file.
    void StartApplication() {
        t.reset();
        PlayerPrefs::Load(dir / "prefs.json");
        t = std::make_unique<TestEngine>(frameSeconds);
        popup = GameObject::Create("PopupView")->AddComponent<PopupView>();
    }
    // Runs until `count` more connectivity checks have been answered and delivered.
    void Checks(int count) {
        const int target = checks + count;
        FramesUntil([&] { return checks >= target && t->engine().Service<WebRequests>().pending() == 0; });
        t->Frames(2);
    }
};

} // namespace hideout::test
