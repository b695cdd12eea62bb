/*
 * Turns gamepad buttons into focus moves and pointer presses. Each Frame call first releases
 * presses whose button is up, then drops the focus if a pointer or a disconnect calls for it,
 * collects the candidates, handles the D-pad, starts new presses and finally places the ring.
 * Candidates hold raw pointers and serve one frame; the focus, the ring and the held widgets
 * outlive it and are therefore kept as Ref.
 */
#include "platform/ui/GamepadNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/input/InputSnapshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/GamepadShortcut.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTheme.h"

namespace hideout {
namespace {

constexpr int kRingSortingOrder = 32000;
constexpr float kRingPadding = 6.0f; // pixels around the focused widget
constexpr float kRingWidth = 5.0f;   // pixels
constexpr float kSideWeight = 2.0f;  // sideways distance counts this much more than forward
constexpr float kMinForward = 1.0f;  // pixels: a widget must lie at least this far ahead

bool Horizontal(const Slider& s) {
    return s.direction() == Slider::Direction::LeftToRight || s.direction() == Slider::Direction::RightToLeft;
}

} // namespace

std::vector<GamepadNavigator::Candidate> GamepadNavigator::Candidates(UiSystem& ui) const {
    std::vector<Candidate> out;
    std::vector<GameObject*> stack;
    for (Canvas* canvas : ui.SortedCanvases()) {
        // The ring has a canvas of its own, which must not offer targets.
        if (!canvas || canvas->gameObject() == ring_.get()) continue;
        stack.assign(1, canvas->gameObject());
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            // Dropping the object here drops its whole subtree, as its children are not pushed
            // yet.
            if (!go->activeSelf() || go->IsDestroyPending()) continue;
            // Pushed last to first, so the stack gives the children back in their sibling order.
            for (size_t i = go->childCount(); i-- > 0;) stack.push_back(go->child(i));
            Selectable* s = go->GetComponent<Selectable>();
            if (!s || !s->enabled() || !s->IsInteractable()) continue;
            const auto centre = ui.ReachableCentre(go);
            if (!centre) continue;
            const RectTransform* rt = s->rectTransform();
            out.push_back({s, *centre, rt ? rt->screenRect() : Rect(*centre, Vector2::zero())});
        }
    }
    return out;
}

// Moves the focus to the candidate with the lowest score and leaves it alone when none lies ahead.
// Going right from (0, 0), a widget at (150, 0) scores 150, while one at (100, 40) scores 100 + 2
// * 40 = 180, so the straight one wins although it is further away.
void GamepadNavigator::Move(const std::vector<Candidate>& all, Vector2 direction) {
    if (all.empty()) return;
    const Candidate* from = nullptr;
    for (const Candidate& c : all)
        if (c.selectable->gameObject() == focus_.get()) from = &c;
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    if (!from) {
        // The first press picks the widget furthest back against the direction: the top one for
        // down, the leftmost for right.
        for (const Candidate& c : all) {
            // For down, (0, -1), centres at y 500 and y 100 score -500 and -100, so the lower
            // score is the upper widget.
            const float score = Vector2::Dot(c.centre, direction);
            if (score < bestScore) bestScore = score, best = &c;
        }
    } else {
        for (const Candidate& c : all) {
            if (&c == from) continue;
            const Vector2 d = c.centre - from->centre;
            const float forward = Vector2::Dot(d, direction);
            // Leaves out widgets behind the focus or level with it, which would otherwise win with
            // a small or negative score.
            if (forward < kMinForward) continue;
            // The cross product with the unit direction gives the distance off the line of travel.
            const float side = std::fabs(d.x * direction.y - d.y * direction.x);
            const float score = forward + kSideWeight * side;
            if (score < bestScore) bestScore = score, best = &c;
        }
    }
    if (!best) return;
    focus_ = best->selectable->gameObject();
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(focus_.get());
}

