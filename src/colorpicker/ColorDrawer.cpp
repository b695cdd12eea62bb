/*
 * Turns taps on a colour picture into selector moves, reads colours back from the picture and
 * paints the saturation/value square. The base caches rect, image and width at creation and
 * subscribes to the picker until destroyed. HueDrawer derives its ring radii from that set-up
 * once, so Initialize must run before OnCreate to affect them; SVDrawer repaints on colour
 * notices.
 */
#include "colorpicker/ColorDrawer.h"

#include <algorithm>
#include <cmath>

#include "colorpicker/ColorSelector.h"
#include "colorpicker/colormath/ColorUtility.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

void ColorDrawer::OnCreate() {
    rect_ = RectTransform::Of(gameObject());
    image_ = GetComponent<Image>();
    if (RectTransform* r = rect_.get()) size_ = r->rect().width;
    if (ColorPicker* p = colorPicker.get()) p->AddColorSubscriber(this, this);
}

void ColorDrawer::OnDestroy() {
    if (ColorPicker* p = colorPicker.get()) p->RemoveColorSubscriber(this, this);
}

void ColorDrawer::OnPointerClick(PointerEventData& eventData) {
    RectTransform* r = rect_.get();
    ColorSelector* s = selector.get();
    Vector2 local;
    if (!r || !s || !r->ScreenToLocal(eventData.position, local)) return;
    const Vector3 point(local.x, local.y, 0.0f);
    if (IsPositionValid(point)) s->SelectPosition(point);
}

Color ColorDrawer::GetColorAtPoint(const Vector3& point) const {
    Image* img = image_.get();
    if (!img || !img->sprite || !img->sprite->texture || !(size_ > 0.0f)) return Color::clear();
    const Texture2D& tex = *img->sprite->texture;
    // Maps a local coordinate with its origin at the picture's centre to a texel. With size_ 200
    // and textureSize 256, 0 gives 128, while the right edge, 100, gives 256 and is held to 255 in
    // a texture 256 wide. size_ is the width and serves both axes, so the picture is taken as
    // square.
    auto index = [&](float p, int limit) {
        const float f = ColorUtility::RoundHalfEven((p + size_ * 0.5f) / size_ * float(textureSize));
        if (!(f > 0.0f)) return 0; // NaN and below the texture
        return f >= float(limit - 1) ? limit - 1 : static_cast<int>(f);
    };
    return tex.GetPixel(index(point.x, tex.width()), index(point.y, tex.height()));
}

void HueDrawer::Initialize(float pickerSize, int texture, float innerRatio) {
    colorPickerSize = pickerSize;
    textureSize = texture;
    innerCircleRatio = innerRatio;
}

void HueDrawer::OnCreate() {
    // Must come first: it fills rect_, which the radii need. A width of 200 with the default
    // ratios gives an outer radius of 95 and an inner one of 77.9.
    ColorDrawer::OnCreate();
    const float width = rect_ ? rect_->rect().width : 0.0f;
    radius_ = colorPickerSize * width * 0.5f;
    innerCircleRadius_ = innerCircleRatio * radius_;
}

bool HueDrawer::IsPositionValid(const Vector3& p) const {
    const float d = std::sqrt(p.x * p.x + p.y * p.y);
    return innerCircleRadius_ <= d && d <= radius_;
}

void SVDrawer::Initialize(int texture) { textureSize = texture; }

std::shared_ptr<Texture2D> SVDrawer::DrawSquare(float hue, int n) {
    // An invalid hue is drawn as hue 0 rather than passed into the conversion.
    if (!HSVColor::IsValid(hue)) hue = 0.0f;
    n = std::clamp(n, 1, 2048);
    auto tex = std::make_shared<Texture2D>(n, n, TextureFormat::RGBA32);
    tex->filterMode = FilterMode::Trilinear;
    tex->wrapMode = TextureWrapMode::Clamp;
    std::vector<Color> pixels(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Dividing by n, not n - 1, means the last column and row stop just short of full:
            // 255/256 for n = 256.
            Color c = HSVColor(hue, float(i) / float(n), float(j) / float(n), 1.0f).ToRGB();
            c.a = 1.0f;
            pixels[static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i)] = c;
        }
    tex->SetPixels(pixels);
    tex->Apply();
    return tex;
}

void SVDrawer::ColorChanged(ColorPicker*, ColorChangedEventArgs e) {
    Image* img = image_.get();
    if (!img) return;
    // Only the hue is used, yet each notice repaints the whole square, even if just saturation or
    // value changed. The cost grows with the square of textureSize: 65536 conversions at 256.
    auto tex = DrawSquare(e.Color().h, textureSize);
    tex->name = "SVDrawer";
    auto sprite = std::make_shared<Sprite>(Sprite::FromTexture(std::move(tex), "SVDrawer"));
    img->sprite = std::move(sprite); // the previous texture and sprite go with their last owner
}

} // namespace hideout
