#pragma once
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace hideout {

class GameObject;
class Image;
class Texture2D;

// The sampler's magnifier: a 21 x 21 grid of cell images, cell [x, y] with y upwards. It is
// built from the images among its children in row order from the top; with any other number
// of cells it stays off and shows nothing.
class PixelatedDisplay : public Component {
public:
    static constexpr int kSide = 21;
    static constexpr int kCells = kSide * kSide;

    PixelatedDisplay() { receivesFrameSteps_ = false; }

    void Enable();
    void Disable(bool changeIndex);
    // Cell [x, y] takes pixel (x, y) of a kSide x kSide texture; another size shows nothing.
    void DisplayTexture(const Texture2D& texture);
    // The colour shown in cell [x, y].
    Color CellColor(int x, int y) const;
    bool valid() const { return valid_; }

protected:
    void OnCreate() override;

private:
    Image* Cell(int x, int y) const;

    std::vector<Ref<Image>> pixels_; // [x * kSide + y]
    Ref<GameObject> parent_;
    bool valid_ = false;
};

} // namespace hideout
