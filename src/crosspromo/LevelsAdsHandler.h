#pragma once
#include "crosspromo/CrossPromoController.h"
#include "platform/core/Component.h"

namespace hideout {

class ScrollRect;

// Beside a level slot: its fixed app, and its own scale brought to 1 once its window shows.
class LevelsAdsHandler : public Component {
public:
    Ref<ScrollRect> m_ScrollRect;
    Ref<CrossPromoController> m_ScrollViewAdd;
    int InhouseIndex = 0;
    bool _initialized = false;

    int GetIndex() const { return InhouseIndex; }
    bool CanUseVideo() const;

protected:
    void OnCreate() override;
    void Update() override;
};

} // namespace hideout
