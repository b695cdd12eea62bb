/*
 * Keeps a list of open rating and message dialogs and turns each accepted button press into an
 * answer raised on a later frame. ShowRating and ShowMessage store an entry and, when drawing is
 * on, build its widgets. Those widgets' buttons call Press with the dialog's id, the same entry
 * point used when nothing is drawn. Press removes the entry and queues the answer, and a hook in
 * the input phase raises the queued answers through Deliver.
 */
#include "platform/services/NativeDialogs.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OrientedPlacement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace hideout {
namespace {

constexpr int kSortingOrder = 40000; // above every canvas, the ad simulator's views included
constexpr Vector2 kPanelSize{1100.0f, 520.0f};

// Returns a reference, so the rating name has to be a static: both branches are then lasting
// strings and no temporary is left dangling.
const std::string& Kind(const NativeDialogs::Shown& s) {
    static const std::string rating = "rating";
    return s.rating ? rating : s.messageDialog.kind;
}

} // namespace

NativeDialogs::NativeDialogs(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { Deliver(); }, -450);
}

// The hook's callback captures `this`, so it must not outlive the service.
NativeDialogs::~NativeDialogs() { engine_.RemoveHook(hook_); }

const char* NativeDialogs::AnswerName(Button button) {
    switch (button) {
        case Button::Rate:
            return "rated";
        case Button::Remind:
            return "remind";
        case Button::Decline:
            return "declined";
        case Button::Ok:
            return "ok";
    }
    return "ok";
}

int NativeDialogs::ShowRating(const RatingDialog& dialog) {
    Shown shown;
    shown.id = nextId_++;
    shown.rating = true;
    shown.ratingDialog = dialog;
    open_.push_back(std::move(shown));
    Trace::Emit("dialog", {{"kind", "rating"}, {"what", "shown"}, {"title", dialog.title}});
    // Draws the stored entry, not the local one that was moved from: Draw writes the overlay
    // reference into it, and Press needs that to remove the widgets.
    if (drawn_) Draw(open_.back());
    return open_.back().id;
}

int NativeDialogs::ShowMessage(const MessageDialog& dialog) {
    Shown shown;
    shown.id = nextId_++;
    shown.messageDialog = dialog;
    open_.push_back(std::move(shown));
    Trace::Emit("dialog", {{"kind", dialog.kind}, {"what", "shown"}, {"title", dialog.title}});
    if (drawn_) Draw(open_.back());
    return open_.back().id;
}

bool NativeDialogs::Press(int id, Button button) {
    auto it = std::find_if(open_.begin(), open_.end(), [id](const Shown& s) { return s.id == id; });
    if (it == open_.end()) return false;
    Pending pending;
    // Deliver compares this stamp strictly: a press in frame 10 is raised in frame 11 at the
    // earliest.
    pending.frame = Time::frameCount();
    if (it->rating) {
        const RatingDialog& d = it->ratingDialog;
        const std::string* label = button == Button::Rate      ? &d.rateLabel
                                   : button == Button::Remind  ? &d.remindLabel
                                   : button == Button::Decline ? &d.declineLabel
                                                               : nullptr;
        // A rating dialog has no Ok button, which leaves the label null; an empty label means the
        // button was not offered. Either way the dialog stays open and nothing is queued.
        if (!label || label->empty()) return false;
        pending.rating = true;
        pending.answer = button == Button::Rate     ? RatingAnswer::Rated
                         : button == Button::Remind ? RatingAnswer::RemindLater
                                                    : RatingAnswer::Declined;
        // `d` refers into the entry in `open_`, so the link has to be used before the erase below.
        if (button == Button::Rate) LinkOpener::Open(d.storeLink);
    } else if (button != Button::Ok) {
        return false;
    }
    Trace::Emit("dialog", {{"kind", Kind(*it)}, {"what", "answered"}, {"answer", AnswerName(button)}});
    // The reference is empty for a dialog that was never drawn.
    if (GameObject* overlay = it->overlay.get()) Object::Destroy(overlay);
    open_.erase(it);
    pending_.push_back(pending);
    return true;
}

