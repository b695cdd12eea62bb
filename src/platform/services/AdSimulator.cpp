/*
 * Plays the part of the ad networks: loads, refusals and full-screen events are queued with Post
 * and run by Deliver from the Input hook, so callers get those answers on a later frame, never
 * inside their own call. A full-screen advertisement goes from drawn, to opened with the
 * application paused, to closable, to closed, with its state in one shared record. Banner-like
 * views are kept by id and redrawn when shown, moved or when the screen changes size. A second
 * hook at the end of the frame compares what is shown with what was last traced and emits the
 * difference.
 */
#include "platform/services/AdSimulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace hideout {
namespace {

// Settings that outlive any one engine. The seed is read once, when a simulator is constructed, so
// a later SetSeed affects only the next one; the interactive flag is read on every Tick and takes
// effect at once.
struct Process {
    uint64_t seed = RandomStream::kDefaultSeed;
    bool interactive = false;
};
Process& process() {
    static Process p;
    return p;
}

// The advertisements' own stream: the run's seed, kept apart from the game's stream so that
// advertising never changes what the seekers draw.
constexpr uint64_t kStreamSalt = 0xAD5EEDull;

// Maps a position to a point in the unit square with y pointing up: (0, 0) is the bottom left and
// (1, 1) the top right. A value outside the enum falls back to the top centre, as PositionName
// does, so drawing and trace agree.
Vector2 Anchor(AdViewPosition p) {
    switch (p) {
        case AdViewPosition::TopLeft:
            return {0, 1};
        case AdViewPosition::TopCenter:
            return {0.5f, 1};
        case AdViewPosition::TopRight:
            return {1, 1};
        case AdViewPosition::CenterLeft:
            return {0, 0.5f};
        case AdViewPosition::BottomLeft:
            return {0, 0};
        case AdViewPosition::BottomCenter:
            return {0.5f, 0};
    }
    return {0.5f, 1};
}

std::string_view PositionName(AdViewPosition p) {
    switch (p) {
        case AdViewPosition::TopLeft:
            return "top_left";
        case AdViewPosition::TopCenter:
            return "top_center";
        case AdViewPosition::TopRight:
            return "top_right";
        case AdViewPosition::CenterLeft:
            return "center_left";
        case AdViewPosition::BottomLeft:
            return "bottom_left";
        case AdViewPosition::BottomCenter:
            return "bottom_center";
    }
    return "top_center";
}

double Now() { return Time::unscaledTimeAsDouble(); }

} // namespace

AdSimulator::AdSimulator(Engine& engine) : engine_(engine), random_(process().seed ^ kStreamSalt) {
    // After the input snapshot and the widgets' pointer routing: answers land before Update.
    hook_ = engine.AddHook(
        FramePhase::Input, [this] { Tick(); }, 500);
    // Once the frame is drawn: what the player saw.
    viewsHook_ = engine.AddHook(
        FramePhase::EndOfFrame, [this] { TraceViews(); }, 0);
}

// Both hooks capture this, so they have to be gone before the object is.
AdSimulator::~AdSimulator() {
    engine_.RemoveHook(hook_);
    engine_.RemoveHook(viewsHook_);
}

AdSimulator& AdSimulator::Get() { return Engine::Current().Service<AdSimulator>(); }

AdSimulator* AdSimulator::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindService<AdSimulator>() : nullptr;
}

float AdSimulator::Density() {
    // The views are drawn on the overlay canvas, laid out for 1920x1080 and fitted to the screen.
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Two scalings multiplied: dp to canvas units, then canvas units to pixels. Where the expand
    // factor is 2, one dp covers 3 * 2 = 6 pixels.
    return kUnitsPerDp * CanvasScaler::ExpandFactor(screen, Vector2(1920.0f, 1080.0f));
}

void AdSimulator::SetSeed(uint64_t seed) { process().seed = seed; }
void AdSimulator::SetInteractive(bool interactive) { process().interactive = interactive; }

void AdSimulator::Post(double delaySeconds, std::function<void()> fn) {
    // A negative delay counts as zero. The frame number keeps the call out of the current frame,
    // and the sequence number settles the order of calls that fall due at the same time.
    pending_.push_back({Now() + std::max(0.0, delaySeconds), Time::frameCount(), seq_++, std::move(fn)});
}

