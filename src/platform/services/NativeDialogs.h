#pragma once
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace hideout {

class GameObject;

// A rating request: three buttons (an empty label means no such button) and the store link that
// a "rate" answer opens.
struct RatingDialog {
    std::string title, message;
    std::string rateLabel, remindLabel, declineLabel;
    std::string storeLink;
};
// A message with one button. `kind` names it in the trace ("offline", ...).
struct MessageDialog {
    std::string kind = "message";
    std::string title, message, buttonLabel;
};

// The native dialog plugin: shows rating and message dialogs and hands each answer, once, to the
// subscribed handlers on the main thread, on a frame after the button was pressed. A "rate"
// answer opens the store link (LinkOpener) before it is reported. Where the runner lets dialogs be
// drawn (the window build) each dialog is an overlay of widgets above the game, which keeps
// running; elsewhere dialogs are only recorded and answered through Press. Traced as "dialog".
class NativeDialogs final : public EngineService {
public:
    enum class RatingAnswer { Rated, RemindLater, Declined };
    enum class Button { Rate, Remind, Decline, Ok };
    struct Shown {
        int id = 0;
        bool rating = false;
        RatingDialog ratingDialog;
        MessageDialog messageDialog;
        Ref<GameObject> overlay; // the drawn dialog, when drawn
    };

    explicit NativeDialogs(Engine& engine);
    ~NativeDialogs() override;
    NativeDialogs(const NativeDialogs&) = delete;
    NativeDialogs& operator=(const NativeDialogs&) = delete;

    static NativeDialogs& Current() { return Engine::Current().Service<NativeDialogs>(); }

    // Each returns the dialog's id.
    int ShowRating(const RatingDialog& dialog);
    int ShowMessage(const MessageDialog& dialog);
    // A press of one of the open dialog's buttons: closes it and queues its answer. False when no
    // such dialog is open or it has no such button.
    bool Press(int id, Button button);

    const std::vector<Shown>& open() const { return open_; }

    Event<RatingAnswer> ratingAnswered;
    Event<bool> yesNoAnswered; // no yes/no dialog is shown by the game
    Event<> messageAnswered;

    static void SetDrawn(bool drawn) { drawn_ = drawn; }
    static bool drawn() { return drawn_; }
    static const char* AnswerName(Button button);

private:
    struct Pending {
        bool rating = false;
        RatingAnswer answer = RatingAnswer::Rated;
        int64_t frame = 0;
    };
    void Deliver();
    void Draw(Shown& shown);

    Engine& engine_;
    int hook_ = 0;
    int nextId_ = 1;
    std::vector<Shown> open_;
    std::vector<Pending> pending_;

    inline static bool drawn_ = false;
};

} // namespace hideout
