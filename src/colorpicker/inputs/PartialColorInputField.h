#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "colorpicker/inputs/IInputValidator.h"
#include "colorpicker/inputs/PartialColorInputTransmitter.h"

namespace hideout {

class InputField;

// The typed number of a numeric field: limited to [0, upper]; 0 for text that is not a number;
// nullopt for a number too large to hold (refused: the component keeps its value).
std::optional<float> ParseComponentInput(std::string_view text, float upper);
// The text a numeric field shows for a value: a whole number, or the shortest decimal form.
std::string ComponentText(float value, bool wholeValues);

// A numeric field for one colour component. Typing changes the component at once; the text is
// rewritten from the colour once the field has lost focus.
class PartialColorInputField : public PartialColorInputTransmitter, public IInputValidator<std::string> {
public:
    void ColorChanged(ColorPicker* sender, ColorChangedEventArgs e) override;
    void ColorModeChanged(ColorModeDropdown* sender, ColorModeChangedEventArgs e) override;
    void Validate(const std::string& input) override;
    InputField* inputField() const { return inputField_.get(); }
    bool textPending() const { return static_cast<bool>(pending_); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void StartTextTask();
    Task<void> WriteTextWhenUnfocused();
    void WriteText();

    Ref<InputField> inputField_;
    TaskHandle pending_;
};

} // namespace hideout
