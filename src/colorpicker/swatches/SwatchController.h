#pragma once
#include <functional>
#include <string>
#include <vector>

#include "colorpicker/ColorPicker.h"
#include "colorpicker/swatches/SwatchData.h"

namespace hideout {

class ColorSwatch;
class ColorSwatchAdder;
class GameObject;
class GridLayoutGroup;
class Image;
class RectMask2D;
class ScrollRect;
class Scrollbar;
class SwatchOperationsPanel;
class Transform;

// The swatch panel: a palette of saved colours in a grid or a list inside a scroll view, an add
// button after the last swatch (or in a holder of its own), and the record that keeps palette,
// layout and visibility.
class SwatchController : public Component {
public:
    // Builds an object tree under `parent` and returns its root.
    using Template = std::function<GameObject*(Transform* parent)>;

    // Scrolling comes on above these counts; in the grid it stays on down to kGridScrollOff + 1.
    static constexpr size_t kListScrollOn = 13;
    static constexpr size_t kGridScrollOn = 271;
    static constexpr size_t kGridScrollOff = 254;

    Ref<ColorPicker> colorPicker;
    Ref<SwatchOperationsPanel> operationsPanel;
    Template swatchTemplate;      // root carries a ColorSwatch
    Template swatchAdderTemplate; // root carries a ColorSwatchAdder
    Ref<ScrollRect> scrollRect;
    Ref<RectTransform> listLayout;
    Ref<RectTransform> gridLayout;
    Ref<RectTransform> scrollUI;
    // Where the add button stands, filling it, whatever the layout: a thumb-sized place of its own
    // beside a grid whose cells are too small for a finger. Empty: after the last swatch.
    Ref<RectTransform> adderHolder;
    // Shown while the palette is empty: what to do to fill it.
    Ref<GameObject> emptyHint;

    SwatchOperationsPanel* OperationsPanel() const { return operationsPanel.get(); }
    SwatchLayout CurrentLayout() const { return currentLayout_; }
    RectTransform* layout() const { return layout_.get(); }
    ColorSwatchAdder* swatchAdder() const { return swatchAdder_.get(); }
    // The palette in order.
    std::vector<ColorSwatch*> swatches() const;
    std::vector<Color> SwatchColors() const { return colors_; }
    // Whether the scroll view clips and scrolls.
    bool IsScrolling() const;

    void AddSwatch(const Color& color);
    void RemoveSwatch(ColorSwatch* swatch);
    void UpdateSwatch(ColorSwatch* swatch);
    void MoveSwatchToFirst(ColorSwatch* swatch);
    void UpdateColorPicker(const Color& color);
    void ChangeLayout(SwatchLayout newLayout);
    void Toggle(bool enabled);
    bool IsEnabled() const;
    void ReturnToInitialPosition();
    // Writes the record that destruction writes.
    void SaveState() const;

    // Whether a palette of `count` swatches scrolls, given whether it scrolls now.
    static bool ScrollingNeeded(SwatchLayout layout, size_t count, bool scrollingNow);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    int IndexOf(const ColorSwatch* swatch) const;
    void UpdateScrolling();
    void ShowEmptyHint();
    RectTransform* ContainerFor(SwatchLayout l) const;

    std::vector<Ref<ColorSwatch>> swatches_;
    std::vector<Color> colors_; // kept beside the swatches so destruction order cannot lose them
    Ref<Image> scrollRectImage_;
    Ref<RectMask2D> mask_;
    Ref<ColorSwatchAdder> swatchAdder_;
    Ref<RectTransform> layout_;
    Vector2 listPos_, gridPos_;
    SwatchLayout currentLayout_ = SwatchLayout::GridLayout;
    std::string reference_;
    bool created_ = false;
};

// Pages the swatch scroll bar up or down by a step that shrinks as the value grows.
class ScrollbarArrow : public Component {
public:
    ScrollbarArrow() { receivesFrameSteps_ = false; }

    Ref<Scrollbar> scrollbar;
    bool up = true;

    void UpdateScrollbar();
    // value ± (0.173125 − value / 640), limited to [0, 1].
    static float NextValue(float value, bool up);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

// Shows or hides the swatch panel; its arrow points down while the panel shows.
class SwatchesButton : public Component {
public:
    Ref<SwatchController> controller;
    Ref<RectTransform> swatchesArrow;
    Ref<RectTransform> settingsButton;
    bool state = false;

    void OnClick();

protected:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowArrow(bool shown);
};

} // namespace hideout
