/*
 * Keeps a widget's hover, press and selection flags and turns them into a tint on its target
 * graphic. Most pointer and selection events only set a flag; Update then derives the state again
 * and moves the tint a step towards it, so fades need Update to keep running. A press and OnEnable
 * skip the fade.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

RectTransform* Selectable::rectTransform() const { return RectTransform::Of(gameObject()); }

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    // A widget that stops being interactable gives up its press and the selection. The hover flag
    // stays, so the highlight can return if interaction comes back while the pointer is still
    // inside.
    if (!interactable_) {
        pointerDown_ = false;
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    ApplyTransition(false);
}

// Asked afresh on each call, so a change in a canvas group shows at the next Update without any
// notification.
bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::StateFor(gameObject()).interactable; }

// The order of the tests is the priority. A press dragged off the widget falls through to the
// later cases, and counts as Pressed again if the pointer returns before the release.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left || !IsInteractable()) return;
    pointerDown_ = true;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject(), &eventData);
    // Skipping the fade shows the pressed tint even for a tap shorter than fadeDuration.
    ApplyTransition(true);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    // Cleared without asking IsInteractable, so a widget disabled by a canvas group during a press
    // does not stay pressed.
    pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnSelect(BaseEventData&) { hasSelection_ = true; }
void Selectable::OnDeselect(BaseEventData&) { hasSelection_ = false; }

void Selectable::OnEnable() { ApplyTransition(true); }

void Selectable::OnDisable() {
    // Stale flags would otherwise show a hover or press as soon as the component is enabled again.
    pointerInside_ = false;
    pointerDown_ = false;
    hasSelection_ = false;
    if (transition == Transition::ColorTint)
        if (Graphic* g = targetGraphic.get()) g->SetTint(Color::white());
}

Color Selectable::TintFor(SelectionState state) const {
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    return c * colors.colorMultiplier;
}

void Selectable::ApplyTransition(bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    const Color target = TintFor(currentSelectionState());
    // The duration test also guards the division below.
    if (instant || colors.fadeDuration <= 0.0f) {
        g->SetTint(target);
        return;
    }
    // The rate is per channel: a full change from 0 to 1 takes fadeDuration, while 1 to 0.78 at
    // 0.08 seconds is done in about 0.018. Unscaled time keeps fades going while the game is
    // paused.
    const float step = Time::unscaledDeltaTime() / colors.fadeDuration;
    const Color now = g->tint();
    g->SetTint(Color(Mathf::MoveTowards(now.r, target.r, step), Mathf::MoveTowards(now.g, target.g, step),
                     Mathf::MoveTowards(now.b, target.b, step), Mathf::MoveTowards(now.a, target.a, step)));
}

void Selectable::Update() { ApplyTransition(false); }

} // namespace hideout
