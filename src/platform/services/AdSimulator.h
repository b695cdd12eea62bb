#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/services/AdSimSettings.h"

namespace hideout {

class GameObject;

// Where an advertisement view sits on the screen.
enum class AdViewPosition { TopLeft, TopCenter, TopRight, CenterLeft, BottomLeft, BottomCenter };

// The world outside the simulated ad networks' packages: fill, latency and revenue as the run's
// --ad-sim settings say, outcomes drawn from a random stream of the run's seed, answers on a later
// frame on the main thread, the full-screen test advertisement with its close button (the
// application pause and resume raised around it), and banner, MREC and native views drawn as
// marked rectangles of their real size and place; a view that comes on screen or leaves it is
// traced at the end of the frame ("ad_shown", "ad_closed"). Only the packages in this folder use it.
class AdSimulator final : public EngineService {
public:
    explicit AdSimulator(Engine& engine);
    ~AdSimulator() override;
    static AdSimulator& Get();
    // The current engine's simulator if it has one (teardown paths must not make one).
    static AdSimulator* Find();

    // Process-wide: the run's seed (the runner sets it), and whether a person closes full-screen
    // advertisements (the window) or they close themselves after their show time (headless, tests).
    static void SetSeed(uint64_t seed);
    static void SetInteractive(bool interactive);

    const AdSimSettings& settings() const { return AdSimSettings::Current(); }
    RandomStream& random() { return random_; }

    // Calls `fn` on a later frame, once `delaySeconds` of real time have passed.
    void Post(double delaySeconds, std::function<void()> fn);
    // A load of one advertisement: filled or not as the fill rate draws, answered after the latency
    // (traced as "ad_load").
    void Load(AdNetwork network, AdFormat format, std::function<void(bool ok, int code)> done);
    // A load the package turns down without asking the network (its SDK has not started): fails
    // with `code` on a later frame, traced like any other answer.
    void Refuse(AdNetwork network, AdFormat format, int code, std::function<void()> done);

    struct FullScreenCallbacks {
        std::function<void()> opened;
        std::function<void(double revenue)> paid; // with the impression
        std::function<void()> rewarded;
        std::function<void()> closed;
        std::function<void(int code)> failedToShow;
    };
    // Shows a full-screen advertisement; one at a time, a second fails to show.
    void ShowFullScreen(AdNetwork network, AdFormat format, std::string placement, FullScreenCallbacks callbacks);
    bool fullScreenShowing() const { return full_.active; }
    // The close button was pressed (only once the advertisement may be closed).
    bool CloseFullScreen();
    bool fullScreenMayClose() const;
    // The drawn close button (hidden until the advertisement may be closed), or null.
    GameObject* closeButton() const { return full_.closeButton.get(); }

    // Banner, MREC and native views: `sizeDp` in density-independent pixels. An MREC or native
    // keeps its shape but takes at most kMaxNativeWidthShare of the screen's width and
    // kMaxNativeHeightShare of its height, so that the panel a screen puts beside it and the
    // scene between them stay in view.
    int OpenView(AdNetwork network, AdFormat format, Vector2 sizeDp, AdViewPosition position);
    void ShowView(int id, bool shown);
    void MoveView(int id, AdViewPosition position);
    void CloseView(int id);
    struct View {
        AdNetwork network;
        AdFormat format;
        Vector2 sizeDp;
        AdViewPosition position;
        bool shown = false;
        Ref<GameObject> drawn;
        bool traced = false; // on screen as last traced
    };
    const std::map<int, View>& views() const { return views_; }

    // Screen pixels per density-independent pixel.
    static float Density();
    static constexpr float kMaxNativeWidthShare = 0.4f;
    static constexpr float kMaxNativeHeightShare = 0.6f;
    // The drawn size in canvas units of a view of `sizeDp` on a screen `screenUnits` big.
    static Vector2 DrawnSize(AdFormat format, Vector2 sizeDp, Vector2 screenUnits);
    // Canvas units (of the 1920x1080 reference) per density-independent pixel.
    static constexpr float kUnitsPerDp = 3.0f;
    // Seconds from a start request to its answer.
    static constexpr double kStartSeconds = 0.25;
    static constexpr int kShowFailCode = 1;

private:
    struct Pending {
        double due;
        int64_t postedFrame;
        uint64_t seq;
        std::function<void()> fn;
    };
    struct FullScreen {
        bool active = false;
        bool opened = false;
        bool rewardGiven = false;
        AdNetwork network = AdNetwork::Admob;
        AdFormat format = AdFormat::Interstitial;
        std::string placement;
        double mayCloseAt = 0;
        FullScreenCallbacks callbacks;
        Ref<GameObject> drawn, closeButton;
    };

    void Deliver();
    void Tick();
    // Traces the views that came on screen or left it during the frame.
    void TraceViews();
    static void TraceView(const View& view, bool shown);
    void Close();
    GameObject* Overlay(bool fullScreen);
    void DrawFullScreen();
    void DrawView(View& view);
    // Lays the drawn views out again after the screen changed size.
    void FitViews();

    Engine& engine_;
    int hook_ = 0, viewsHook_ = 0;
    std::vector<View> closedOnScreen_; // closed this frame while traced on screen
    RandomStream random_;
    std::vector<Pending> pending_;
    uint64_t seq_ = 0;
    FullScreen full_;
    std::map<int, View> views_;
    int nextView_ = 1;
    Ref<GameObject> overlay_, fullScreenOverlay_;
    int fittedWidth_ = 0, fittedHeight_ = 0; // the screen the views were laid out for
};

} // namespace hideout
