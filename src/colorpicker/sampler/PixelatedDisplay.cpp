/*
 * Shows a small texture as a grid of coloured cell images. OnCreate collects the child images once
 * into a table indexed by column and upward row, and both drawing and reading go through Cell,
 * which answers null outside the grid. Enable and Disable switch the parent object along with the
 * cells, because the parent is what appears on screen.
 */
#include "colorpicker/sampler/PixelatedDisplay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"

namespace hideout {

void PixelatedDisplay::OnCreate() {
    parent_ = gameObject()->parentObject();
    std::vector<Image*> images = gameObject()->GetComponentsInChildren<Image>(true);
    Image* own = GetComponent<Image>();
    // An image on this object itself would otherwise count as a cell and upset the exact count.
    std::erase(images, own);
    valid_ = images.size() == static_cast<size_t>(kCells);
    if (!valid_) {
        Log::Error("Colour picker magnifier needs " + std::to_string(kCells) + " cell images, found " +
                   std::to_string(images.size()));
        pixels_.clear();
    } else {
        pixels_.assign(static_cast<size_t>(kCells), nullptr);
        for (int k = 0; k < kCells; ++k) {
            // Children run row by row from the top, the table column by column from the bottom: k
            // = 22 is row 1, column 1 and lands at 1 * 21 + 19 = 40, cell [1, 19].
            const int row = k / kSide, column = k % kSide;
            pixels_[static_cast<size_t>(column * kSide + (kSide - 1 - row))] = images[static_cast<size_t>(k)];
        }
    }
    Disable(false);
}

Image* PixelatedDisplay::Cell(int x, int y) const {
    if (!valid_ || x < 0 || y < 0 || x >= kSide || y >= kSide) return nullptr;
    return pixels_[static_cast<size_t>(x * kSide + y)].get();
}

void PixelatedDisplay::Enable() {
    if (!valid_) return;
    SetEnabled(true);
    if (GameObject* p = parent_.get()) {
        p->SetActive(true);
        Transform* t = p->transform();
        t->SetSiblingIndex(t->GetSiblingIndex() + 1);
    }
    for (const auto& c : pixels_)
        if (Image* img = c.get()) img->SetEnabled(true);
}

void PixelatedDisplay::Disable(bool changeIndex) {
    SetEnabled(false);
    if (GameObject* p = parent_.get()) {
        p->SetActive(false);
        // Undoes the one-place move made by Enable; OnCreate passes false because no such move has
        // happened yet.
        if (changeIndex) {
            Transform* t = p->transform();
            if (t->GetSiblingIndex() > 0) t->SetSiblingIndex(t->GetSiblingIndex() - 1);
        }
    }
    for (const auto& c : pixels_)
        if (Image* img = c.get()) img->SetEnabled(false);
}

void PixelatedDisplay::DisplayTexture(const Texture2D& texture) {
    if (!valid_ || texture.width() != kSide || texture.height() != kSide) return;
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y)
            if (Image* img = Cell(x, y)) img->color = texture.GetPixel(x, y);
}

Color PixelatedDisplay::CellColor(int x, int y) const {
    const Image* img = Cell(x, y);
    return img ? img->color : Color::clear();
}

} // namespace hideout
