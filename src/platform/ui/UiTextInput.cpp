/*
 * Keeps one queue of decoded text and one focus flag for the whole process, as function-local
 * statics made on first use.
 */
#include "platform/ui/UiTextInput.h"

#include "platform/core/Utf8.h"

namespace hideout {

std::u32string& UiTextInput::queue() {
    static std::u32string q;
    return q;
}

bool& UiTextInput::wantedFlag() {
    static bool w = false;
    return w;
}

void UiTextInput::Push(const std::string& utf8) { queue() += Utf8::Decode(utf8); }

// Swapping empties the queue, so text is handed out once.
std::u32string UiTextInput::Take() {
    std::u32string out;
    out.swap(queue());
    return out;
}

void UiTextInput::Clear() { queue().clear(); }
bool UiTextInput::wanted() { return wantedFlag(); }
void UiTextInput::SetWanted(bool wanted) { wantedFlag() = wanted; }

} // namespace hideout