// Starts a press: sends the down event and records who took it, so that Release can later send up
// and click to the same objects.
void GamepadNavigator::Press(GamepadButton button, GameObject* widget, Vector2 point) {
    Held h{button, {}, {}, {}};
    // Counts down to the first id no held press uses: with -20 and -21 taken, the next press gets
    // -22. Buttons held together thus stay separate pointers.
    int id = kFirstPointer;
    while (std::any_of(held_.begin(), held_.end(), [id](const Held& o) { return o.data.pointerId == id; })) --id;
    h.data.pointerId = id;
    h.data.position = h.data.pressPosition = point;
    h.data.rawPointerPress = widget;
    GameObject* down =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(widget, [&](IPointerDownHandler& x) { x.OnPointerDown(h.data); });
    h.data.pointerPress = down;
    // The click handler is looked up separately, since it may be another object than the one that
    // took the down event.
    h.data.pointerClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(widget);
    h.pressed = down;
    h.click = h.data.pointerClick;
    held_.push_back(std::move(h));
}

// Sends up, then click, in the order of a finger being lifted. The click target is read after the
// up handler has run, so one that is gone by then gets no click.
void GamepadNavigator::Release(Held& h) {
    if (GameObject* down = h.pressed.get())
        ExecuteEvents::Execute<IPointerUpHandler>(down, [&](IPointerUpHandler& x) { x.OnPointerUp(h.data); });
    if (GameObject* click = h.click.get()) {
        h.data.clickCount = 1;
        ExecuteEvents::Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& x) { x.OnPointerClick(h.data); });
    }
}

void GamepadNavigator::ShowRing(UiSystem& ui, const Rect* around) {
    (void)ui;
    // Hiding never builds the ring; it is made the first time there is a focus to show.
    if (!around) {
        if (GameObject* ring = ring_.get()) ring->SetActive(false);
        return;
    }
    // Built again when either reference has gone empty, since the ring belongs to a scene and this
    // navigator can outlast it.
    if (!ring_.get() || !ringImage_.get()) {
        GameObject* go = GameObject::Create("GamepadFocus");
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortingOrder = kRingSortingOrder;
        GameObject* frame = GameObject::Create("GamepadFocusRing", go->transform());
        auto* rt = frame->AddComponent<RectTransform>();
        // With anchors and pivot at the lower left corner, anchoredPosition is the frame's lower
        // left corner and sizeDelta its full size.
        rt->anchorMin = rt->anchorMax = rt->pivot = Vector2::zero();
        Image* image = frame->AddComponent<Image>();
        // The ring lies above the widget it surrounds and would otherwise catch the pointer in its
        // place.
        image->raycastTarget = false;
        image->color = Color::clear();
        image->outlineColor = UiTheme::accent;
        image->outlineWidth = kRingWidth;
        image->cornerRadius = 14.0f;
        ring_ = go;
        ringImage_ = image;
    }
    ring_->SetActive(true);
    if (RectTransform* rt = ringImage_->GetComponent<RectTransform>()) {
        // Grows the rect on each side: one at (100, 200) of size 80 x 40 gets a frame at (94, 194)
        // of size 92 x 52.
        rt->anchoredPosition = around->min() - Vector2(kRingPadding, kRingPadding);
        rt->sizeDelta = around->size() + Vector2(2 * kRingPadding, 2 * kRingPadding);
    }
}