// The outcome is drawn here, at the request, not when the answer arrives, so latency cannot
// reorder the random draws. With a fill of 0.3, a draw of 0.25 fills and a draw of 0.3 does not. A
// fill of 1 or more takes no number from the stream at all.
void AdSimulator::Load(AdNetwork network, AdFormat format, std::function<void(bool, int)> done) {
    const AdFormatKnobs& k = settings().Of(network, format);
    const bool ok = k.fill >= 1.0 || random_.value() < k.fill;
    const int code = k.failCode;
    Post(k.latency, [network, format, ok, code, done = std::move(done)] {
        nlohmann::ordered_json fields = {{"network", AdNetworkName(network)}, {"kind", AdFormatName(format)}, {"ok", ok}};
        if (!ok) fields["code"] = code;
        Trace::Emit("ad_load", fields);
        if (done) done(ok, code);
    });
}

// Takes nothing from the random stream, so a refused load does not shift the outcomes of later
// ones.
void AdSimulator::Refuse(AdNetwork network, AdFormat format, int code, std::function<void()> done) {
    Post(0, [network, format, code, done = std::move(done)] {
        Trace::Emit("ad_load",
                    {{"network", AdNetworkName(network)}, {"kind", AdFormatName(format)}, {"ok", false}, {"code", code}});
        if (done) done();
    });
}

// Deliver runs first, so an advertisement opened in this frame is already checked for closing
// below; with a show time of zero it can open and close in one Tick. The 1e-9 absorbs rounding in
// the summed times.
void AdSimulator::Tick() {
    Deliver();
    FitViews();
    if (full_.active && full_.opened && Now() + 1e-9 >= full_.mayCloseAt) {
        if (!process().interactive)
            Close();
        else if (GameObject* b = full_.closeButton.get(); b && !b->activeSelf())
            b->SetActive(true);
    }
}

// Runs the calls that are due, in order of due time and then of posting. They are moved out of the
// queue before any of them runs, because a callback may call Post and grow the vector being
// walked. What it posts carries the current frame number and so waits: a zero delay posted in
// frame 10 runs in frame 11 at the earliest.
void AdSimulator::Deliver() {
    const int64_t frame = Time::frameCount();
    const double now = Now();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->postedFrame < frame && it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (Pending& p : due)
        if (p.fn) p.fn();
}

void AdSimulator::ShowFullScreen(AdNetwork network, AdFormat format, std::string placement, FullScreenCallbacks cb) {
    if (full_.active) {
        // The running advertisement is left untouched; only the second caller hears of the
        // failure, on a later frame.
        Post(0, [fail = cb.failedToShow] {
            if (fail) fail(kShowFailCode);
        });
        return;
    }
    // Starting from a fresh record drops the times and object references of the previous
    // advertisement. It must come before DrawFullScreen, which stores the new panel and close
    // button in it.
    full_ = FullScreen{};
    full_.active = true;
    full_.network = network;
    full_.format = format;
    full_.placement = std::move(placement);
    full_.callbacks = std::move(cb);
    DrawFullScreen();
    // The advertisement's activity comes up on the next frame: the game is paused behind it.
    Post(0, [this] {
        if (!full_.active) return;
        full_.opened = true;
        // The show time counts from the opening, not from the request. Until opened is set,
        // fullScreenMayClose stays false, so nothing can close the advertisement before its opened
        // callback is due.
        full_.mayCloseAt = Now() + settings().Of(full_.network, full_.format).show;
        engine_.SetApplicationPaused(true);
        Trace::Emit(
            "ad_shown",
            {{"network", AdNetworkName(full_.network)}, {"kind", AdFormatName(full_.format)}, {"placement", full_.placement}});
        // Called through a copy, since Close moves the record away and would otherwise destroy a
        // function while it is still running.
        auto callbacks = full_.callbacks;
        if (callbacks.opened) callbacks.opened();
        if (callbacks.paid) callbacks.paid(settings().Of(full_.network, full_.format).revenue);
    });
}

bool AdSimulator::fullScreenMayClose() const { return full_.active && full_.opened && Now() + 1e-9 >= full_.mayCloseAt; }

bool AdSimulator::CloseFullScreen() {
    if (!fullScreenMayClose()) return false;
    Close();
    return true;
}