// Due answers are moved out of `pending_` before any is raised, so a handler may show or press
// another dialog without disturbing the loop. They are raised in the order of the presses.
void NativeDialogs::Deliver() {
    const int64_t frame = Time::frameCount();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->frame < frame) {
            due.push_back(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& p : due) {
        if (p.rating)
            ratingAnswered.Raise(p.answer);
        else
            messageAnswered.Raise();
    }
}

void NativeDialogs::Draw(Shown& shown) {
    Engine::BuildScope scope;
    const std::string kind = Kind(shown);
    // Ids grow with each dialog, so a newer one is sorted above an older: id 1 gets 40001, id 2
    // gets 40002.
    hideout::Canvas* canvas = UiFactory::TurningCanvas("Dialog_" + kind, kSortingOrder + shown.id);
    GameObject* root = canvas->gameObject();
    DontDestroyOnLoad(root);
    shown.overlay = Ref<GameObject>(root);

    // The dim behind the dialog takes every touch, as a modal dialog does.
    RectTransform* scrim = UiFactory::Node(canvas->transform(), "DialogScrim");
    scrim->Stretch();
    scrim->gameObject()->AddComponent<Image>()->color = UiTheme::scrim;

    Image* panel = UiFactory::Panel(canvas->transform(), "DialogPanel", UiTheme::panelSolid, UiTheme::panelRadius);
    panel->rectTransform()->sizeDelta = kPanelSize;
    // Upright, nearly the screen's width, as a phone's dialog is.
    OrientedPlacement::Portrait(panel->rectTransform(), [](RectTransform& r) { r.localScale = Vector3(0.9f, 0.9f, 1); });
    Transform* p = panel->transform();

    const std::string& title = shown.rating ? shown.ratingDialog.title : shown.messageDialog.title;
    const std::string& message = shown.rating ? shown.ratingDialog.message : shown.messageDialog.message;
    Text* titleText = UiFactory::Label(p, "DialogTitle", title, UiTheme::headingSize, TextAnchor::UpperLeft, true);
    titleText->rectTransform()->Place(Vector2(0.5f, 1.0f), Vector2(0, -56), Vector2(kPanelSize.x - 120, 70), Vector2(0.5f, 1.0f));
    Text* messageText = UiFactory::Label(p, "DialogMessage", message, UiTheme::bodySize, TextAnchor::UpperLeft);
    messageText->color = UiTheme::textMuted;
    messageText->rectTransform()->Place(Vector2(0.5f, 1.0f), Vector2(0, -150), Vector2(kPanelSize.x - 120, 160),
                                        Vector2(0.5f, 1.0f));

    struct Choice {
        const char* name;
        std::string label;
        Button button;
        UiFactory::ButtonStyle style;
    };
    std::vector<Choice> choices;
    if (shown.rating) {
        const RatingDialog& d = shown.ratingDialog;
        if (!d.declineLabel.empty())
            choices.push_back({"DialogDecline", d.declineLabel, Button::Decline, UiFactory::ButtonStyle::Neutral});
        if (!d.remindLabel.empty())
            choices.push_back({"DialogRemind", d.remindLabel, Button::Remind, UiFactory::ButtonStyle::Secondary});
        if (!d.rateLabel.empty()) choices.push_back({"DialogRate", d.rateLabel, Button::Rate, UiFactory::ButtonStyle::Primary});
    } else {
        // Added even when its label is empty; Press does not check the label of a message either.
        choices.push_back({"DialogOk", shown.messageDialog.buttonLabel, Button::Ok, UiFactory::ButtonStyle::Primary});
    }
    // Buttons from the right edge leftwards, the main one at the right as on the phone.
    const float width = 300.0f, gap = 30.0f;
    float x = -60.0f;
    // Choices are listed with the main one last, hence the reverse walk. With three buttons x is
    // -60, -390 and -720; a button left out leaves no gap.
    for (auto it = choices.rbegin(); it != choices.rend(); ++it) {
        hideout::Button* b = UiFactory::Button(p, it->name, it->label, it->style);
        b->rectTransform()->Place(Vector2(1.0f, 0.0f), Vector2(x, 56), Vector2(width, 104), Vector2(1.0f, 0.0f));
        // The handler captures the id, not `shown`: entries of the vector move when others are
        // added or erased.
        const int id = shown.id;
        const Button which = it->button;
        b->onClick.Subscribe(b, this, [this, id, which] { Press(id, which); });
        x -= width + gap;
    }
}

} // namespace hideout
