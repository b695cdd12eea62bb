#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "colorpicker/inputs/IInputValidator.h"
#include "colorpicker/ColorPicker.h"

namespace hideout {

class InputField;

// What a typed hexadecimal code gives: the text the field keeps (upper-case hex digits only, at
// most six) and the colour, when the typed code is one (#RGB from 3 or 4 digits, #RRGGBB from
// exactly six typed characters; alpha 1).
struct HexInput {
    std::string filtered;
    std::optional<Color> color;
};
HexInput ParseHexInput(std::string_view typed);
// Six upper-case hex digits of the colour's 8-bit channels, without "#".
std::string HexText(const Color& color);

// The six-digit hexadecimal field. A complete code sets the colour (alpha 1); the field follows
// the colour once it has lost focus.
class HexadecimalInputField : public Component, public IColorChangeSubscriber, public IInputValidator<std::string> {
public:
    HexadecimalInputField() { receivesFrameSteps_ = false; }

    Ref<ColorPicker> colorPicker;

    void Validate(const std::string& input) override;
    void ColorChanged(ColorPicker* sender, ColorChangedEventArgs e) override;
    InputField* inputField() const { return inputField_.get(); }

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