// Ends the advertisement for both the button and the automatic path. The record is moved out and
// reset first, so a reward callback run from here already finds no advertisement showing and may
// ask for the next one.
void AdSimulator::Close() {
    if (!full_.active) return;
    FullScreen done = std::move(full_);
    full_ = FullScreen{};
    if (GameObject* go = done.drawn.get()) Object::Destroy(go);
    // Only the rewarded format can give a reward; for the others the configured timing is ignored.
    const RewardTiming timing =
        done.format == AdFormat::Rewarded ? settings().Of(done.network, done.format).reward : RewardTiming::None;
    nlohmann::ordered_json fields = {
        {"network", AdNetworkName(done.network)}, {"kind", AdFormatName(done.format)}, {"placement", done.placement}};
    if (done.format == AdFormat::Rewarded) fields["rewarded"] = timing != RewardTiming::None;
    Trace::Emit("ad_closed", fields);
    engine_.SetApplicationPaused(false);
    auto cb = done.callbacks;
    // This reward runs inside Close, while the closed callback waits for a later frame, which
    // guarantees the order reward, then closed.
    if (timing == RewardTiming::BeforeClose && cb.rewarded) cb.rewarded();
    Post(0, [cb] {
        if (cb.closed) cb.closed();
    });
    // Posted after the closed callback, with a due time no earlier and a higher sequence number,
    // so Deliver runs it second.
    if (timing == RewardTiming::AfterClose)
        Post(0, [cb] {
            if (cb.rewarded) cb.rewarded();
        });
}

// Only registers the view. Nothing is drawn until ShowView or MoveView, and ids count up from 1
// without being reused.
int AdSimulator::OpenView(AdNetwork network, AdFormat format, Vector2 sizeDp, AdViewPosition position) {
    const int id = nextView_++;
    views_[id] = View{network, format, sizeDp, position, false, {}};
    return id;
}

void AdSimulator::ShowView(int id, bool shown) {
    auto it = views_.find(id);
    if (it == views_.end()) return;
    // Hiding keeps the drawn object and only deactivates it. The trace follows at the end of the
    // frame.
    it->second.shown = shown;
    DrawView(it->second);
}

void AdSimulator::MoveView(int id, AdViewPosition position) {
    auto it = views_.find(id);
    if (it == views_.end()) return;
    it->second.position = position;
    DrawView(it->second);
}

void AdSimulator::CloseView(int id) {
    auto it = views_.find(id);
    if (it == views_.end()) return;
    // The entry is erased below, so a copy is kept for its "ad_closed" line. A view opened and
    // closed within one frame was never traced and leaves no line.
    if (it->second.traced) closedOnScreen_.push_back(it->second);
    if (GameObject* go = it->second.drawn.get()) Object::Destroy(go);
    views_.erase(it);
}

void AdSimulator::TraceView(const View& view, bool shown) {
    Trace::Emit(shown ? "ad_shown" : "ad_closed", {{"network", AdNetworkName(view.network)},
                                                   {"kind", AdFormatName(view.format)},
                                                   {"placement", "default"},
                                                   {"position", PositionName(view.position)}});
}

// Views already closed are reported before those that appear, so replacing a banner within a frame
// reads as closed, then shown. A view hidden and shown again in the same frame ends where it was
// traced and emits nothing.
void AdSimulator::TraceViews() {
    for (const View& view : closedOnScreen_) TraceView(view, false);
    closedOnScreen_.clear();
    for (auto& [id, view] : views_) {
        if (view.shown == view.traced) continue;
        view.traced = view.shown;
        TraceView(view, view.shown);
    }
}

GameObject* AdSimulator::Overlay(bool fullScreen) {
    // Full-screen advertisements on a canvas above the banner views, as they cover them on a phone.
    Ref<GameObject>& slot = fullScreen ? fullScreenOverlay_ : overlay_;
    // An overlay already marked for destruction is replaced by a new one, as anything drawn on it
    // would vanish with it.
    if (GameObject* go = slot.get(); go && !go->IsDestroyPending()) return go;
    Canvas* canvas = UiFactory::Canvas(fullScreen ? "AdSimFullScreenOverlay" : "AdSimOverlay", fullScreen ? 32002 : 32000);
    DontDestroyOnLoad(canvas->gameObject());
    slot = Ref<GameObject>(canvas->gameObject());
    return canvas->gameObject();
}

