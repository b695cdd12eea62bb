#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace hideout {

class Toggle;

// At most one of its toggles is on; with allowSwitchOff false, one stays on once any was.
class ToggleGroup final : public Component {
public:
    ToggleGroup() { receivesFrameSteps_ = false; }
    ~ToggleGroup() override;

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

private:
    friend class Toggle;
    void Add(Toggle* toggle);
    void Remove(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool sendCallback);
    std::vector<Toggle*> toggles_;
};

} // namespace hideout
