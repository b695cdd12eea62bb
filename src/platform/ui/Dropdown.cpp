/*
 * Keeps a selected index into the options, mirrors its text in the caption and builds a new popup
 * list on each Show. Show places a blocker over the canvas and a list beside the dropdown, both
 * under the canvas's rect and not under the dropdown. A click on a row goes through Pick, which
 * closes the list and sets the value; a click on the blocker goes to Hide. The blocker_ and list_
 * handles are filled by Show and emptied by Hide.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTheme.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace hideout {

void Dropdown::Set(int v, bool notify) {
    const int count = static_cast<int>(options.size());
    // With 3 options, 7 becomes 2 and -1 becomes 0. Without options the index is 0, since clamp
    // needs a valid range.
    v = count > 0 ? std::clamp(v, 0, count - 1) : 0;
    // An unchanged index raises no event, but the caption is refreshed because the option's text
    // may have been edited.
    if (v == value_) {
        RefreshShownValue();
        return;
    }
    // Stored and shown before the event, so listeners that read the dropdown find the new value.
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Raise(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Set directly, so clearing does not raise onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // After clearing, value_ is 0 with no option behind it; the range test then empties the
    // caption.
    if (Text* caption = captionText.get())
        caption->SetText(value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[static_cast<size_t>(value_)].text
                                                                                  : std::string());
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The popup is not a child of the dropdown and would stay on screen if it were not closed
    // here.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Pick(int index) {
    // Closing comes first, so anything SetValue triggers finds the popup gone.
    Hide();
    SetValue(index);
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable() || options.empty()) return;
    RectTransform* self = rectTransform();
    Canvas* canvas = self ? self->canvas() : nullptr;
    RectTransform* root = canvas ? canvas->rectTransform() : nullptr;
    // The checks come before the first node is made, so an early return leaves nothing half built.
    if (!root) return;

    // Blocker over the whole canvas: a press beside the list closes it.
    RectTransform* blocker = UiFactory::Node(root->transform(), "Blocker");
    blocker->Stretch();
    Image* shade = blocker->gameObject()->AddComponent<Image>();
    shade->color = Color(0, 0, 0, 0.001f);
    Button* close = blocker->gameObject()->AddComponent<Button>();
    close->transition = Selectable::Transition::None;
    close->onClick.Subscribe(this, &blocker_, [this] { Hide(); });
    blocker_ = blocker->gameObject();

    // The list, under the dropdown (above it when there is no room below).
    const float scale = root->localToScreen().scale();
    const Rect screen = self->screenRect();
    // A positive itemHeight wins. Otherwise rows take the dropdown's height, but at least 40
    // units: 60 pixels at scale 2 are 30 units, so rows become 40. The 1e-3 floor prevents
    // division by zero when the canvas is scaled to nothing.
    const float rowHeight = itemHeight > 0.0f ? itemHeight : std::max(screen.height / std::max(scale, 1e-3f), 40.0f);
    const int count = static_cast<int>(options.size());
    // count is at least 1 here because empty options returned earlier, so the bounds are in order.
    // A maxVisibleItems of 0 or less shows one row.
    const int visible = std::clamp(maxVisibleItems, 1, count);
    const float pad = 8.0f;
    const float height = static_cast<float>(visible) * rowHeight + 2.0f * pad;
    const float width = screen.width / std::max(scale, 1e-3f);

    RectTransform* list = UiFactory::Node(root->transform(), "Dropdown List");
    list->sizeDelta = Vector2(width, height);
    // These points are in screen pixels with y growing upwards, hence the gap of 6 units times
    // scale.
    Vector2 below(screen.center().x, screen.yMin() - 6.0f * scale);
    Vector2 above(screen.center().x, screen.yMax() + 6.0f * scale);
    // Opens upwards only if the list would cross the bottom edge and fits entirely above; if
    // neither side has room it stays below. At scale 1, with a 336 high list and a dropdown from y
    // 100 to 140 on a 1080 high screen, below would end at -242 and above at 482, so it opens
    // upwards.
    const bool up = below.y - height * scale < 0.0f && above.y + height * scale <= static_cast<float>(Screen::height());
    // The pivot lies on the edge facing the dropdown, so the position fixes that edge and the list
    // extends away from it.
    list->pivot = Vector2(0.5f, up ? 0.0f : 1.0f);
    list->SetPosition(up ? above : below);
    Image* bg = list->gameObject()->AddComponent<Image>();
    bg->color = UiTheme::panelSolid;
    bg->cornerRadius = UiTheme::fieldRadius;
    bg->shadowColor = UiTheme::shadow;
    list_ = list->gameObject();

    RectTransform* viewport = UiFactory::Node(list->transform(), "Viewport");
    viewport->Stretch(pad);
    viewport->gameObject()->AddComponent<RectMask2D>();
    Image* hit = viewport->gameObject()->AddComponent<Image>();
    hit->color = Color::clear();
    RectTransform* content = UiFactory::Node(viewport->transform(), "Content");
    // Anchored to the viewport's top edge across its full width, with the pivot at the top, so
    // added height extends downwards.
    content->anchorMin = Vector2(0, 1);
    content->anchorMax = Vector2(1, 1);
    content->pivot = Vector2(0.5f, 1.0f);
    // Gives the content its full height at once; the fitter below later sets it from the column's
    // preferred height.
    content->sizeDelta = Vector2(0, static_cast<float>(count) * rowHeight);
    auto* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->childForceExpandHeight = false;
    auto* fit = content->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    if (count > visible) {
        auto* scroll = list->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->viewport = viewport;
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        // Keep the chosen option in view.
        const float offset =
            std::clamp(static_cast<float>(value_) * rowHeight, 0.0f, static_cast<float>(count - visible) * rowHeight);
        // Puts the chosen row at the top unless that would scroll past the end. With 10 rows of 40
        // and 6 visible, index 3 gives 120, while index 8 would give 320 and stops at 160.
        content->anchoredPosition = Vector2(0, offset);
    }

    for (int i = 0; i < count; ++i) {
        const std::string name = "Item " + std::to_string(i) + ": " + options[static_cast<size_t>(i)].text;
        RectTransform* item = UiFactory::Node(content->transform(), name);
        item->sizeDelta = Vector2(0, rowHeight);
        // The column reads the row height from this element, and the fitter's preferred height
        // builds on it.
        auto* le = item->gameObject()->AddComponent<LayoutElement>();
        le->preferredHeight = rowHeight;
        Image* back = item->gameObject()->AddComponent<Image>();
        back->cornerRadius = UiTheme::smallRadius;
        back->color = i == value_ ? UiTheme::accent : Color(1, 1, 1, 0.0f);
        Button* b = item->gameObject()->AddComponent<Button>();
        b->targetGraphic = back;
        b->colors.normalColor = Color::white();
        b->colors.highlightedColor = Color(1, 1, 1, 1);
        b->colors.pressedColor = Color(0.8f, 0.8f, 0.8f, 1);
        // The index is captured by value, so each row keeps its own number after the loop moves
        // on.
        b->onClick.Subscribe(this, item, [this, i] { Pick(i); });
        Text* label = UiFactory::Label(item->transform(), "Label", options[static_cast<size_t>(i)].text,
                                       itemFontSize > 0.0f ? itemFontSize : UiTheme::bodySize, TextAnchor::MiddleLeft);
        label->rectTransform()->Stretch();
        label->rectTransform()->SetOffsetMin(Vector2(24, 0));
        label->color = i == value_ ? UiTheme::textDark : UiTheme::text;
        label->bold = i == value_;
    }
}

void Dropdown::Hide() {
    // Hiding when nothing is open is harmless, as empty handles are skipped.
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (GameObject* go = r->get()) {
            // Deactivated first so that it disappears at once, even if the destruction itself is
            // deferred.
            go->SetActive(false);
            Object::Destroy(go);
        }
        r->reset();
    }
}

} // namespace hideout
