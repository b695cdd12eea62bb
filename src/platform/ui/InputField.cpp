/*
 * Holds the text of an entry field, filters what goes into it and draws its caret and selection
 * colour. While the field is focused, Update takes typed characters from UiTextInput, runs them
 * through Accepts, stores them in text_, and calls Refresh before raising onValueChanged. Focus,
 * the request for text input and the selection are switched together on activation and when the
 * edit ends. Listeners run in the middle of this and may change the text or end the edit, so state
 * is checked again after each change event.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTextInput.h"
#include "platform/core/Utf8.h"

namespace hideout {

namespace {
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// Seconds for one blink; the caret shows during the first half.
constexpr float kBlinkPeriod = 1.0f;
} // namespace

bool InputField::Accepts(const std::u32string& current, char32_t c) const {
    // The limit counts decoded characters, not UTF-8 bytes.
    if (characterLimit_ > 0 && current.size() >= static_cast<size_t>(characterLimit_)) return false;
    // Control characters are refused for every content type, so a line break can't enter the text.
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType_) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == U'-' && current.empty());
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == U'-' && current.empty()) || (c == U'.' && current.find(U'.') == std::u32string::npos);
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
    }
    return false;
}

// Each character is judged against what was kept so far, so the position and limit rules hold for
// the result: as a DecimalNumber "1.2.3" becomes "1.23".
std::string InputField::Filter(const std::string& text) const {
    std::u32string out;
    for (char32_t c : Utf8::Decode(text))
        if (Accepts(out, c)) out.push_back(c);
    return Utf8::Encode(out);
}

void InputField::SetText(const std::string& text) {
    text_ = Filter(text);
    Refresh();
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    // Filters the existing text again, since it may break the new rules; SetCharacterLimit does
    // the same and so cuts text that is too long.
    SetText(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    SetText(text_);
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) {
        // With rich text off, typed markup is shown as plain characters.
        t->richText = false;
        t->SetText(text_);
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Activating a focused field again neither drops pending input nor selects the text anew.
    if (!focused_) {
        focused_ = true;
        blinkStart_ = Time::unscaledTime();
        // Discards characters typed before the focus, which would otherwise land in this field.
        UiTextInput::Clear();
        UiTextInput::SetWanted(true);
        SetAllSelected(selectAllOnFocus && !text_.empty());
    }
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != gameObject())
        es->SetSelectedGameObject(gameObject());
    UpdateCaret();
}

void InputField::SetAllSelected(bool selected) {
    // Selecting twice would save caretColor as the normal text colour, and the real one would be
    // lost.
    if (selected == allSelected_) return;
    allSelected_ = selected;
    Text* t = textComponent.get();
    if (!t) return;
    if (selected) {
        unselectedTextColor_ = t->color;
        t->color = caretColor;
    } else {
        t->color = unselectedTextColor_;
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before onEndEdit is raised, so a listener sees the field unfocused and a nested call
    // returns at once.
    focused_ = false;
    SetAllSelected(false);
    UiTextInput::SetWanted(false);
    UpdateCaret();
    onEndEdit.Raise(text_);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

// Ends the edit without raising onEndEdit, unlike DeactivateInputField.
void InputField::OnDisable() {
    if (focused_) {
        focused_ = false;
        UiTextInput::SetWanted(false);
    }
    SetAllSelected(false);
    UpdateCaret();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    std::u32string current = Utf8::Decode(text_);
    for (char32_t c : UiTextInput::Take()) {
        // Tested against empty text because the selection would be replaced; a refused character,
        // such as a letter in a number field, leaves the selection intact.
        if (allSelected_ && Accepts(std::u32string(), c)) { // typing over the selection
            current.clear();
            text_.clear();
            SetAllSelected(false);
        }
        if (onValidateInput && Accepts(current, c)) c = onValidateInput(text_, c);
        // Checked again because onValidateInput may have returned a different character, or 0 to
        // drop it.
        if (c == 0 || !Accepts(current, c)) continue;
        current.push_back(c);
        text_ = Utf8::Encode(current);
        Refresh();
        // Restarting the blink keeps the caret visible while typing.
        blinkStart_ = Time::unscaledTime();
        onValueChanged.Raise(text_);
        if (!focused_) return;
        current = Utf8::Decode(text_); // a listener may have rewritten the text: type on after it
    }
    if (Input::GetKeyDown(KeyCode::Backspace) && !current.empty()) {
        if (allSelected_) {
            current.clear();
            SetAllSelected(false);
        } else {
            current.pop_back();
        }
        text_ = Utf8::Encode(current);
        Refresh();
        blinkStart_ = Time::unscaledTime();
        onValueChanged.Raise(text_);
        if (!focused_) return;
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
        // Runs before the edit ends, so onSubmit comes ahead of onEndEdit.
        onSubmit.Raise(text_);
        DeactivateInputField();
        return;
    }
    UpdateCaret();
}

void InputField::UpdateCaret() {
    Text* t = textComponent.get();
    if (!t) return;
    Image* caret = caret_.get();
    if (!caret) {
        // The caret object is created at the first focus, as a child of the text, and reused
        // afterwards.
        if (!focused_) return;
        GameObject* go = GameObject::Create("Caret", t->transform());
        go->AddComponent<RectTransform>();
        caret = go->AddComponent<Image>();
        caret->raycastTarget = false;
        caret_ = caret;
    }
    // At 1.2 seconds the remainder is 0.2, so the caret is on; at 0.7 it is off.
    const bool on = focused_ && std::fmod(Time::unscaledTime() - blinkStart_, kBlinkPeriod) < kBlinkPeriod * 0.5f;
    caret->color = caretColor;
    caret->SetEnabled(on);
    if (RectTransform* rt = caret->rectTransform()) {
        const RectTransform* textRt = t->rectTransform();
        const Vector2 pivot = textRt ? textRt->pivot : Vector2(0.5f, 0.5f);
        // The text's pivot is the origin for caretPosition, and the zero pivot makes the caret
        // extend right and up from there.
        rt->anchorMin = rt->anchorMax = pivot;
        rt->pivot = Vector2::zero();
        rt->sizeDelta = Vector2(caretWidth, t->caretHeight());
        rt->anchoredPosition = t->caretPosition() + Vector2(1.0f, 0.0f);
    }
}

} // namespace hideout