void AdSimulator::DrawFullScreen() {
    Transform* root = Overlay(true)->transform();
    Image* back = UiFactory::Panel(root, "AdSimFullScreen", Color(0.05f, 0.05f, 0.07f, 0.96f), 0.0f);
    back->rectTransform()->Stretch();
    back->outlineWidth = 12.0f;
    back->outlineColor = Color(1.0f, 0.8f, 0.1f, 1.0f);
    full_.drawn = Ref<GameObject>(back->gameObject());
    const std::string title = "TEST AD";
    Text* heading = UiFactory::Label(back->transform(), "AdSimTitle", title, 120.0f, TextAnchor::MiddleCenter, true);
    heading->color = Color(1.0f, 0.8f, 0.1f, 1.0f);
    heading->rectTransform()->Place(Vector2(0.5f, 0.5f), Vector2(0, 120), Vector2(1400, 160));
    const std::string what = std::string(AdNetworkName(full_.network)) + " - " + std::string(AdFormatName(full_.format));
    Text* line = UiFactory::Label(back->transform(), "AdSimWhat", what, 64.0f, TextAnchor::MiddleCenter);
    line->rectTransform()->Place(Vector2(0.5f, 0.5f), Vector2(0, -40), Vector2(1400, 100));
    Text* note = UiFactory::Label(back->transform(), "AdSimNote", "simulated advertisement", 40.0f, TextAnchor::MiddleCenter);
    note->color = Color(1, 1, 1, 0.6f);
    note->rectTransform()->Place(Vector2(0.5f, 0.5f), Vector2(0, -140), Vector2(1400, 70));
    Button* close = UiFactory::Button(back->transform(), "AdSimClose", "X", UiFactory::ButtonStyle::Neutral);
    close->rectTransform()->Place(Vector2(1, 1), Vector2(-40, -40), Vector2(120, 120), Vector2(1, 1));
    close->onClick.Subscribe(close, this, [] { AdSimulator::Get().CloseFullScreen(); });
    // Hidden until Tick finds that the show time has passed, and then shown only in interactive
    // runs.
    close->gameObject()->SetActive(false);
    full_.closeButton = Ref<GameObject>(close->gameObject());
}

// Shrinks MREC and native views to both screen shares with one factor, never enlarging them; other
// formats keep their full size. A 300x250 MREC is 900x750 units; on 1920x1080 the limits are 768
// and 648, the factors 0.853 and 0.864, and the smaller one gives 768x640.
Vector2 AdSimulator::DrawnSize(AdFormat format, Vector2 sizeDp, Vector2 screenUnits) {
    const Vector2 size = sizeDp * kUnitsPerDp;
    if ((format != AdFormat::Native && format != AdFormat::Mrec) || size.x <= 0.0f || size.y <= 0.0f) return size;
    const float fit = std::min({1.0f, screenUnits.x * kMaxNativeWidthShare / size.x, screenUnits.y * kMaxNativeHeightShare / size.y});
    return size * std::max(0.0f, fit);
}

// Compares sizes on every Tick and does nothing while they are unchanged. Views not drawn yet are
// skipped, since DrawView measures the screen when it first builds them.
void AdSimulator::FitViews() {
    if (Screen::width() == fittedWidth_ && Screen::height() == fittedHeight_) return;
    fittedWidth_ = Screen::width();
    fittedHeight_ = Screen::height();
    for (auto& [id, view] : views_)
        if (view.drawn) DrawView(view);
}

// Builds the rectangle on first use, then places it again on every call, so showing, moving and
// resizing share one path. The label gives the requested size in dp, even where the rectangle is
// drawn smaller.
void AdSimulator::DrawView(View& view) {
    if (!view.drawn) {
        char size[32];
        std::snprintf(size, sizeof size, " %dx%d", static_cast<int>(view.sizeDp.x), static_cast<int>(view.sizeDp.y));
        const std::string label =
            "TEST " + std::string(AdNetworkName(view.network)) + " " + std::string(AdFormatName(view.format)) + size;
        Image* box = UiFactory::Panel(Overlay(false)->transform(), "AdSimView", Color(0.95f, 0.95f, 0.9f, 1.0f), 0.0f);
        box->outlineWidth = 4.0f;
        box->outlineColor = Color(1.0f, 0.55f, 0.0f, 1.0f);
        box->shadowColor = Color::clear();
        Text* text = UiFactory::Label(box->transform(), "AdSimViewLabel", label, 28.0f, TextAnchor::MiddleCenter, true);
        text->color = Color(0.15f, 0.15f, 0.15f, 1.0f);
        text->shadowColor = Color::clear();
        text->rectTransform()->Stretch();
        view.drawn = Ref<GameObject>(box->gameObject());
    }
    GameObject* go = view.drawn.get();
    const Vector2 anchor = Anchor(view.position);
    Vector2 screenUnits(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // DrawnSize works in canvas units, so pixels are divided by the canvas scale: 3840x2160 at a
    // scale of 2 gives 1920x1080. Without a positive scale the pixel size is used as it is.
    if (auto* canvas = Overlay(false)->GetComponent<Canvas>(); canvas && canvas->scaleFactor() > 0.0f)
        screenUnits = screenUnits / canvas->scaleFactor();
    go->GetComponent<RectTransform>()->Place(anchor, Vector2(0, 0), DrawnSize(view.format, view.sizeDp, screenUnits), anchor);
    go->SetActive(view.shown);
}

} // namespace hideout
