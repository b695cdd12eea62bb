#pragma once
#include <cstdint>

#include "platform/core/Component.h"

namespace hideout {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay };

// The root of a widget tree drawn over the 3D view. Root canvases are drawn in ascending
// sortingOrder (equal orders in the order they were enabled); a canvas below another canvas is
// part of that canvas's tree. The canvas's own rect covers the screen in canvas units.
class Canvas final : public Component {
public:
    Canvas();
    ~Canvas() override;

    int sortingOrder = 0;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit: the CanvasScaler's factor, else 1.
    float scaleFactor() const;
    RectTransform* rectTransform() const;
    // Rises each time a canvas is enabled; breaks ties between equal sorting orders.
    uint64_t enableSerial() const { return enableSerial_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t enableSerial_ = 0;
};

} // namespace hideout
