#pragma once
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/math/Rect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace hideout::test {

// What a player sees of a screen's interface, as rectangles in screen pixels: every control
// (a Selectable), every text not drawn inside a control (a card's title, a caption) and every other
// visible graphic not drawn inside one (panels, labels, meters), leaving out decoration.
// What lies inside a widget belongs to it. A graphic covering the whole screen is a backdrop:
// it is not a widget, and what was drawn before it (under a dimming scrim, say) is not seen.
struct ScreenWidget {
    std::string name;
    Rect rect;
    Transform* transform = nullptr;
};

inline std::vector<ScreenWidget> VisibleWidgets() {
    std::vector<Canvas*> canvases;
    for (const auto& go : Engine::Current().objects())
        if (go->activeInHierarchy())
            if (auto* c = go->GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    std::vector<ScreenWidget> out;
    auto visit = [&](auto&& self, Transform* t, bool inside, bool inControl) -> void {
        GameObject* go = t->gameObject();
        if (!go->activeSelf()) return;
        RectTransform* rt = RectTransform::Of(go);
        auto* graphic = go->GetComponent<Graphic>();
        auto* control = go->GetComponent<Selectable>();
        bool mine = inside;
        if (rt && (control || graphic)) {
            const Rect r = rt->screenRect();
            const bool backdrop = r.width >= w * 0.98f && r.height >= h * 0.98f;
            // Decoration (a glow, a cursor, a shadow) takes no touch and holds no text or control.
            const bool decoration = !control && graphic && !graphic->raycastTarget && !dynamic_cast<Text*>(graphic) &&
                                    go->GetComponentsInChildren<Text>().empty() &&
                                    go->GetComponentsInChildren<Selectable>().empty();
            // A label without text shows nothing.
            const auto* label = dynamic_cast<Text*>(graphic);
            const bool empty = label && label->text().empty();
            const bool seen =
                control || (graphic && graphic->enabled() && graphic->color.a > 0.02f && !decoration && !empty);
            if (backdrop) {
                if (graphic && graphic->color.a > 0.3f) out.clear();
            } else if (seen && (control || !inside || (label && !inControl))) {
                out.push_back({go->name(), r, t});
                mine = true;
            }
        }
        for (Transform* child : t->children()) self(self, child, mine, inControl || control);
    };
    for (Canvas* c : canvases) visit(visit, c->transform(), false, false);
    return out;
}

// The faults of the screen as it stands: widgets leaving the screen, and pairs of widgets (neither
// inside the other) that overlap by more than `slack` pixels both ways.
inline std::vector<std::string> LayoutFaults(float slack = 1.0f) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const std::vector<ScreenWidget> widgets = VisibleWidgets();
    std::vector<std::string> faults;
    auto str = [](const Rect& r) {
        return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
               std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
    };
    for (const auto& a : widgets)
        if (a.rect.xMin() < -slack || a.rect.yMin() < -slack || a.rect.xMax() > w + slack || a.rect.yMax() > h + slack)
            faults.push_back(a.name + " " + str(a.rect) + " leaves the screen");
    for (size_t i = 0; i < widgets.size(); ++i)
        for (size_t j = i + 1; j < widgets.size(); ++j) {
            const auto &a = widgets[i], &b = widgets[j];
            if (a.transform->IsChildOf(b.transform) || b.transform->IsChildOf(a.transform)) continue;
            const float dx = std::min(a.rect.xMax(), b.rect.xMax()) - std::max(a.rect.xMin(), b.rect.xMin());
            const float dy = std::min(a.rect.yMax(), b.rect.yMax()) - std::max(a.rect.yMin(), b.rect.yMin());
            if (dx > slack && dy > slack)
                faults.push_back(a.name + " " + str(a.rect) + " overlaps " + b.name + " " + str(b.rect));
        }
    return faults;
}

// The window sizes every screen must fit: 16:9 from small to large, wide phones, ultra-wide, a 4:3
// tablet and upright phones.
struct ScreenSize {
    int width, height;
};
inline void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }
inline const std::vector<ScreenSize>& LayoutSizes() {
    static const std::vector<ScreenSize> sizes{{960, 540},   {1280, 720},  {1920, 1080}, {2400, 1080}, {2560, 1080},
                                               {2560, 1440}, {3440, 1440}, {1024, 768},  {720, 1280},  {1080, 2400}};
    return sizes;
}

} // namespace hideout::test
