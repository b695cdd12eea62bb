/*
 * Keeps one text mark per added seeker and, after each frame's updates, derives its sign from the
 * seeker's state and moves it to the projected point above the seeker's head. Marks without a
 * visible position are hidden.
 */
#include "flow/SeekerAlertMarks.h"

#include "flow/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "seekers/EnemyAI.h"

namespace hideout {

void SeekerAlertMarks::Add(EnemyAI* seeker) {
    if (!seeker) return;
    Text* text = UiFactory::Label(transform(), seeker->name() + "Mark", "!", 72, TextAnchor::MiddleCenter, true);
    RectTransform* rect = text->rectTransform();
    rect->Place(Vector2(0.5f, 0.5f), Vector2::zero(), Vector2(90, 100), Vector2(0.5f, 0));
    // Lets touches pass through the mark to the controls beneath it.
    text->raycastTarget = false;
    text->wrap = false;
    text->gameObject()->SetActive(false);
    marks.push_back({seeker, rect, text, false, ""});
}

void SeekerAlertMarks::LateUpdate() {
    const Camera* camera = Camera::main();
    const RectTransform* area = RectTransform::Of(gameObject());
    for (Mark& mark : marks) {
        const EnemyAI* seeker = mark.seeker.get();
        RectTransform* rect = mark.rect.get();
        Text* text = mark.text.get();
        if (!rect || !text) continue;
        using S = EnemyAI::EnemyState;
        // A seeker that no longer exists counts as waiting, so its mark is hidden rather than
        // removed from the list.
        const S state = seeker ? seeker->state() : S::Waiting;
        const bool alerted = seeker && (state == S::Alerted || state == S::Firing);
        const bool searching = seeker && (state == S::Searching || state == S::SearchWaiting);
        // Sounds only on the change into alert. Going from Alerted to Firing stays silent, but an
        // alert after a spell of searching sounds again.
        if (alerted && !mark.alerted && alertClip) {
            // Through the sound manager's effects, at the effects volume of the settings.
            SoundManager* sounds = SoundManager::Instance();
            AudioSource* source = sounds && sounds->effectAS ? sounds->effectAS.get() : audioSource.get();
            if (source) source->PlayOneShot(alertClip);
        }
        mark.alerted = alerted;
        // Set even when the seeker is off screen, so `sign` follows the state and not what is
        // drawn.
        mark.sign = alerted ? "!" : searching ? "?" : "";

        bool show = (alerted || searching) && camera && area;
        Vector2 local;
        if (show) {
            const Vector3 head = seeker->transform()->position() + Vector3(0.0f, headHeight, 0.0f);
            const Vector3 screen = camera->WorldToScreenPoint(head);
            // A point behind the camera can still project to screen coordinates, so depth is
            // checked first. `local` is used only when both tests pass.
            show = screen.z > 0.0f &&
                   RectTransformUtility::ScreenPointToLocalPointInRectangle(area, Vector2(screen.x, screen.y), local);
        }
        if (!show) {
            if (text->gameObject()->activeSelf()) text->gameObject()->SetActive(false);
            continue;
        }
        text->SetText(mark.sign);
        text->color = alerted ? alertColor : searchColor;
        rect->anchoredPosition = local;
        if (!text->gameObject()->activeSelf()) text->gameObject()->SetActive(true);
    }
}

} // namespace hideout
