#pragma once
#include "colorpicker/swatches/SwatchController.h"
#include "platform/math/Vector3.h"
#include "platform/ui/ExecuteEvents.h"

namespace hideout {

class Image;

// A small menu that pops up over the screen; the next press anywhere closes it, acting first
// when it lands on one of its choices. The component sits on a transparent full-screen catcher
// whose child `menu` is the visible panel.
class PopupMenu : public Component, public IPointerDownHandler, public ISelectHandler, public IDeselectHandler {
public:
    PopupMenu() { receivesFrameSteps_ = false; }

    Ref<RectTransform> menu;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect(BaseEventData&) override {}
    void OnDeselect(BaseEventData& eventData) override;
    bool IsOpen() const;

protected:
    // Shows the catcher and makes it the selected element.
    void Show();
    // Puts the menu just below `top` (screen pixels), kept whole on the screen.
    void PlaceBelow(const Vector3& top);
    void Hide();
    // The press at `screenPoint` that closes the menu.
    virtual void Choose(const Vector2& screenPoint) = 0;
    static bool Contains(const Ref<RectTransform>& area, const Vector2& screenPoint);
};

// Replace, delete or move to the front one swatch.
class SwatchOperationsPanel : public PopupMenu {
public:
    Ref<SwatchController> controller;
    Ref<RectTransform> replace;
    Ref<RectTransform> deleteOption; // "delete"
    Ref<RectTransform> moveToFirst;

    // Shows the menu just below `topPosition` (screen pixels), kept on the screen.
    void Open(ColorSwatch* swatch, const Vector3& topPosition);
    ColorSwatch* swatch() const { return swatch_.get(); }

protected:
    void Choose(const Vector2& screenPoint) override;

private:
    Ref<ColorSwatch> swatch_;
};

// Grid or list.
class SwatchSettingsPanel : public PopupMenu {
public:
    Ref<SwatchController> controller;
    Ref<RectTransform> opener; // the menu opens below it
    Ref<RectTransform> gridOption;
    Ref<RectTransform> listOption;
    Ref<Image> gridCheckmark;
    Ref<Image> listCheckmark;

    void Open();

protected:
    void Choose(const Vector2& screenPoint) override;
};

// The button that opens the settings panel.
class SwatchSettingsButton : public Component {
public:
    SwatchSettingsButton() { receivesFrameSteps_ = false; }
    Ref<SwatchSettingsPanel> panel;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnClick();
};

} // namespace hideout
