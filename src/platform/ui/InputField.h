#pragma once
#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Selectable.h"

namespace hideout {

class Graphic;
class Image;
class Text;

// A one-line text entry. A click focuses it; typed text (UiTextInput) is appended at the end,
// Backspace removes the last character, Return submits and ends the edit, and losing the selection
// ends it too. Each accepted keystroke raises onValueChanged; the end of an edit raises onEndEdit.
// Content types filter characters: IntegerNumber takes digits and a leading '-', DecimalNumber
// also one '.', Alphanumeric ASCII letters and digits; characterLimit (0 = none) counts
// characters. Text set from code is filtered the same way but never raises anything; text a
// listener sets while a keystroke is reported is kept, and the next keystroke appends to it.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

    Ref<Text> textComponent;
    // When set, focusing the field selects its whole text (shown in caretColor): the first
    // keystroke replaces it and Backspace clears it, as a phone's number or code fields do.
    bool selectAllOnFocus = false;
    Ref<Graphic> placeholder;
    Color caretColor = Color::white();
    float caretWidth = 3.0f;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit;
    // Extra per-character filter run after the content type: return the character to accept
    // (possibly changed) or 0 to drop it.
    std::function<char32_t(const std::string& text, char32_t c)> onValidateInput;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text) { SetText(text); }
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType type);
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    bool isFocused() const { return focused_; }
    bool allSelected() const { return allSelected_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    // Whether `c` may be appended to `current` under the content type and limit.
    bool Accepts(const std::u32string& current, char32_t c) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::string Filter(const std::string& text) const;
    void Refresh();
    void UpdateCaret();
    void SetAllSelected(bool selected);

    std::string text_;
    ContentType contentType_ = ContentType::Standard;
    int characterLimit_ = 0;
    bool focused_ = false;
    bool allSelected_ = false;
    Color unselectedTextColor_;
    float blinkStart_ = 0.0f;
    Ref<Image> caret_;
};

} // namespace hideout