void GamepadNavigator::Frame(UiSystem& ui, const InputSnapshot& input) {
    // Presses end when their button does (or the pad goes away).
    // Handlers may open panels (and so change the held list's widgets): release from a copy.
    std::vector<Held> done;
    std::erase_if(held_, [&](Held& h) {
        if (input.GetGamepadButton(h.button)) return false;
        done.push_back(std::move(h));
        return true;
    });
    // Comes before the early returns below, so presses of a pad that went away still end.
    for (Held& h : done) Release(h);
    // A finger or the mouse takes over from the pad's focus.
    const bool pointerPressed =
        input.GetMouseButtonDown(0) ||
        std::any_of(input.touches().begin(), input.touches().end(), [](const Touch& t) { return t.phase == TouchPhase::Began; });
    // Only the focus goes; a press whose button is still down stays in held_ until that button is
    // let go.
    if (pointerPressed) focus_ = nullptr;
    if (!input.gamepadConnected()) {
        focus_ = nullptr;
        ShowRing(ui, nullptr);
        return;
    }
    bool anyDown = false;
    for (int b = 0; b < kGamepadButtonCount; ++b) anyDown = anyDown || input.GetGamepadButtonDown(static_cast<GamepadButton>(b));
    // Without a new press or a focus there is nothing to move, press or surround, so the search
    // for candidates is spared.
    if (!anyDown && !focus_.get()) {
        ShowRing(ui, nullptr);
        return;
    }

    ui.PrepareTargets();
    const std::vector<Candidate> all = Candidates(ui);
    // Stays the widget focused at the start of the frame: a D-pad move below changes focus_ but
    // not this, so A pressed in the same frame goes to the earlier widget.
    const Candidate* current = nullptr;
    for (const Candidate& c : all)
        if (c.selectable->gameObject() == focus_.get()) current = &c;
    // A focused widget that was hidden, covered or disabled is no longer a candidate and loses the
    // focus.
    if (!current) focus_ = nullptr;

    const struct {
        GamepadButton button;
        Vector2 direction;
    } pads[] = {{GamepadButton::DPadUp, {0, 1}},
                {GamepadButton::DPadDown, {0, -1}},
                {GamepadButton::DPadLeft, {-1, 0}},
                {GamepadButton::DPadRight, {1, 0}}};
    for (const auto& pad : pads) {
        if (!input.GetGamepadButtonDown(pad.button)) continue;
        Slider* slider = current ? dynamic_cast<Slider*>(current->selectable) : nullptr;
        if (slider && Horizontal(*slider) && pad.direction.y == 0.0f) {
            // The value rises when the press points the way the slider fills: right on LeftToRight
            // or left on RightToLeft gives 1, the other two pairs give -1. With a range of 0 to 50
            // a step is 5.
            const float sign = (slider->direction() == Slider::Direction::LeftToRight) == (pad.direction.x > 0) ? 1.0f : -1.0f;
            slider->SetValue(slider->value() + sign * kSliderStep * (slider->maxValue() - slider->minValue()));
        } else {
            Move(all, pad.direction);
        }
    }

    for (int b = 0; b < kGamepadButtonCount; ++b) {
        const auto button = static_cast<GamepadButton>(b);
        if (!input.GetGamepadButtonDown(button)) continue;
        // A focused widget takes A for itself, and the continue keeps A from also reaching a
        // shortcut.
        if (button == GamepadButton::A && current) {
            Press(button, current->selectable->gameObject(), current->centre);
            continue;
        }
        for (GamepadShortcut* shortcut : GamepadShortcut::All()) {
            if (!shortcut->Answers(button)) continue;
            GameObject* go = shortcut->gameObject();
            const Selectable* s = go->GetComponent<Selectable>();
            // An object without a Selectable can still be pressed; one with a Selectable must be
            // interactable.
            if (s && !s->IsInteractable()) continue;
            if (const auto centre = ui.ReachableCentre(go)) {
                Press(button, go, *centre);
                // One button presses one widget, the oldest enabled shortcut that can be reached.
                // Stopping here also matters because the down handler may enable or disable
                // shortcuts and so change the list being walked.
                break;
            }
        }
    }

    // Looked up again because the D-pad may have moved the focus since `current` was found.
    const Candidate* shown = nullptr;
    for (const Candidate& c : all)
        if (c.selectable->gameObject() == focus_.get()) shown = &c;
    ShowRing(ui, shown ? &shown->rect : nullptr);
}

} // namespace hideout
