/*
 * Links a numeric text field to one colour component. A keystroke goes to Validate, where
 * ParseComponentInput turns the text into componentValue, and from there to the picker. Changes
 * from the picker or the mode dropdown first update the base class's state and then the text,
 * unless pending_ shows that a rewrite is already waiting for the field to lose focus.
 */
#include "colorpicker/inputs/PartialColorInputField.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "colorpicker/colormath/ColorUtility.h"
#include "platform/core/GameObject.h"
#include "platform/ui/InputField.h"

namespace hideout {

std::optional<float> ParseComponentInput(std::string_view text, float upper) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    // std::from_chars ignores the locale, so the decimal sign is a point, and it skips no leading
    // spaces. The fixed format takes no exponent: "1e2" stops at the "e", ptr falls short of end,
    // and the result is 0, as for empty text.
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) return std::nullopt;
    if (ec != std::errc() || ptr != end) return 0.0f; // not a number
    // std::from_chars accepts "inf" and "nan" as numbers, so they are refused here.
    if (!std::isfinite(value)) return std::nullopt;
    // Typing 300 with an upper bound of 255 gives 255. The inner maximum keeps the bounds in
    // order, which std::clamp requires, should upper be negative.
    return std::clamp(value, 0.0f, std::max(upper, 0.0f));
}

std::string ComponentText(float value, bool wholeValues) {
    if (!std::isfinite(value)) value = 0.0f;
    char buf[64];
    std::to_chars_result res;
    if (wholeValues)
        res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(ColorUtility::RoundHalfEven(value)));
    else
        res = std::to_chars(buf, buf + sizeof buf, value);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("0");
}

void PartialColorInputField::OnCreate() {
    PartialColorInputTransmitter::OnCreate();
    inputField_ = GetComponent<InputField>();
    if (InputField* f = inputField_.get()) f->onValueChanged.Subscribe(this, &PartialColorInputField::Validate);
}

void PartialColorInputField::OnDestroy() {
    if (InputField* f = inputField_.get()) f->onValueChanged.Unsubscribe(this, &PartialColorInputField::Validate);
    PartialColorInputTransmitter::OnDestroy();
}

// The field raises onValueChanged for keystrokes only, never for text set here, so no flag is
// needed to tell the two apart (and none can swallow the next keystroke).
void PartialColorInputField::Validate(const std::string& input) {
    const std::optional<float> value = ParseComponentInput(input, componentUpperBoundary);
    if (!value) return; // refused; the text is rewritten once the field loses focus
    componentValue = *value;
    // The task starts before the picker is updated, so a ColorChanged raised by that update finds
    // pending_ set and leaves the text alone. Otherwise "0." on the way to "0.5" would be
    // rewritten as "0" under the user's hands.
    StartTextTask();
    UpdateColorPicker();
}

void PartialColorInputField::ColorModeChanged(ColorModeDropdown* sender, ColorModeChangedEventArgs e) {
    // The base call decides wholeValues, which selects the content type and the text format below.
    PartialColorInputTransmitter::ColorModeChanged(sender, e);
    if (InputField* f = inputField_.get())
        f->SetContentType(wholeValues ? InputField::ContentType::IntegerNumber : InputField::ContentType::DecimalNumber);
    if (!pending_) WriteText();
}

void PartialColorInputField::ColorChanged(ColorPicker* sender, ColorChangedEventArgs e) {
    PartialColorInputTransmitter::ColorChanged(sender, e);
    if (!pending_) WriteText();
}

void PartialColorInputField::StartTextTask() {
    if (pending_) StopTask(pending_);
    pending_ = TaskHandle();
    if (InputField* f = inputField_.get(); f && f->isFocused())
        pending_ = StartTask([this]() { return WriteTextWhenUnfocused(); });
    else
        WriteText();
}

Task<void> PartialColorInputField::WriteTextWhenUnfocused() {
    while (inputField_ && inputField_->isFocused()) co_await NextFrame{};
    // The text is written before the handle is cleared; from then on ColorChanged and
    // ColorModeChanged write directly again.
    WriteText();
    pending_ = TaskHandle();
}

void PartialColorInputField::WriteText() {
    if (InputField* f = inputField_.get()) f->SetTextWithoutNotify(ComponentText(componentValue, wholeValues));
}

} // namespace hideout
