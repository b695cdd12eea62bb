/*
 * Runs the pop-up menus of the swatch panel and turns a press into a call on the SwatchController.
 * Opening shows the catcher first and then places the menu. A press is matched against the choices
 * while they are still active, and the menu closes after that. The operations menu also remembers
 * which swatch it was opened for.
 */
#include "colorpicker/swatches/SwatchOperationsPanel.h"

#include <algorithm>

#include "colorpicker/swatches/ColorSwatch.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

bool PopupMenu::Contains(const Ref<RectTransform>& area, const Vector2& screenPoint) {
    const RectTransform* r = area.get();
    // An inactive area contains no point, which is why OnPointerDown calls Choose before Hide.
    return r && r->gameObject()->activeInHierarchy() && r->ContainsScreenPoint(screenPoint);
}

bool PopupMenu::IsOpen() const { return gameObject()->activeSelf(); }

void PopupMenu::Show() {
    gameObject()->SetActive(true);
    transform()->SetAsLastSibling(); // over the rest of the picker
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void PopupMenu::Hide() {
    if (!gameObject()->activeSelf()) return;
    // Deactivated before the selection is cleared, so an OnDeselect raised by that finds the menu
    // closed already.
    gameObject()->SetActive(false);
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);
}

void PopupMenu::OnPointerDown(PointerEventData& eventData) {
    eventData.Use();
    Choose(eventData.position); // while the choices still show
    Hide();
}

// Selection moved elsewhere without a press on the catcher: just close.
void PopupMenu::OnDeselect(BaseEventData&) {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void SwatchOperationsPanel::Open(ColorSwatch* target, const Vector3& topPosition) {
    swatch_ = target;
    Show();
    PlaceBelow(topPosition);
}

void PopupMenu::PlaceBelow(const Vector3& topPosition) {
    RectTransform* m = menu.get();
    if (!m) return;
    const Canvas* canvas = m->canvas();
    // A missing canvas or a scale of zero counts as 1, so the menu's size in pixels does not
    // collapse.
    const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    const Rect size = m->rect();
    const float halfW = size.width * 0.5f * scale, halfH = size.height * 0.5f * scale;
    // The point is the menu's centre. A menu 100 units high at scale 2 has halfH 100, so its
    // centre lies 114 pixels below the given top: 100 plus a gap of 14.
    Vector2 p(topPosition.x, topPosition.y - (halfH + 7.0f * scale));
    // Near an edge of the screen the menu stays whole on it.
    p.x = std::clamp(p.x, halfW, std::max(halfW, float(Screen::width()) - halfW));
    // The max keeps the upper bound from falling under the lower one, which std::clamp does not
    // allow. A menu taller than the screen gets halfH for both.
    p.y = std::clamp(p.y, halfH, std::max(halfH, float(Screen::height()) - halfH));
    m->SetPosition(p);
}

void SwatchOperationsPanel::Choose(const Vector2& at) {
    SwatchController* c = controller.get();
    ColorSwatch* s = swatch_.get();
    // Forgotten before acting, so a press beside the choices drops the swatch too.
    swatch_ = nullptr;
    if (!c || !s) return;
    if (Contains(replace, at))
        c->UpdateSwatch(s);
    else if (Contains(deleteOption, at))
        c->RemoveSwatch(s);
    else if (Contains(moveToFirst, at))
        c->MoveSwatchToFirst(s);
}

void SwatchSettingsPanel::Open() {
    Show();
    if (RectTransform* o = opener.get()) {
        const Rect r = o->screenRect();
        PlaceBelow(Vector3(r.center().x, r.yMin(), 0.0f));
    }
    SwatchController* c = controller.get();
    // Without a controller the grid is ticked.
    const bool grid = !c || c->CurrentLayout() == SwatchLayout::GridLayout;
    if (Image* g = gridCheckmark.get()) g->gameObject()->SetActive(grid);
    if (Image* l = listCheckmark.get()) l->gameObject()->SetActive(!grid);
}

void SwatchSettingsPanel::Choose(const Vector2& at) {
    SwatchController* c = controller.get();
    if (!c) return;
    if (Contains(gridOption, at))
        c->ChangeLayout(SwatchLayout::GridLayout);
    else if (Contains(listOption, at))
        c->ChangeLayout(SwatchLayout::ListLayout);
}

void SwatchSettingsButton::OnCreate() {
    if (Button* b = GetComponent<Button>()) b->onClick.Subscribe(this, &SwatchSettingsButton::OnClick);
}

void SwatchSettingsButton::OnDestroy() {
    if (Button* b = GetComponent<Button>()) b->onClick.Unsubscribe(this, &SwatchSettingsButton::OnClick);
}

void SwatchSettingsButton::OnClick() {
    if (SwatchSettingsPanel* p = panel.get()) p->Open();
}

} // namespace hideout
