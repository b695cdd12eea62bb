#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace hideout {

class Text;
struct Sprite;

// Shows the chosen option; a click opens a list of all options over the canvas (a transparent
// blocker behind it closes the list when pressed elsewhere). Picking an option sets the value.
// Setting the value from code raises onValueChanged only when the (clamped) value changes.
// The list's items are named "Item <index>: <text>" so scripts can tap them.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Ref<Text> captionText;
    std::vector<OptionData> options;
    Event<int> onValueChanged;
    float itemHeight = 0.0f;   // list row height; 0 uses the dropdown's own height
    int maxVisibleItems = 6;   // more scroll
    float itemFontSize = 0.0f; // list text size; 0 uses the theme's body size

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // Shows the chosen option's text in the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int v, bool notify);
    void Pick(int index);

    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

} // namespace hideout
