#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace hideout {

class HideScore;
class Image;
class Text;

// The match interface's hide meter: a bar filled to the player's hide score and its value in
// per cent, updated every frame. The bar turns from the exposed to the hidden colour as the score
// passes the share at which a searching seeker can no longer find the player.
class HideMeter : public Component {
public:
    Ref<HideScore> hideScore;
    Ref<Image> fill;
    Ref<Text> label;
    float safeScore = 0.35f;
    Color exposedColor{1.0f, 0.36f, 0.32f, 1.0f};
    Color hiddenColor{0.36f, 0.9f, 0.5f, 1.0f};

    float shown() const { return shown_; }

protected:
    void LateUpdate() override;

private:
    float shown_ = -1.0f;
};

} // namespace hideout
