#pragma once
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace hideout {

class Graphic;
class ToggleGroup;

// An on/off switch; a click flips it. `graphic` (the check mark) is enabled while on. Setting the
// value from code raises onValueChanged only when it changes.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    ~Toggle() override;

    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

} // namespace hideout
