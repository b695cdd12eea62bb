/*
 * Keeps a hexadecimal text field and the picker's colour in step, in both directions. Keystrokes
 * reach Validate, which filters them through ParseHexInput, writes the filtered text back and sets
 * the colour once the code is complete. Colour changes reach ColorChanged and end in WriteText, at
 * once or, while the field has focus, from a task that waits for the focus to leave. pending_
 * holds that one task, and StartTextTask stops an earlier one before starting another.
 */
#include "colorpicker/inputs/HexadecimalInputField.h"

#include "colorpicker/colormath/ColorUtility.h"
#include "platform/core/GameObject.h"
#include "platform/ui/InputField.h"

namespace hideout {

namespace {
// Lower-case digits give -1 too, so ParseHexInput converts to upper case before asking.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

HexInput ParseHexInput(std::string_view typed) {
    HexInput out;
    for (char c : typed) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (HexValue(c) < 0) continue;
        out.filtered.push_back(c);
        if (out.filtered.size() == 6) break;
    }
    // A fourth digit is dropped, so "F80" and "F80C" both give FF8800. Six digits count only if
    // exactly six characters were typed: "#FF8800" is filtered to "FF8800" but yields no colour.
    std::string used;
    if (out.filtered.size() == 3 || out.filtered.size() == 4)
        used = out.filtered.substr(0, 3);
    else if (typed.size() == 6 && out.filtered.size() == 6)
        used = out.filtered;
    else
        return out;
    float channels[3];
    for (int i = 0; i < 3; ++i) {
        // Multiplying by 17 doubles a short digit: 8 becomes 136, which is 88 in hexadecimal, and
        // F becomes 255.
        const int v = used.size() == 3 ? HexValue(used[size_t(i)]) * 17
                                       : HexValue(used[size_t(2 * i)]) * 16 + HexValue(used[size_t(2 * i + 1)]);
        channels[i] = static_cast<float>(v) / 255.0f;
    }
    out.color = Color(channels[0], channels[1], channels[2], 1.0f);
    return out;
}

std::string HexText(const Color& color) { return ColorUtility::HexRGBA(color).substr(0, 6); }

void HexadecimalInputField::OnCreate() {
    inputField_ = GetComponent<InputField>();
    if (InputField* f = inputField_.get()) {
        f->SetContentType(InputField::ContentType::Alphanumeric);
        f->SetCharacterLimit(6);
        f->onValueChanged.Subscribe(this, &HexadecimalInputField::Validate);
    }
    if (ColorPicker* p = colorPicker.get()) p->AddColorSubscriber(this, this);
}

void HexadecimalInputField::OnDestroy() {
    if (InputField* f = inputField_.get()) f->onValueChanged.Unsubscribe(this, &HexadecimalInputField::Validate);
    if (ColorPicker* p = colorPicker.get()) p->RemoveColorSubscriber(this, this);
}

void HexadecimalInputField::ColorChanged(ColorPicker*, ColorChangedEventArgs) { StartTextTask(); }

// Keystrokes only: the field never reports text set from code, so the filtered text written back
// here cannot swallow the next keystroke.
void HexadecimalInputField::Validate(const std::string& input) {
    // Emptying the field leaves the colour alone; its code returns once the focus is gone.
    if (input.empty()) {
        StartTextTask();
        return;
    }
    const HexInput parsed = ParseHexInput(input);
    // The waiting task is stopped first, so that it cannot replace a half-typed code later.
    if (pending_) StopTask(pending_);
    pending_ = TaskHandle();
    if (InputField* f = inputField_.get()) f->SetTextWithoutNotify(parsed.filtered);
    if (!parsed.color) return;
    if (ColorPicker* p = colorPicker.get()) p->SetCurrentColorHSV(HSVColor::FromRGB(*parsed.color));
    StartTextTask();
}

void HexadecimalInputField::StartTextTask() {
    if (pending_) StopTask(pending_);
    pending_ = TaskHandle();
    if (InputField* f = inputField_.get(); f && f->isFocused())
        pending_ = StartTask([this]() { return WriteTextWhenUnfocused(); });
    else
        WriteText();
}

Task<void> HexadecimalInputField::WriteTextWhenUnfocused() {
    while (inputField_ && inputField_->isFocused()) co_await NextFrame{};
    // This task is about to end, so its handle is dropped and StartTextTask will not try to stop
    // it.
    pending_ = TaskHandle();
    WriteText();
}

void HexadecimalInputField::WriteText() {
    ColorPicker* p = colorPicker.get();
    if (InputField* f = inputField_.get(); f && p) f->SetTextWithoutNotify(HexText(p->CurrentColor()));
}

} // namespace hideout
