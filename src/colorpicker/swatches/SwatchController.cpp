/*
 * Builds the swatch palette from its saved record, edits it, and writes it back on pause and
 * destruction. The tiles and their colours live in two parallel lists, so an add, removal, update
 * or move has to change both at the same index. Changes in the number of tiles or in the layout
 * end in UpdateScrolling, which decides whether the scroll view clips. The smaller classes at the
 * end drive the scroll bar and the panel's visibility from buttons.
 */
#include "colorpicker/swatches/SwatchController.h"

#include <algorithm>

#include "colorpicker/swatches/ColorSwatch.h"
#include "colorpicker/colormath/ColorUtility.h"
#include "colorpicker/configuration/NonVolatileReference.h"
#include "colorpicker/configuration/SerializationManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"

namespace hideout {

// The grid has two thresholds so that adding and removing one swatch near the limit does not flip
// scrolling back and forth. It starts at 272 swatches, holds down to 255 and stops at 254; a grid
// growing from 254 to 271 stays still. A list simply scrolls from 14 on.
bool SwatchController::ScrollingNeeded(SwatchLayout layout, size_t count, bool scrollingNow) {
    if (layout == SwatchLayout::ListLayout) return count > kListScrollOn;
    return count > kGridScrollOn || (scrollingNow && count > kGridScrollOff);
}

RectTransform* SwatchController::ContainerFor(SwatchLayout l) const {
    return l == SwatchLayout::ListLayout ? listLayout.get() : gridLayout.get();
}

void SwatchController::OnCreate() {
    if (ScrollRect* s = scrollRect.get()) {
        scrollRectImage_ = s->GetComponent<Image>();
        mask_ = s->GetComponentInChildren<RectMask2D>(true);
    }
    // Both resting positions are read before ChangeLayout below, which can already call
    // ReturnToInitialPosition and would otherwise move the container to an unset position.
    if (RectTransform* l = listLayout.get()) listPos_ = l->anchoredPosition;
    if (RectTransform* g = gridLayout.get()) gridPos_ = g->anchoredPosition;
    ColorPicker* picker = colorPicker.get();
    if (picker)
        if (auto* ref = picker->GetComponent<NonVolatileReference>()) reference_ = ref->Reference().ToString();

    SwatchData data(SwatchLayout::GridLayout, false, {}, reference_);
    const bool found = SerializationManager::Deserialize(data); // without a file it stays as built
    // This governs only layout and visibility; the saved colours are restored either way.
    const bool keepState = picker && picker->SerializeState();
    if (keepState) currentLayout_ = data.Layout();

    layout_ = ContainerFor(currentLayout_);
    // Both containers start hidden; ChangeLayout shows the one in use.
    for (RectTransform* c : {listLayout.get(), gridLayout.get()})
        if (c && c != layout_.get()) c->gameObject()->SetActive(false);
    ChangeLayout(currentLayout_);

    // The add button is made before the saved swatches, since AddSwatch moves it behind each new
    // tile when it has no holder.
    RectTransform* adderParent = adderHolder ? adderHolder.get() : layout_.get();
    if (swatchAdderTemplate && adderParent)
        if (GameObject* adder = swatchAdderTemplate(adderParent->transform())) {
            if (adderHolder)
                if (RectTransform* r = RectTransform::Of(adder)) r->Stretch();
            swatchAdder_ = adder->GetComponent<ColorSwatchAdder>();
            if (ColorSwatchAdder* a = swatchAdder_.get()) a->Initialize(this, picker);
        }
    // From here on SaveState may write. A panel destroyed before this point leaves the existing
    // record as it was instead of replacing it with an empty palette.
    created_ = true;
    for (const Color& c : data.Swatches()) AddSwatch(c);
    ShowEmptyHint();
    ReturnToInitialPosition();
    // Without kept state the panel starts hidden, whatever the record says.
    Toggle(keepState && data.SwatchPanelOn());
    if (Trace::enabled()) {
        nlohmann::ordered_json colors = nlohmann::ordered_json::array();
        for (const Color& col : colors_) colors.push_back(ColorUtility::HexRGBA(col));
        Trace::Emit("picker_restored", {{"part", "swatches"},
                                        {"found", found},
                                        {"layout", currentLayout_ == SwatchLayout::ListLayout ? "ListLayout" : "GridLayout"},
                                        {"shown", IsEnabled()},
                                        {"colors", colors}});
    }
}

std::vector<ColorSwatch*> SwatchController::swatches() const {
    std::vector<ColorSwatch*> out;
    // Tiles that no longer exist are skipped, so the result can be shorter than colors_.
    for (const auto& s : swatches_)
        if (ColorSwatch* p = s.get()) out.push_back(p);
    return out;
}

int SwatchController::IndexOf(const ColorSwatch* swatch) const {
    for (size_t i = 0; i < swatches_.size(); ++i)
        if (swatches_[i].get() == swatch) return static_cast<int>(i);
    return -1;
}

void SwatchController::AddSwatch(const Color& color) {
    RectTransform* container = layout_.get();
    if (!swatchTemplate || !container) return;
    GameObject* made = swatchTemplate(container->transform());
    ColorSwatch* swatch = made ? made->GetComponent<ColorSwatch>() : nullptr;
    if (!swatch) {
        // An object without a ColorSwatch cannot join the palette, and would be left lying in the
        // container if not destroyed.
        if (made) Object::Destroy(made);
        return;
    }
    swatch->Initialize(this, color);
    swatches_.emplace_back(swatch);
    colors_.push_back(color);
    if (ColorSwatchAdder* a = swatchAdder_.get(); a && !adderHolder) a->transform()->SetAsLastSibling();
    UpdateScrolling();
    ShowEmptyHint();
}

void SwatchController::RemoveSwatch(ColorSwatch* swatch) {
    const int i = IndexOf(swatch);
    if (i < 0) return;
    swatches_.erase(swatches_.begin() + i);
    colors_.erase(colors_.begin() + i);
    // Out of the layout now; the object itself goes at the end of the frame.
    swatch->gameObject()->SetActive(false);
    swatch->transform()->SetParent(nullptr, false);
    Object::Destroy(swatch->gameObject());
    UpdateScrolling();
    ShowEmptyHint();
}

void SwatchController::ShowEmptyHint() {
    if (GameObject* hint = emptyHint.get()) hint->SetActive(swatches_.empty());
}

void SwatchController::UpdateSwatch(ColorSwatch* swatch) {
    const int i = IndexOf(swatch);
    ColorPicker* p = colorPicker.get();
    if (i < 0 || !p) return;
    swatch->SetColor(p->CurrentColor());
    // Read back from the tile, so the list that gets saved matches what is shown.
    colors_[static_cast<size_t>(i)] = swatch->GetColor();
}

void SwatchController::MoveSwatchToFirst(ColorSwatch* swatch) {
    if (swatches_.size() < 2) return;
    const int i = IndexOf(swatch);
    if (i < 0) return;
    swatch->transform()->SetAsFirstSibling();
    // Rotating only the range up to i keeps the others in order: with A, B, C, D and i = 2 the
    // result is C, A, B, D. The sibling order above changes the same way.
    std::rotate(swatches_.begin(), swatches_.begin() + i, swatches_.begin() + i + 1);
    std::rotate(colors_.begin(), colors_.begin() + i, colors_.begin() + i + 1);
}

void SwatchController::UpdateColorPicker(const Color& color) {
    if (ColorPicker* p = colorPicker.get()) p->SetCurrentColorHSV(HSVColor::FromRGB(color));
}

void SwatchController::ChangeLayout(SwatchLayout newLayout) {
    // Hiding comes before showing, so choosing the layout already in use still leaves its
    // container active.
    if (RectTransform* old = layout_.get()) old->gameObject()->SetActive(false);
    currentLayout_ = newLayout;
    layout_ = ContainerFor(newLayout);
    RectTransform* container = layout_.get();
    if (!container) return;
    container->gameObject()->SetActive(true);
    if (ScrollRect* s = scrollRect.get()) s->content = container;
    // Moving the tiles in palette order and the add button after them rebuilds the same sequence
    // in the new container.
    for (const auto& s : swatches_)
        if (ColorSwatch* swatch = s.get()) swatch->transform()->SetParent(container->transform(), false);
    if (ColorSwatchAdder* a = swatchAdder_.get(); a && !adderHolder) a->transform()->SetParent(container->transform(), false);
    // The limits differ by layout, so the same palette may start or stop scrolling here: 20
    // swatches scroll in the list but not in the grid, while 260 that scrolled in the list keep
    // scrolling in the grid.
    UpdateScrolling();
}

bool SwatchController::IsScrolling() const { return mask_ && mask_->enabled(); }

void SwatchController::UpdateScrolling() {
    const bool now = IsScrolling();
    const bool needed = ScrollingNeeded(currentLayout_, swatches_.size(), now);
    // Without a mask IsScrolling is always false and cannot tell what was applied last, so the
    // settings are then applied on every call.
    if (needed == now && mask_) return;
    if (Image* img = scrollRectImage_.get()) img->SetEnabled(needed);
    if (RectTransform* ui = scrollUI.get()) ui->gameObject()->SetActive(needed);
    if (ScrollRect* s = scrollRect.get()) {
        s->vertical = needed;
        if (!needed) s->StopMovement();
    }
    if (RectMask2D* m = mask_.get()) m->SetEnabled(needed);
    // The container may have been scrolled away from its resting place, and with scrolling off the
    // user could not bring it back.
    if (!needed) ReturnToInitialPosition();
    if (currentLayout_ == SwatchLayout::GridLayout)
        if (RectTransform* g = gridLayout.get())
            if (auto* grid = g->gameObject()->GetComponent<GridLayoutGroup>()) grid->padding.right = needed ? 20.0f : 0.0f;
}

void SwatchController::Toggle(bool enabled) {
    if (ScrollRect* s = scrollRect.get()) s->gameObject()->SetActive(enabled);
}

bool SwatchController::IsEnabled() const {
    const ScrollRect* s = scrollRect.get();
    return s && s->gameObject()->activeSelf();
}

void SwatchController::ReturnToInitialPosition() {
    if (RectTransform* l = layout_.get()) l->anchoredPosition = currentLayout_ == SwatchLayout::ListLayout ? listPos_ : gridPos_;
}

void SwatchController::SaveState() const {
    if (!created_) return;
    SerializationManager::Serialize(SwatchData(currentLayout_, IsEnabled(), colors_, reference_));
}

void SwatchController::OnApplicationPause(bool paused) {
    // A mobile system may end a paused app without further notice, so waiting for OnDestroy could
    // lose the palette.
    if (paused) SaveState();
}

void SwatchController::OnDestroy() { SaveState(); }

float ScrollbarArrow::NextValue(float value, bool isUp) {
    // At 0.5 the step is 0.17234375, giving 0.67234375 up or 0.32765625 down. Near the ends the
    // clamp cuts it short: up from 0.9 gives 1.
    const float step = 0.173125f - value / 640.0f;
    return std::clamp(isUp ? value + step : value - step, 0.0f, 1.0f);
}

void ScrollbarArrow::UpdateScrollbar() {
    if (Scrollbar* s = scrollbar.get()) s->SetValue(NextValue(s->value(), up));
}

void ScrollbarArrow::OnCreate() {
    if (Button* b = GetComponent<Button>()) b->onClick.Subscribe(this, &ScrollbarArrow::UpdateScrollbar);
}

void ScrollbarArrow::OnDestroy() {
    if (Button* b = GetComponent<Button>()) b->onClick.Unsubscribe(this, &ScrollbarArrow::UpdateScrollbar);
}

void SwatchesButton::OnCreate() {
    if (Button* b = GetComponent<Button>()) b->onClick.Subscribe(this, &SwatchesButton::OnClick);
}

void SwatchesButton::OnDestroy() {
    if (Button* b = GetComponent<Button>()) b->onClick.Unsubscribe(this, &SwatchesButton::OnClick);
}

void SwatchesButton::ShowArrow(bool shown) {
    // The arrow is unrotated while the panel shows and turned by 90 degrees while it is hidden;
    // the settings button is visible only together with the panel.
    if (RectTransform* a = swatchesArrow.get()) a->localRotationZ = shown ? 0.0f : 90.0f;
    if (RectTransform* s = settingsButton.get()) s->gameObject()->SetActive(shown);
}

void SwatchesButton::Start() {
    SwatchController* c = controller.get();
    // Taken from the panel itself, so the first click reverses what is really on screen; with no
    // controller it counts as hidden.
    state = c && c->IsEnabled();
    ShowArrow(state);
}

void SwatchesButton::OnClick() {
    const bool old = state;
    state = !old;
    ShowArrow(state);
    if (SwatchController* c = controller.get()) c->Toggle(state);
}

} // namespace hideout
